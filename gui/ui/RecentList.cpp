#include "gui/ui/RecentList.h"

#include "gui/ui/Profile.h"

#include <algorithm>

CRecentList::CRecentList(const QString& section, const QString& entryFormat, int capacity)
    : m_strSection(section), m_strEntryFormat(entryFormat) {
    for (int i = 0; i < std::max(capacity, 0); ++i) m_slots.append(QString());
}

QString CRecentList::EntryName(int index) const {
    QString name = m_strEntryFormat;
    return name.replace(QStringLiteral("%d"), QString::number(index + 1));
}

void CRecentList::Add(const QString& text) {
    if (text.isEmpty() || m_slots.isEmpty()) return;
    // The drop-down list and the Count command compare folders without regard to case, so the
    // list keeps one spelling of each: the newest.
    int found = m_slots.size() - 1;
    for (int i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].compare(text, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }
    m_slots.removeAt(found);
    m_slots.prepend(text);
}

void CRecentList::ReadList() {
    for (int i = 0; i < m_slots.size(); ++i)
        m_slots[i] = GetProfileString(m_strSection, EntryName(i));
}

bool CRecentList::WriteList() const {
    QList<QPair<QString, QString>> entries;
    for (int i = 0; i < m_slots.size(); ++i) {
        // Empty slots remove their entries, so a shorter list leaves no stale folders behind.
        entries.append({EntryName(i), m_slots[i].isEmpty() ? QString() : m_slots[i]});
    }
    return WriteProfileEntries(m_strSection, entries);
}
