#include "config/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// Drawn on a 32-unit grid and scaled, so both sizes show the same picture.
QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);

    // The pin's outline, right half first, then mirrored about its axis at x = 23.
    QPainterPath pin;
    pin.moveTo(23, 1);
    pin.cubicTo(25.5, 1, 26.8, 3, 26.5, 5.5);
    pin.cubicTo(26.2, 8, 24.8, 9, 24.9, 11);
    pin.cubicTo(25, 14, 29.5, 16, 29.3, 21);
    pin.cubicTo(29.1, 25, 27, 28, 26.5, 31);
    pin.lineTo(19.5, 31);
    pin.cubicTo(19, 28, 16.9, 25, 16.7, 21);
    pin.cubicTo(16.5, 16, 21, 14, 21.1, 11);
    pin.cubicTo(21.2, 9, 19.8, 8, 19.5, 5.5);
    pin.cubicTo(19.2, 3, 20.5, 1, 23, 1);
    painter.setPen(QPen(QColor(70, 70, 80), 1.2));
    painter.setBrush(QColor(250, 250, 245));
    painter.drawPath(pin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 25, 30));
    painter.setClipPath(pin);
    painter.drawRect(QRectF(16, 8.6, 14, 1.5));
    painter.drawRect(QRectF(16, 11.4, 14, 1.5));
    painter.setClipping(false);

    // The ball, in front of the pin, with its three finger holes.
    QRadialGradient shine(QPointF(7, 17), 13);
    shine.setColorAt(0, QColor(90, 120, 255));
    shine.setColorAt(1, QColor(15, 25, 110));
    painter.setPen(QPen(QColor(10, 15, 60), 1.0));
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(1, 14, 17, 17));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(5, 5, 25));
    painter.drawEllipse(QRectF(10.2, 16.6, 2.2, 2.2));
    painter.drawEllipse(QRectF(13.2, 18.4, 2.2, 2.2));
    painter.drawEllipse(QRectF(9.6, 20.4, 2.4, 2.4));
    return pixmap;
}
} // namespace

QIcon appIcon()
{
    QIcon icon;
    icon.addPixmap(drawIcon(32));
    icon.addPixmap(drawIcon(16));
    return icon;
}
