// The application profile: an INI file in the user's configuration folder, read and written by
// section and key.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

QString GetProfileString(const QString& section, const QString& key,
                         const QString& defaultValue = {});
// False when the file cannot be written.
bool WriteProfileString(const QString& section, const QString& key, const QString& value);
bool DeleteProfileEntry(const QString& section, const QString& key);
// Writes several entries of one section in one go; a null value deletes its entry.
bool WriteProfileEntries(const QString& section, const QList<QPair<QString, QString>>& entries);

// Points the profile at another file (tests use a temporary one); an empty path restores the
// user's own profile.
void SetProfilePath(const QString& iniFile);
QString GetProfilePath();
