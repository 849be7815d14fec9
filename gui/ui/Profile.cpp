/*
 * Reads and writes INI entries addressed as section/key. Each operation opens its own QSettings,
 * so a path set by SetProfilePath applies from the next call on; that path is the only state kept
 * here. The writing functions sync before they look at the status.
 */
#include "gui/ui/Profile.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace {

QString& ProfileOverride() {
    static QString path;
    return path;
}

std::unique_ptr<QSettings> OpenProfile() {
    const QString& path = ProfileOverride();
    if (path.isEmpty()) {
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QStringLiteral("Tallix"), QStringLiteral("Tallix"));
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString KeyPath(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

}  // namespace

QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue) {
    const QVariant value = OpenProfile()->value(KeyPath(section, key));
    // Only a missing entry yields the default; one stored as an empty string comes back empty.
    if (!value.isValid()) return defaultValue;
    // A hand-edited value with unquoted commas reads back as a list; it was one string.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value) {
    auto settings = OpenProfile();
    settings->setValue(KeyPath(section, key), value);
    // Forces the write now; otherwise a failure to store the file would come too late for the
    // status below.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool DeleteProfileEntry(const QString& section, const QString& key) {
    auto settings = OpenProfile();
    settings->remove(KeyPath(section, key));
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool WriteProfileEntries(const QString& section, const QList<QPair<QString, QString>>& entries) {
    auto settings = OpenProfile();
    for (const auto& [key, value] : entries) {
        // Null and empty differ here: QString() removes the entry, while QString("") is stored as
        // an empty value.
        if (value.isNull()) {
            settings->remove(KeyPath(section, key));
        } else {
            settings->setValue(KeyPath(section, key), value);
        }
    }
    // One sync covers the whole batch, so the result speaks for all entries together, not for a
    // single one.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

void SetProfilePath(const QString& iniFile) { ProfileOverride() = iniFile; }

QString GetProfilePath() { return OpenProfile()->fileName(); }
