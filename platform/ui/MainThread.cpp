/*
 * Hands work to the thread that owns the application object.
 */
#include "platform/ui/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

void InvokeOnMainThread(const std::function<void()>& fn) {
    QCoreApplication* pApp = QCoreApplication::instance();
    // Without an application fn runs right here; a blocking queued call to one's own thread would
    // deadlock.
    if (!pApp || QThread::currentThread() == pApp->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(pApp, fn, Qt::BlockingQueuedConnection);
}
