/*
 * Paints the icons and pixmaps of a window's toolbar, tabs and buttons from small painter
 * functions. A lookup by index picks a painter, icon runs it once per pixel size, and draw has
 * pictures::painted map the 32-unit grid to that size. The painters set the pens and brushes they
 * need, because a helper such as clock or envelope leaves its own behind. Nothing is cached, so
 * each call paints its pictures again.
 */
#include "pictures/setuppictures.h"
#include "pictures/shapes.h"
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <cmath>
#include <functional>

namespace {

constexpr int Size = 32;

QPixmap draw(const std::function<void(QPainter&)>& paint, int size = Size) {
    return pictures::painted(size, size, Size, Size, paint);
}

// The painter runs at 16, 24, 32 and 48 pixels before this returns, so a callback may hold
// references to the caller's locals.
QIcon icon(const std::function<void(QPainter&)>& paint) {
    QIcon i;
    for (int size : {16, 24, 32, 48})
        i.addPixmap(draw(paint, size));
    return i;
}

const QColor ink(40, 40, 40);
using pictures::envelope;

// The long hand points up and the short one right, which reads as three o'clock. Both scale with
// the radius, so large and small clocks look alike.
void clock(QPainter& p, const QPointF& c, double radius, const QColor& face) {
    p.setPen(QPen(ink, 1.5));
    p.setBrush(face);
    p.drawEllipse(c, radius, radius);
    p.drawLine(c, c + QPointF(0, -radius * 0.7));
    p.drawLine(c, c + QPointF(radius * 0.55, 0));
}

void calendar_page(QPainter& p, const QRectF& r) {
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.25));
    // Without an outline the day marks keep their exact size; a 1.5 pen would thicken them until
    // they nearly touched.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The lower three quarters hold 4 by 3 cells, each with a mark inset by 30 percent. For the
    // rectangle 3, 4, 26, 24 a cell is 6.5 by 6 and the first mark starts at 4.95, 11.8.
    const double cw = r.width() / 4, ch = (r.height() * 0.75) / 3;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(r.left() + col * cw + cw * 0.3,
                              r.top() + r.height() * 0.25 + row * ch + ch * 0.3, cw * 0.4,
                              ch * 0.4));
}

void handset(QPainter& p, const QColor& colour) {
    const QPainterPath h = pictures::handset_outline();
    p.setPen(QPen(ink, 1.2));
    p.setBrush(colour);
    p.drawPath(h);
}

void switch_picture(QPainter& p, bool on) {
    clock(p, QPointF(14, 16), 11, Qt::white);
    // The white rim parts the badge from the clock it overlaps. With radius 7 and half the pen it
    // reaches 31.75, just inside the grid.
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(on ? QColor(30, 150, 50) : QColor(200, 30, 30));
    p.drawEllipse(QPointF(24, 24), 7, 7);
    p.setPen(QPen(Qt::white, 2.2));
    if (on) {
        p.drawLine(QPointF(20.5, 24), QPointF(23, 26.5));
        p.drawLine(QPointF(23, 26.5), QPointF(27.5, 21.5));
    } else {
        p.drawLine(QPointF(21, 24), QPointF(27, 24));
    }
}

void help(QPainter& p) {
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(40, 90, 200));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    QFont f;
    f.setBold(true);
    // The font size is in grid units and scales with the painter: 20 becomes 10 pixels in a
    // 16-pixel icon.
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, "?");
}

void administrator(QPainter& p) {
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(240, 200, 150));
    p.drawEllipse(QPointF(13, 9), 5.5, 5.5);
    p.setBrush(QColor(60, 90, 160));
    QPainterPath body;
    body.moveTo(3, 29);
    // The curve's control points lie at y 17 but the curve itself rises only to y 20, which leaves
    // a gap below the head.
    body.cubicTo(3, 17, 23, 17, 23, 29);
    body.closeSubpath();
    p.drawPath(body);
    // A key: the administrator holds the keys.
    p.setBrush(QColor(230, 180, 30));
    p.drawEllipse(QPointF(25, 13), 4, 4);
    p.drawRect(QRectF(24, 16.5, 2.5, 12));
    p.drawRect(QRectF(26.5, 23, 3, 2));
    p.drawRect(QRectF(26.5, 26.5, 3, 2));
}

void padlock(QPainter& p) {
    p.setPen(QPen(ink, 3));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from the right. This is the
    // upper half of the oval, ending at y 12, where the two straight legs take over; the body
    // drawn later hides their lower ends.
    p.drawArc(QRectF(9, 3, 14, 18), 0, 180 * 16);
    p.drawLine(QPointF(9, 12), QPointF(9, 15));
    p.drawLine(QPointF(23, 12), QPointF(23, 15));
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(230, 180, 30));
    p.drawRoundedRect(QRectF(5, 14, 22, 16), 2, 2);
    p.setBrush(ink);
    p.drawEllipse(QPointF(16, 21), 2, 2);
    p.drawRect(QRectF(15.2, 21, 1.6, 5));
}

// Ten points 36 degrees apart alternate between the outer radius and 0.45 of it. The -90 puts the
// first at the top, as y grows downwards. With outer 8, point 0 is 8 above the centre and point 1
// lies 3.6 away, about 2.1 right and 2.9 up.
void star(QPainter& p, const QPointF& c, double outer, const QColor& colour) {
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? outer * 0.45 : outer;
        const double a = (i * 36 - 90) * 3.14159265358979 / 180;
        const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    p.setPen(QPen(ink, 1));
    p.setBrush(colour);
    p.drawPath(s);
}

void wizard(QPainter& p) {
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 28), QPointF(19, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 16), QPointF(19, 14));
    // The star goes last so that it covers the end of the stick.
    star(p, QPointF(22, 10), 8, QColor(250, 210, 40));
}

void microphone(QPainter& p) {
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(120, 120, 130));
    p.drawRoundedRect(QRectF(11, 2, 10, 17), 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 2));
    // Starting at 180 degrees and turning 180 more gives the lower half of the oval. Its lowest
    // point is y 23, where the stem begins.
    p.drawArc(QRectF(7, 6, 18, 17), 180 * 16, 180 * 16);
    p.drawLine(QPointF(16, 23), QPointF(16, 28));
    p.drawLine(QPointF(10, 29), QPointF(22, 29));
}

void download_schedule(QPainter& p) {
    envelope(p, QRectF(2, 6, 22, 15), QColor(255, 250, 220));
    clock(p, QPointF(23, 22), 7.5, Qt::white);
}

void composer(QPainter& p) {
    envelope(p, QRectF(2, 9, 22, 15), QColor(255, 250, 220));
    // This pen must be set after the envelope call, which sets a pen of its own.
    p.setPen(QPen(QColor(30, 150, 50), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 6), QPointF(29, 6));
    p.drawLine(QPointF(25, 2), QPointF(29, 6));
    p.drawLine(QPointF(25, 10), QPointF(29, 6));
}

void funnel(QPainter& p) {
    envelope(p, QRectF(2, 3, 18, 12), QColor(255, 250, 220));
    QPainterPath f;
    f.moveTo(10, 14);
    f.lineTo(30, 14);
    f.lineTo(22, 22);
    f.lineTo(22, 30);
    f.lineTo(18, 28);
    f.lineTo(18, 22);
    f.closeSubpath();
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(60, 120, 200));
    p.drawPath(f);
}

void book(QPainter& p) {
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(150, 60, 40));
    p.drawRoundedRect(QRectF(6, 3, 20, 26), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 7, 12, 6));
    p.setPen(QPen(ink, 2));
    for (double y : {7.0, 13.0, 19.0, 25.0})
        p.drawLine(QPointF(4, y), QPointF(8, y));
}

} // namespace

namespace pictures {

// Indexes start at 1 here, while tab_picture starts at 0. Any other index gives a null icon, not
// an error.
QIcon imglstuser(int index) {
    switch (index) {
    case 1:
        return icon([](QPainter& p) { switch_picture(p, true); });
    case 2:
        return icon([](QPainter& p) { switch_picture(p, false); });
    case 3:
        return icon(help);
    case 4:
        return icon(administrator);
    case 5:
        return icon(padlock);
    case 6:
        return icon(wizard);
    case 7:
        return icon(microphone);
    case 8:
        return icon(download_schedule);
    case 9:
        return icon(composer);
    default:
        return QIcon();
    }
}

QIcon tab_picture(int tab) {
    switch (tab) {
    case 0:
        return icon(funnel);
    case 1:
        return icon([](QPainter& p) { calendar_page(p, QRectF(3, 4, 26, 24)); });
    case 2:
        return icon([](QPainter& p) { handset(p, QColor(40, 40, 40)); });
    case 3:
        return icon(book);
    default:
        return QIcon();
    }
}

QPixmap interval_schedules() {
    return draw([](QPainter& p) {
        calendar_page(p, QRectF(2, 3, 22, 22));
        clock(p, QPointF(23, 23), 7.5, Qt::white);
    });
}

QPixmap telephone() {
    return draw([](QPainter& p) { handset(p, QColor(200, 40, 40)); });
}

QIcon window_icon() {
    // The program's icon file, the one the desktop shows for the installed program.
    QSvgRenderer file(QStringLiteral(":/icons/" NOTAVO_APP_ID ".svg"));
    // The SVG is rendered separately for each size rather than scaled from one bitmap.
    return icon([&file](QPainter& p) { file.render(&p, QRectF(0, 0, Size, Size)); });
}

} // namespace pictures
