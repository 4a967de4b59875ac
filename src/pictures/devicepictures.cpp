/*
 * Draws small device and book pictures from QPainter shapes instead of image files. The shapes sit
 * on a 32 by 32 unit grid, which draw passes to pictures::painted to be scaled to the pixel size
 * asked for, so one set of coordinates serves all sizes. Later shapes cover earlier ones, so the
 * order of the calls is part of a picture.
 */
#include "pictures/devicepictures.h"
#include "pictures/shapes.h"
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr int Size = 32;
const QColor ink(40, 40, 40);

QPixmap draw(const std::function<void(QPainter&)>& paint, int size = Size) {
    return pictures::painted(size, size, Size, Size, [&](QPainter& p) {
        p.setPen(QPen(ink, 1.5));
        paint(p);
    });
}

void book(QPainter& p) {
    p.setBrush(QColor(40, 90, 160));
    p.drawRoundedRect(QRectF(6, 3, 21, 26), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 7, 13, 7));
    p.setPen(QPen(Qt::white, 2));
    // The strokes lie at y 7, 13, 19 and 25 and cross the cover's left edge at x 6, like a
    // binding.
    for (double y : {9.0, 15.0, 21.0, 27.0})
        p.drawLine(QPointF(4, y - 2), QPointF(8, y - 2));
    p.setPen(QPen(ink, 1));
    p.drawLine(QPointF(12, 9.5), QPointF(21, 9.5));
    p.drawLine(QPointF(12, 11.5), QPointF(19, 11.5));
}

} // namespace

namespace devicepictures {

QPixmap pager() {
    return draw([](QPainter& p) {
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(5, 8, 22, 16), 3, 3);
        p.setBrush(QColor(170, 210, 150));
        p.drawRect(QRectF(8, 11, 16, 6));
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QPointF(22, 21), 1.5, 1.5);
    });
}

QPixmap fax() {
    return draw([](QPainter& p) {
        p.setBrush(Qt::white);
        // The sheet goes first: the body, from y 13, then hides its lower end, so the paper seems
        // to stand in the slot.
        p.drawRect(QRectF(10, 3, 13, 12));
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(QRectF(4, 13, 24, 14), 2, 2);
        p.setBrush(ink);
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(8 + i * 5, 19, 3, 3));
        p.drawLine(QPointF(12, 7), QPointF(21, 7));
        p.drawLine(QPointF(12, 10), QPointF(19, 10));
    });
}

QPixmap telephone() {
    return draw([](QPainter& p) {
        const QPainterPath h = pictures::handset_outline();
        p.setBrush(QColor(230, 200, 60));
        p.drawPath(h);
    });
}

QPixmap email() {
    return draw(
        [](QPainter& p) { pictures::envelope(p, QRectF(4, 8, 24, 16), QColor(250, 245, 220)); });
}

QPixmap address_book_picture(int size) {
    return draw(book, size);
}

QIcon address_book() {
    QIcon icon;
    // Painting the shapes anew per size keeps small icons sharper than shrinking one pixmap.
    for (int size : {16, 24, 32})
        icon.addPixmap(draw(book, size));
    return icon;
}

} // namespace devicepictures
