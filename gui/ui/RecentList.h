// A most-recently-used list of strings tied to a profile section: a fixed number of slots,
// slot 0 the newest, stored as numbered entries ("String #1" is slot 0).
#pragma once

#include <QString>
#include <QStringList>

class CRecentList {
public:
    // entryFormat holds "%d", which becomes the slot's number counted from 1.
    CRecentList(const QString& section, const QString& entryFormat, int capacity);

    // Puts text into slot 0 and moves the others down; an entry equal apart from letter case
    // is taken out first, and the oldest drops out when the list is full. Empty text is ignored.
    void Add(const QString& text);
    // Fills every slot from the profile (empty where there is no entry).
    void ReadList();
    // Stores the filled slots and removes the entries of the empty ones; false when the profile
    // cannot be written.
    bool WriteList() const;

    int GetSize() const { return static_cast<int>(m_slots.size()); }
    const QString& operator[](int index) const { return m_slots.at(index); }
    QString EntryName(int index) const;

private:
    QString m_strSection;
    QString m_strEntryFormat;
    QStringList m_slots;
};
