// A desktop of a test's own: the XDG configuration and data folders in a scratch folder, and
// PATH pointed at nothing, so that no mimeapps.list or xdg-mime of the machine answers in
// their place. Everything is put back when it goes.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class CTestDesktop {
public:
    CTestDesktop() {
        for (int i = 0; i < kCount; ++i) m_saved[i] = qgetenv(kVars[i]);
        const QString root = dir.path();
        QDir().mkpath(root + "/config");
        QDir().mkpath(root + "/data/applications");
        qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root + "/none").toUtf8());
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        qputenv("XDG_DATA_DIRS", (root + "/none").toUtf8());
        qputenv("PATH", (root + "/none").toUtf8());
    }
    ~CTestDesktop() {
        for (int i = 0; i < kCount; ++i) {
            if (m_saved[i].isNull())
                qunsetenv(kVars[i]);
            else
                qputenv(kVars[i], m_saved[i]);
        }
    }
    CTestDesktop(const CTestDesktop&) = delete;
    CTestDesktop& operator=(const CTestDesktop&) = delete;

    // name relative to the desktop's folder: "config/mimeapps.list", "data/applications/x.desktop".
    void Write(const QString& name, const QByteArray& content) {
        QFile file(dir.path() + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir;

private:
    static constexpr int kCount = 5;
    static constexpr const char* kVars[kCount] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
                                                  "XDG_DATA_HOME", "XDG_DATA_DIRS", "PATH"};
    QByteArray m_saved[kCount];
};
