// Paints the icon at the sizes window managers and tray hosts ask for.
#include "AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vantrel {
namespace {

QPixmap Paint(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    // Key cap
    p.setPen(QPen(QColor(0x1d, 0x3b, 0x5a), 2));
    p.setBrush(QColor(0x2f, 0x6f, 0xb0));
    p.drawRoundedRect(QRectF(4, 22, 56, 38), 8, 8);
    // Scale pan with its stem
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 2));
    QPainterPath pan;
    pan.moveTo(10, 8);
    pan.lineTo(54, 8);
    pan.quadTo(50, 20, 32, 20);
    pan.quadTo(14, 20, 10, 8);
    p.drawPath(pan);
    p.drawRect(QRectF(29, 20, 6, 6));
    // "V" on the key
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(20, 32), QPointF(32, 52), QPointF(44, 32)}));
    return pixmap;
}

}  // namespace

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(Paint(size));
    return icon;
}

}  // namespace vantrel
