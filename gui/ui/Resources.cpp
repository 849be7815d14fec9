#include "gui/ui/Resources.h"


#include <QFile>
#include <QImage>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace {

QString IconPath(int nId) { return QStringLiteral(":/icons/%1.svg").arg(nId); }

// The renderers stay loaded: the animations draw the same frames again and again.
QSvgRenderer* RendererFor(const QString& path) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto found = renderers.constFind(path);
    if (found != renderers.constEnd()) return found->get();
    std::shared_ptr<QSvgRenderer> renderer;
    if (QFile::exists(path)) {
        renderer = std::make_shared<QSvgRenderer>(path);
        if (!renderer->isValid()) renderer.reset();
    }
    renderers.insert(path, renderer);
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
    auto found = icons.constFind(path);
    if (found != icons.constEnd()) return *found;
    return *icons.insert(path, MakeIcon(path));
}

}  // namespace

QIcon LoadIconResource(int nId) { return CachedIcon(IconPath(nId)); }

QPixmap LoadIconPixmap(int nId, int nSize) {
    static QHash<quint64, QPixmap> pixmaps;
    const qreal ratio = DeviceRatio();
    const quint64 key = (quint64(quint32(nId)) << 32) | quint32(qRound(nSize * ratio));
    auto found = pixmaps.constFind(key);
    if (found != pixmaps.constEnd()) return *found;
    QSvgRenderer* renderer = RendererFor(IconPath(nId));
    QPixmap pixmap = renderer && nSize > 0 ? Render(*renderer, nSize, ratio) : QPixmap();
    return *pixmaps.insert(key, pixmap);
}

QSize IconResourceSize(int nId) {
    QSvgRenderer* renderer = RendererFor(IconPath(nId));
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
