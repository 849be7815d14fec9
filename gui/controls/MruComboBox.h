// The folder box: an editable combo box whose drop-down list shows the folders counted most
// recently, newest first, kept in the application profile from one start to the next.
#pragma once

#include <QComboBox>
#include <QString>

#include <memory>

class CRecentList;

class CMruComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CMruComboBox(QWidget* parent = nullptr);
    // Writes the list once more unless SetSaveOnDestroy(false) was called.
    ~CMruComboBox() override;

    // Profile section and entry-name format ("String #%d"); a format without "%d" is ignored.
    void SetSection(const QString& section);
    void SetEntryFormat(const QString& format);
    // Each returns the previous value.
    bool SetRefillAfterAdd(bool refill);
    bool SetSaveAfterAdd(bool save);
    bool SetSaveOnDestroy(bool save);

    // Rebuilds the list and reads it from the profile; false when section or format is unset.
    bool LoadList();
    // Writes the list to the profile; false without a list, a valid configuration, or when the
    // profile cannot be written.
    bool SaveList();
    // Copies the remembered folders into the drop-down list, keeping the edit text.
    void RefillDropDown();
    // Puts a folder at the top of the list (a folder already there in another letter case
    // moves up); false when the configuration is not valid.
    bool AddFolder(const QString& folder);

    // The remembered folders, newest first (empty slots left out).
    QStringList GetFolders() const;

private:
    bool IsConfigValid() const;
    bool RebuildList();

    std::unique_ptr<CRecentList> m_pList;
    QString m_strSection;
    QString m_strEntryFormat;
    int m_nMaxEntries = 10;
    bool m_bSaveOnDestroy = true;
    bool m_bSaveAfterAdd = false;
    bool m_bRefillAfterAdd = false;
    bool m_bDirty = false;
};
