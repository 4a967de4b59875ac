/*
 * Paints a name logo, a mail-to-pager scene and a single pager at the pixel size the caller gives.
 * Canvas supplies a transparent, antialiased pixmap and runs the painting callback on it before
 * returning. There is no unit grid here: the callbacks work in real pixels and derive positions,
 * pen widths and font sizes from the width and height, with lower limits that keep small pictures
 * drawable.
 */
#include "pictures/installpictures.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace installpictures {

namespace {

const QColor ink(30, 30, 60);
const QColor teal(0, 128, 128);

QPixmap canvas(int w, int h, const std::function<void(QPainter&)>& paint) {
    // A pixmap with a zero side is null and cannot be painted on, so each side is at least 1.
    QPixmap pm(std::max(1, w), std::max(1, h));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pm;
}

void draw_envelope(QPainter& p, const QRectF& r) {
    p.setPen(QPen(ink, std::max(1.0, r.width() / 40)));
    p.setBrush(QColor(255, 250, 225));
    p.drawRect(r);
    QPainterPath flap;
    flap.moveTo(r.topLeft());
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    flap.lineTo(r.topRight());
    p.drawPath(flap);
}

void draw_pager(QPainter& p, const QRectF& r, bool alphanumeric) {
    p.setPen(QPen(ink, std::max(1.0, r.width() / 30)));
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(r, r.width() / 8, r.width() / 8);
    const QRectF screen(r.left() + r.width() * 0.12, r.top() + r.height() * 0.15, r.width() * 0.76,
                        r.height() * 0.42);
    p.setBrush(QColor(170, 210, 160));
    p.drawRect(screen);
    p.setPen(ink);
    QFont f("Sans");
    // Qt needs a pixel size above zero, hence the floor of 4. A pager picture of size 100 has a
    // screen 37.8 high and so 20-pixel text.
    f.setPixelSize(std::max(4, int(screen.height() * 0.55)));
    f.setBold(true);
    p.setFont(f);
    p.drawText(screen, Qt::AlignCenter, alphanumeric ? "Hi!" : "555");
    p.setBrush(QColor(200, 200, 200));
    const double b = r.width() * 0.16;
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(
            QRectF(r.left() + r.width() * (0.16 + i * 0.27), r.top() + r.height() * 0.7, b, b));
}

} // namespace

QPixmap logo(int width, int height) {
    return canvas(width, height, [&](QPainter& p) {
        const QRectF env(0, height * 0.25, height * 0.7, height * 0.5);
        draw_envelope(p, env);
        QFont f("Times New Roman");
        f.setStyleHint(QFont::Serif);
        f.setBold(true);
        // At 300 by 100 the envelope ends at 70 and the room is 215. The text starts at 80, so a
        // name that fits ends by 295.
        const double room = width - env.right() - height * 0.15;
        int size = std::max(6, int(height * 0.42));
        f.setPixelSize(size);
        // The name fits beside the envelope whatever the font's width.
        while (size > 6 && QFontMetricsF(f).horizontalAdvance("Notavo!") > room)
            f.setPixelSize(--size);
        p.setFont(f);
        p.setPen(teal);
        p.drawText(QRectF(env.right() + height * 0.1, 0, width - env.right(), height),
                   Qt::AlignVCenter | Qt::AlignLeft, "Notavo!");
    });
}

QPixmap mail_to_pager(int width, int height) {
    return canvas(width, height, [&](QPainter& p) {
        // Sizes follow the shorter side, so the envelope and the pager keep their proportions on a
        // wide or tall canvas; only their positions follow width and height.
        const double s = std::min(width, height);
        const QRectF env(width * 0.02, height * 0.15, s * 0.5, s * 0.36);
        draw_envelope(p, env);
        const QRectF pg(width * 0.62, height * 0.45, s * 0.3, s * 0.45);
        draw_pager(p, pg, true);
        // The path the message travels.
        QPen path(teal, std::max(2.0, s / 50), Qt::DashLine);
        p.setPen(path);
        // draw_pager leaves a grey brush set, and drawPath would fill the area under the open
        // curve with it.
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(env.right(), env.center().y());
        arc.cubicTo(width * 0.7, env.top(), width * 0.8, height * 0.2, pg.center().x(), pg.top());
        p.drawPath(arc);
    });
}

QPixmap pager(int size, bool alphanumeric) {
    return canvas(size, size, [&](QPainter& p) {
        draw_pager(p, QRectF(size * 0.15, size * 0.05, size * 0.7, size * 0.9), alphanumeric);
    });
}

} // namespace installpictures
