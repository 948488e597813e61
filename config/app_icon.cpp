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

    // The pin: head, neck and belly as one outline, two red neck stripes.
    QPainterPath pin;
    pin.addEllipse(QRectF(19, 1, 8, 8));
    pin.addRect(QRectF(20.5, 7, 5, 6));
    pin.addEllipse(QRectF(16.5, 11, 13, 17));
    pin.addRect(QRectF(19, 26, 8, 5));
    painter.setPen(QPen(QColor(70, 70, 80), 1.2));
    painter.setBrush(QColor(250, 250, 245));
    painter.drawPath(pin.simplified());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 25, 30));
    painter.drawRect(QRectF(20.3, 9, 5.4, 1.6));
    painter.drawRect(QRectF(20.1, 12, 5.8, 1.6));

    // The ball, in front of the pin, with its three finger holes.
    QRadialGradient shine(QPointF(7, 17), 13);
    shine.setColorAt(0, QColor(90, 120, 255));
    shine.setColorAt(1, QColor(15, 25, 110));
    painter.setPen(QPen(QColor(10, 15, 60), 1.0));
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(1, 14, 17, 17));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(5, 5, 25));
    painter.drawEllipse(QRectF(6, 18, 2.6, 2.6));
    painter.drawEllipse(QRectF(10, 18, 2.6, 2.6));
    painter.drawEllipse(QRectF(8, 22.5, 3, 3));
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
