#include "gui/ui/Sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

QtMessageHandler g_previousHandler = nullptr;

// The audio backend reports a missing sound server as a warning; on a machine without one that
// is the expected answer to the probe, not news.
void QuietProbeHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("PulseAudioService:"))) return;
    if (g_previousHandler) {
        g_previousHandler(type, context, text);
    } else {
        qt_message_output(type, context, text);
    }
}

// Asking for the default output once is enough: the effects follow it themselves, and a machine
// without any audio device (a build server, an offscreen test) never creates one.
bool HasAudioOutput() {
    static const bool has = [] {
        g_previousHandler = qInstallMessageHandler(QuietProbeHandler);
        const bool found = !QMediaDevices::defaultAudioOutput().isNull();
        qInstallMessageHandler(g_previousHandler);
        return found;
    }();
    return has;
}

// One effect per sound, made on first use and owned by the application so that it goes before
// the audio backend does.
QSoundEffect* EffectFor(int id) {
    static QHash<int, QPointer<QSoundEffect>> effects;
    QPointer<QSoundEffect>& effect = effects[id];
    if (!effect) {
        const QString path = QStringLiteral(":/sounds/%1.wav").arg(id);
        if (!QFile::exists(path)) return nullptr;
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl(QStringLiteral("qrc") + path));
    }
    return effect;
}

void PlayWithDevice(int id, bool async) {
    if (!QCoreApplication::instance() || !HasAudioOutput()) return;
    QSoundEffect* effect = EffectFor(id);
    if (!effect || effect->status() == QSoundEffect::Error) return;
    effect->play();
    if (async) return;
    // A waiting caller gets the sound played out; a sound that never starts or never ends
    // releases it after a few seconds.
    QEventLoop loop;
    QObject::connect(effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect->isPlaying()) loop.quit();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect->status() == QSoundEffect::Error) loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void PlaySoundResource(int id, bool async) {
    if (const auto& hook = SoundHook()) {
        hook(id, async);
        return;
    }
    PlayWithDevice(id, async);
}

CHook<void(int id, bool async)>& SoundHook() {
    static CHook<void(int id, bool async)> hook;
    return hook;
}
