/*
 * Paints a speaker, a microphone and a tall wand panel through pictures::painted. The first two
 * use a square 32-unit grid, the wand one of 100 by 200, so shapes are written in grid units and
 * follow the pixel size given.
 */
#include "pictures/voicepictures.h"
#include "pictures/shapes.h"
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace wizard_pictures {

namespace {

using pictures::painted;

const QColor ink(40, 40, 40);

} // namespace

QPixmap speaker(int size) {
    return painted(size, size, 32, 32, [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(90, 90, 110));
        QPainterPath cone;
        cone.moveTo(5, 12);
        cone.lineTo(11, 12);
        cone.lineTo(19, 5);
        cone.lineTo(19, 27);
        cone.lineTo(11, 20);
        cone.lineTo(5, 20);
        cone.closeSubpath();
        p.drawPath(cone);
        p.setBrush(Qt::NoBrush);
        // Both arcs start 60 degrees below the horizontal and turn 120 counterclockwise, so they
        // open evenly to the right of the cone as sound waves.
        p.drawArc(QRectF(17, 10, 8, 12), -60 * 16, 120 * 16);
        p.drawArc(QRectF(16, 6, 14, 20), -60 * 16, 120 * 16);
    });
}

QPixmap microphone(int size) {
    return painted(size, size, 32, 32, [](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(QColor(150, 150, 160));
        p.drawRoundedRect(QRectF(12, 3, 8, 16), 4, 4);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(8, 9, 16, 14), 180 * 16, 180 * 16);
        p.drawLine(QPointF(16, 23), QPointF(16, 28));
        p.drawLine(QPointF(11, 28), QPointF(21, 28));
    });
}

// A target that is not twice as high as wide stretches the whole picture, the star included.
QPixmap wand(int width, int height) {
    return painted(width, height, 100, 200, [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 100, 200), QColor(0, 0, 128));
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(255, 255, 230));
        p.drawRect(QRectF(20, 70, 60, 80));
        p.setPen(QPen(QColor(120, 120, 120), 1));
        // The bound leaves out 145, so six lines run from y 85 to 135, inside the sheet that ends
        // at 150.
        for (int y = 85; y < 145; y += 10)
            p.drawLine(QPointF(28, y), QPointF(72, y));
        p.setPen(QPen(QColor(200, 160, 40), 4));
        p.drawLine(QPointF(30, 60), QPointF(75, 25));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 230, 90));
        QPainterPath star;
        const QPointF c(78, 22);
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 4 : 10;
            // Steps of 36 degrees begin straight up, so the first point is at 78, 12; odd points
            // use the short radius.
            const double a = i * M_PI / 5 - M_PI / 2;
            const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.drawPath(star);
    });
}

} // namespace wizard_pictures
