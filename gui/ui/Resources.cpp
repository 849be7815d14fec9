#include "gui/ui/Resources.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <memory>

namespace {

QString IconPath(int nId) { return QStringLiteral(":/icons/%1.svg").arg(nId); }

// The dark blue-grey that gui/res/tools/make_icons.py draws the artwork's outlines and strokes
// in. On a dark window it would all but vanish, so there the palette's text colour takes its
// place.
constexpr QLatin1String kArtworkInk("#22324a");

QString InkOfPalette() {
    if (!qGuiApp) return {};
    const QPalette palette = QGuiApplication::palette();
    const QColor text = palette.color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    return text.lightnessF() > window.lightnessF() ? text.name(QColor::HexRgb) : QString();
}

// The renderers stay loaded: the animations draw the same frames again and again. One per
// artwork and ink; an empty ink is the artwork's own.
QSvgRenderer* RendererFor(const QString& path, const QString& ink = InkOfPalette()) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    const QString key = ink + QLatin1Char('|') + path;
    auto found = renderers.constFind(key);
    if (found != renderers.constEnd()) return found->get();
    std::shared_ptr<QSvgRenderer> renderer;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray svg = file.readAll();
        if (!ink.isEmpty()) svg.replace(QByteArray(kArtworkInk.data()), ink.toLatin1());
        renderer = std::make_shared<QSvgRenderer>(svg);
        if (!renderer->isValid()) renderer.reset();
    }
    renderers.insert(key, renderer);
    return renderer.get();
}

qreal DeviceRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

QPixmap Render(QSvgRenderer& renderer, int nSize, qreal ratio) {
    const int pixels = qRound(nSize * ratio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// An icon with pixmaps at its own size and at two and four times it, so that it stays sharp
// on dense screens and in large window-manager views.
QIcon MakeIcon(const QString& path) {
    QSvgRenderer* renderer = RendererFor(path);
    if (!renderer) return {};
    const int nSize = renderer->defaultSize().width();
    QIcon icon;
    for (int factor : {1, 2, 4}) icon.addPixmap(Render(*renderer, nSize * factor, 1.0));
    return icon;
}

QIcon CachedIcon(const QString& path) {
    static QHash<QString, QIcon> icons;
    const QString key = InkOfPalette() + QLatin1Char('|') + path;
    auto found = icons.constFind(key);
    if (found != icons.constEnd()) return *found;
    return *icons.insert(key, MakeIcon(path));
}

}  // namespace

QIcon LoadIconResource(int nId) { return CachedIcon(IconPath(nId)); }

QPixmap LoadIconPixmap(int nId, int nSize) {
    static QHash<QString, QPixmap> pixmaps;
    const qreal ratio = DeviceRatio();
    const QString key =
        QStringLiteral("%1|%2|%3").arg(InkOfPalette()).arg(nId).arg(qRound(nSize * ratio));
    auto found = pixmaps.constFind(key);
    if (found != pixmaps.constEnd()) return *found;
    QSvgRenderer* renderer = RendererFor(IconPath(nId));
    QPixmap pixmap = renderer && nSize > 0 ? Render(*renderer, nSize, ratio) : QPixmap();
    return *pixmaps.insert(key, pixmap);
}

QSize IconResourceSize(int nId) {
    QSvgRenderer* renderer = RendererFor(IconPath(nId), QString());
    return renderer ? renderer->defaultSize() : QSize();
}

QCursor LoadCursorResource(int nId) {
    static QHash<int, QCursor> cursors;
    auto found = cursors.constFind(nId);
    if (found != cursors.constEnd()) return *found;
    QCursor cursor;
    const QImage image(QStringLiteral(":/cursors/%1.png").arg(nId));
    if (!image.isNull()) {
        // The picture carries its hot spot as "x,y" text; without one it is the top left.
        const QStringList hotSpot = image.text(QStringLiteral("HotSpot")).split(QLatin1Char(','));
        const int x = hotSpot.size() == 2 ? hotSpot[0].toInt() : 0;
        const int y = hotSpot.size() == 2 ? hotSpot[1].toInt() : 0;
        cursor = QCursor(QPixmap::fromImage(image), x, y);
    }
    return *cursors.insert(nId, cursor);
}

QIcon LoadFileTypeIcon(const QString& family) {
    const QString path = QStringLiteral(":/filetypes/%1.svg").arg(family);
    const bool bKnown = !family.contains('/') && QFile::exists(path);
    return CachedIcon(bKnown ? path : QStringLiteral(":/filetypes/other.svg"));
}
