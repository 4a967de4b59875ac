/*
 * Gives the picture painters a scaled canvas and two shared shapes, in coordinates that the canvas
 * maps to pixels.
 */
#include "pictures/shapes.h"
#include <QPainter>
#include <QPen>

namespace pictures {

QPixmap painted(int w, int h, double unit_w, double unit_h,
                const std::function<void(QPainter&)>& paint) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths and fonts scale too: 48 pixels over 32 units make a 1.5 pen 2.25 pixels wide.
    // Unequal ratios stretch the picture.
    p.scale(w / unit_w, h / unit_h);
    paint(p);
    return pm;
}

QPainterPath handset_outline() {
    QPainterPath h;
    h.moveTo(7, 4);
    h.cubicTo(2, 8, 8, 22, 20, 28);
    h.lineTo(25, 24);
    h.lineTo(19, 18);
    h.lineTo(16, 20);
    h.cubicTo(13, 18, 11, 15, 10, 12);
    h.lineTo(13, 9);
    h.lineTo(8, 3);
    h.closeSubpath();
    return h;
}

void envelope(QPainter& p, const QRectF& r, const QColor& paper) {
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(paper);
    p.drawRect(r);
    QPainterPath flap;
    flap.moveTo(r.topLeft());
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.6);
    flap.lineTo(r.topRight());
    // The paper is already filled, so the flap adds lines only.
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

} // namespace pictures
