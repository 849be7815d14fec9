// The remembered folders: the order of AddFolder, letter-case duplicates, the capacity, the
// profile entries and the save at destruction, across lifetimes of the combo box.
#include <QtTest>

#include "gui/controls/MruComboBox.h"
#include "gui/ui/Profile.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

// Runs CMruComboBox against a real ini file in a temporary folder. init points the profile at that
// file, OpenCombo builds a box with the dialog's settings, and cleanup undoes both. A restart is
// played by letting one box go out of scope, which saves its list, and opening another on the same
// file. What was stored is read back through GetProfileString, or as bare keys through StoredKeys.
const QString kSection = QStringLiteral("Combobox MRU folder");

// The combo box as the main dialog sets it up.
std::unique_ptr<CMruComboBox> OpenCombo() {
    auto combo = std::make_unique<CMruComboBox>();
    // Section and format have to be set before LoadList, which returns false without them.
    combo->SetSection(kSection);
    combo->SetEntryFormat(QStringLiteral("String #%d"));
    // Refilling after each addition keeps the drop-down in step with the list, so the tests can
    // read the items right after AddFolder.
    combo->SetRefillAfterAdd(true);
    combo->SetSaveAfterAdd(true);
    combo->LoadList();
    combo->RefillDropDown();
    return combo;
}

QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items.append(combo.itemText(i));
    return items;
}

// Both ends are included: from 3 to 12 gives ten folders.
QStringList Numbered(const QString& stem, int from, int to) {
    QStringList folders;
    for (int i = from; i <= to; ++i) folders.append(stem + QString::number(i));
    return folders;
}

}  // namespace

// Qt Test calls init before and cleanup after each test function, so no test sees another's
// entries. The boxes are local to the tests and thus gone before cleanup, which means that their
// save at destruction still reaches the test's own file.
class MruComboTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_strIni;

    // The profile's entries as stored, by key.
    QStringList StoredKeys() {
        // A QSettings of its own reads the file, so this shows what was stored and not what a box
        // remembers. The keys sort as text, \"String #10\" before \"String #2\", which matters
        // once there are ten.
        QSettings settings(m_strIni, QSettings::IniFormat);
        settings.beginGroup(kSection);
        QStringList keys = settings.childKeys();
        keys.sort();
        return keys;
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_strIni = m_dir->filePath(QStringLiteral("tallix.ini"));
        SetProfilePath(m_strIni);
    }
    void cleanup() {
        // The profile path is taken back before the folder it points into is removed.
        SetProfilePath({});
        m_dir.reset();
    }

    void foldersSurviveARestartNewestFirst() {
        {
            auto combo = OpenCombo();
            QCOMPARE(combo->count(), 0);
            for (const QString& folder : QStringList{"/src/a", "/src/b", "/src/c"}) {
                // The folder is typed first, as a user would do it; the refill during AddFolder
                // must leave that text in the edit field.
                combo->setEditText(folder);
                QVERIFY(combo->AddFolder(folder));
                QCOMPARE(combo->currentText(), folder);
            }
            QCOMPARE(Items(*combo), (QStringList{"/src/c", "/src/b", "/src/a"}));
        }
        QCOMPARE(GetProfileString(kSection, QStringLiteral("String #1")), QStringLiteral("/src/c"));
        QCOMPARE(GetProfileString(kSection, QStringLiteral("String #3")), QStringLiteral("/src/a"));
        QCOMPARE(StoredKeys(), (QStringList{"String #1", "String #2", "String #3"}));

        auto combo = OpenCombo();
        QCOMPARE(Items(*combo), (QStringList{"/src/c", "/src/b", "/src/a"}));
        // Loading fills the list only; the edit field of a new box starts empty.
        QCOMPARE(combo->currentText(), QString());
    }

    void letterCaseDuplicateMovesToTheFront() {
        auto combo = OpenCombo();
        for (const QString& folder : QStringList{"/src/Alpha", "/src/beta", "/SRC/alpha"}) {
            combo->AddFolder(folder);
        }
        // The third folder equals the first but for letter case. The old entry goes and the new
        // spelling takes the front, so two folders remain and not three.
        QCOMPARE(Items(*combo), (QStringList{"/SRC/alpha", "/src/beta"}));
        QCOMPARE(StoredKeys(), (QStringList{"String #1", "String #2"}));
    }

    void eleventhFolderPushesTheOldestOut() {
        {
            auto combo = OpenCombo();
            // Twelve folders into ten places: /f1 and /f2 drop out, /f12 stands first and /f3
            // last.
            for (const QString& folder : Numbered("/f", 1, 12)) combo->AddFolder(folder);
            QCOMPARE(combo->count(), 10);
            QCOMPARE(Items(*combo).first(), QStringLiteral("/f12"));
            QCOMPARE(Items(*combo).last(), QStringLiteral("/f3"));
        }
        QCOMPARE(StoredKeys().size(), 10);
        QCOMPARE(GetProfileString(kSection, QStringLiteral("String #10")), QStringLiteral("/f3"));
        QVERIFY(GetProfileString(kSection, QStringLiteral("String #11")).isEmpty());

        auto combo = OpenCombo();
        QStringList expected = Numbered("/f", 3, 12);
        // Numbered counts upwards, while the box lists the newest folder first.
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(Items(*combo), expected);
    }

    void destructionSavesTheList() {
        {
            auto combo = OpenCombo();
            // With saving after each addition off, the destructor is the only one left to write
            // the entry.
            combo->SetSaveAfterAdd(false);
            combo->AddFolder(QStringLiteral("/kept"));
            QVERIFY(GetProfileString(kSection, QStringLiteral("String #1")).isEmpty());
        }
        QCOMPARE(GetProfileString(kSection, QStringLiteral("String #1")), QStringLiteral("/kept"));

        // Closing writes the list even when nothing was added since the start.
        {
            auto combo = OpenCombo();
            // The file is deleted while the box is open, so an entry found afterwards can only
            // come from the box's destructor.
            QVERIFY(QFile::remove(m_strIni));
        }
        QCOMPARE(GetProfileString(kSection, QStringLiteral("String #1")), QStringLiteral("/kept"));

        {
            auto combo = OpenCombo();
            // The same steps with the save at destruction off: the deleted file must stay away.
            combo->SetSaveOnDestroy(false);
            QVERIFY(QFile::remove(m_strIni));
        }
        QVERIFY(!QFile::exists(m_strIni));
    }

    void gapsInTheProfileShowNoBlankLines() {
        WriteProfileString(kSection, QStringLiteral("String #1"), QStringLiteral("/one"));
        WriteProfileString(kSection, QStringLiteral("String #3"), QStringLiteral("/three"));
        // Number 12 lies beyond the ten places and is not read. The missing number 2 is skipped
        // and does not end the loading, so /three is still found.
        WriteProfileString(kSection, QStringLiteral("String #12"), QStringLiteral("/beyond"));
        auto combo = OpenCombo();
        QCOMPARE(Items(*combo), (QStringList{"/one", "/three"}));
    }

    void invalidConfigurationStoresNothing() {
        {
            // No section.
            CMruComboBox combo;
            combo.SetEntryFormat(QStringLiteral("String #%d"));
            QVERIFY(!combo.LoadList());
            QVERIFY(!combo.AddFolder(QStringLiteral("/x")));
            QVERIFY(!combo.SaveList());
            QCOMPARE(combo.count(), 0);
        }
        {
            // No format: one without "%d" is never taken.
            CMruComboBox combo;
            combo.SetSection(kSection);
            combo.SetEntryFormat(QStringLiteral("no number"));
            QVERIFY(!combo.LoadList());
            QVERIFY(!combo.AddFolder(QStringLiteral("/x")));
        }
        // Both boxes are gone by now, so this also shows that their destructors wrote nothing.
        QVERIFY(StoredKeys().isEmpty());

        // A format without "%d" after a good one is ignored: the earlier one stays.
        CMruComboBox combo;
        combo.SetSection(kSection);
        combo.SetEntryFormat(QStringLiteral("String #%d"));
        combo.SetEntryFormat(QStringLiteral("String"));
        QVERIFY(combo.AddFolder(QStringLiteral("/x")));
        QVERIFY(combo.SaveList());
        QCOMPARE(StoredKeys(), QStringList{"String #1"});
    }

    void unwritableProfileIsReported() {
        // A folder cannot be made below a plain file.
        QFile blocker(m_dir->filePath(QStringLiteral("file")));
        // The path below uses this plain file as if it were a folder, which the file system
        // refuses whatever the user's rights are.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SetProfilePath(m_dir->filePath(QStringLiteral("file/tallix.ini")));

        auto combo = OpenCombo();
        // Adding succeeds even though the entry cannot be stored; the failure shows in what
        // SaveList returns, and the folder stays in the list.
        QVERIFY(combo->AddFolder(QStringLiteral("/x")));
        QVERIFY(!combo->SaveList());
        QCOMPARE(Items(*combo), QStringList{"/x"});
    }

    void changedSectionMovesTheList() {
        auto combo = OpenCombo();
        combo->AddFolder(QStringLiteral("/moved"));
        // The list is kept when the section changes, and the next save writes it under the new
        // name.
        combo->SetSection(QStringLiteral("Other"));
        QVERIFY(combo->SaveList());
        QCOMPARE(GetProfileString(QStringLiteral("Other"), QStringLiteral("String #1")),
                 QStringLiteral("/moved"));
    }

    // Each text has something that the ini format of QSettings treats specially: a comma separates
    // list values, a leading @ marks a stored type, a semicolon begins a comment and a backslash
    // an escape. Outer spaces get lost when a value is not quoted.
    void unusualFolderTextRoundTrips_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("comma") << QStringLiteral("/home/me/a,b");
        QTest::newRow("at sign first") << QStringLiteral("@Variant(x)");
        QTest::newRow("spaces at the ends") << QStringLiteral(" /src/x ");
        QTest::newRow("hash and semicolon") << QStringLiteral("/src/#1;2");
        QTest::newRow("equals and quotes") << QStringLiteral("/a=b/\"q\"");
        QTest::newRow("backslashes") << QStringLiteral("C:\\Work\\src");
        QTest::newRow("non-ASCII") << QStringLiteral("/home/me/源代码/Größe");
    }
    void unusualFolderTextRoundTrips() {
        QFETCH(QString, folder);
        // The temporary box is destroyed at the end of this statement, so its list is saved before
        // the next line opens another.
        OpenCombo()->AddFolder(folder);
        QCOMPARE(Items(*OpenCombo()), QStringList{folder});
    }
};

QTEST_MAIN(MruComboTest)
#include "mru_combo_test.moc"
