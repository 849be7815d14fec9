/*
 * Keeps a bounded list of recent folders behind an editable combo box and stores it through
 * CRecentList. A section and an entry format must be set before LoadList or AddFolder can create
 * the list. Changing either only sets m_bDirty; SaveList then rebuilds the list under the new
 * names before writing. The drop-down is a separate copy, brought up to date by RefillDropDown.
 */
#include "gui/controls/MruComboBox.h"

#include "gui/ui/RecentList.h"

#include <QSignalBlocker>

#include <algorithm>

CMruComboBox::CMruComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // The list holds only what AddFolder puts there; Enter in the edit field adds nothing.
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(false);
}

CMruComboBox::~CMruComboBox() {
    // Without a list, SaveList returns false and writes nothing.
    if (m_bSaveOnDestroy) SaveList();
}

void CMruComboBox::SetSection(const QString& section) {
    m_strSection = section;
    m_bDirty = true;
}

void CMruComboBox::SetEntryFormat(const QString& format) {
    if (!format.contains(QStringLiteral("%d"))) return;
    m_strEntryFormat = format;
    m_bDirty = true;
}

bool CMruComboBox::SetRefillAfterAdd(bool refill) {
    return std::exchange(m_bRefillAfterAdd, refill);
}

bool CMruComboBox::SetSaveAfterAdd(bool save) { return std::exchange(m_bSaveAfterAdd, save); }

bool CMruComboBox::SetSaveOnDestroy(bool save) { return std::exchange(m_bSaveOnDestroy, save); }

bool CMruComboBox::IsConfigValid() const {
    return !m_strSection.isEmpty() && m_strEntryFormat.contains(QStringLiteral("%d")) &&
           m_nMaxEntries > 0;
}

bool CMruComboBox::RebuildList() {
    if (!IsConfigValid()) return false;
    QStringList kept;
    if (m_pList) {
        // Entries beyond the current limit are dropped from the old end.
        const int count = std::min(m_nMaxEntries, m_pList->GetSize());
        for (int i = 0; i < count; ++i) kept.append((*m_pList)[i]);
    }
    m_pList = std::make_unique<CRecentList>(m_strSection, m_strEntryFormat, m_nMaxEntries);
    // Add puts each entry on top, so the oldest goes in first: A, B, C is added as C, B, A and
    // ends as A, B, C.
    for (auto it = kept.crbegin(); it != kept.crend(); ++it) m_pList->Add(*it);
    m_bDirty = false;
    return true;
}

bool CMruComboBox::LoadList() {
    if (!RebuildList()) return false;
    m_pList->ReadList();
    return true;
}

bool CMruComboBox::SaveList() {
    if (!m_pList || !IsConfigValid()) return false;
    if (m_bDirty && !RebuildList()) return false;
    return m_pList->WriteList();
}

void CMruComboBox::RefillDropDown() {
    if (!m_pList) return;
    // The edit text ends as it began, so nobody is told of the passing changes.
    const QSignalBlocker blocker(this);
    // Clearing an editable box empties its edit field, and filling an empty one selects the first
    // item, so the text is saved here and put back last.
    const QString editText = currentText();
    clear();
    addItems(GetFolders());
    setEditText(editText);
}

bool CMruComboBox::AddFolder(const QString& folder) {
    if (!m_pList && !RebuildList()) return false;
    m_pList->Add(folder);
    if (m_bRefillAfterAdd) RefillDropDown();
    // A failed write does not change the result, which only says that the folder entered the list.
    if (m_bSaveAfterAdd) SaveList();
    return true;
}

QStringList CMruComboBox::GetFolders() const {
    QStringList folders;
    if (!m_pList) return folders;
    for (int i = 0; i < m_pList->GetSize(); ++i) {
        if (!(*m_pList)[i].isEmpty()) folders.append((*m_pList)[i]);
    }
    return folders;
}
