// "Open containing folder" on a free desktop: the file manager is asked over a session bus of
// the test's own to show the file selected, and the folder is opened as the desktop opens one
// where no file manager answers.
#include "gui/ui/Shell.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

namespace {

QProcess* s_pBus = nullptr;

// The file manager's interface, as a file manager offers it.
class CFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public slots:
    Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
};

class CUrlCatcher : public QObject {
    Q_OBJECT
public:
    CUrlCatcher() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~CUrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");

// The file manager's name on a connection of its own to the bus, for as long as it lives; with
// pObject, its object too.
class CBusName {
public:
    explicit CBusName(QObject* pObject = nullptr)
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fm")) {
        bRegistered = m_connection.registerService(kService);
        if (pObject)
            bRegistered =
                bRegistered &&
                m_connection.registerObject(kPath, pObject, QDBusConnection::ExportScriptableSlots);
    }
    ~CBusName() {
        m_connection.unregisterObject(kPath);
        m_connection.unregisterService(kService);
        QDBusConnection::disconnectFromBus("fm");
    }
    bool bRegistered = false;

private:
    QDBusConnection m_connection;
};

}  // namespace

class FileManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!s_pBus) QSKIP("no dbus-daemon to run a session bus on");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void theFileManagerIsAskedToShowTheFile() {
        CFileManager fileManager;
        const CBusName name(&fileManager);
        QVERIFY(name.bRegistered);
        CUrlCatcher desktop;
        QVERIFY(ShowInFileManager("/src/a b/e1000.c"));
        QVERIFY(ShowInFileManager("/src/bad\xff.c"));
        QTRY_COMPARE(fileManager.shown.size(), 2);
        QCOMPARE(fileManager.shown[0], QString("file:///src/a%20b/e1000.c"));
        QCOMPARE(fileManager.shown[1], QString("file:///src/bad%FF.c"));  // its own bytes
        QTest::qWait(50);
        QVERIFY(desktop.urls.isEmpty());
    }

    void withoutAFileManagerTheFolderIsOpened() {
        CUrlCatcher desktop;
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value());
        QVERIFY(ShowInFileManager("/src/app/main.c"));
        QCOMPARE(desktop.urls, QList<QUrl>{QUrl("file:///src/app")});
        QVERIFY(ShowInFileManager("/main.c"));
        QCOMPARE(desktop.urls.back(), QUrl("file:///"));
    }

    void aFileManagerThatFailsLeavesTheFolderOpened() {
        // Registered, but with nothing at the object path: the call comes back as an error.
        const CBusName name;
        QVERIFY(name.bRegistered);
        CUrlCatcher desktop;
        QVERIFY(ShowInFileManager("/src/app/main.c"));
        QTRY_COMPARE(desktop.urls, QList<QUrl>{QUrl("file:///src/app")});
    }
};

int main(int argc, char** argv) {
    // A session bus of the test's own, so that no file manager of the machine answers.
    QProcess bus;
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (!daemon.isEmpty()) {
        bus.start(daemon, {"--session", "--nofork", "--print-address"});
        if (bus.waitForStarted() && bus.waitForReadyRead(10000)) {
            const QByteArray address = bus.readLine().trimmed();
            if (!address.isEmpty()) {
                qputenv("DBUS_SESSION_BUS_ADDRESS", address);
                s_pBus = &bus;
            }
        }
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        FileManagerTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    if (s_pBus) {
        bus.kill();
        bus.waitForFinished();
    }
    return result;
}

#include "file_manager_test.moc"
