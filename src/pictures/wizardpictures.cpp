/*
 * Paints a step-by-step progress panel and a chequered finish flag directly in pixels, with the
 * layout worked out from the width and height given.
 */
#include "pictures/wizardpictures.h"
#include <QLinearGradient>
#include <QPainter>

namespace wizardpictures {

// A page name whose tail is not a number gives step 0, so no step is lit.
QPixmap panel(const QString& page, int width, int height) {
    QPixmap pm(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0, 0, 128));
    sky.setColorAt(1, QColor(64, 160, 224));
    p.fillRect(pm.rect(), sky);
    // "wizard" is step 1, "wizardN" step N.
    const int step = page.mid(6).isEmpty() ? 1 : page.mid(6).toInt();
    const int steps = 12;
    // Twenty pixels stay free at top and bottom. At height 340 the gap is 25: step 1 is centred at
    // y 307.5 and step 12 at 32.5, so the path climbs, odd steps left and even ones right.
    const double gap = double(height - 40) / steps;
    for (int i = 1; i <= steps; ++i) {
        const QPointF c(width / 2.0 + ((i % 2) ? -width / 6.0 : width / 6.0),
                        height - 20 - (i - 0.5) * gap);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(i == step ? QColor(255, 215, 0)
                             : (i < step ? QColor(200, 200, 200) : QColor(255, 255, 255, 60)));
        const double r = i == step ? gap * 0.38 : gap * 0.25;
        p.drawEllipse(c, r, r);
    }
    return pm;
}

QPixmap finish_flag(int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const int fh = height * 55 / 100, fw = width * 45 / 100;
    const int left = (width - fw) / 2, top = 4;
    const int n = 5;
    // Multiplying before dividing spreads the rounding, and the extra pixel closes gaps. A flag 54
    // wide has columns at 0, 10, 21, 32 and 43, each 11 wide.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            p.fillRect(left + c * fw / n, top + r * fh / n, fw / n + 1, fh / n + 1,
                       (r + c) % 2 ? Qt::white : Qt::black);
    p.setPen(Qt::black);
    p.drawRect(left, top, fw, fh);
    QFont f("Arial");
    f.setBold(true);
    f.setPixelSize(std::max(8, height - fh - 10));
    p.setFont(f);
    p.drawText(QRect(0, top + fh + 2, width, height - fh - top - 2), Qt::AlignCenter, "FINISH");
    return pm;
}

} // namespace wizardpictures
