/*
 * Gives the settings dialogs a common look and a common way to handle a failed store. make_dialog,
 * place_by_admin, blue_frame and picture shape what is seen, while store_or_tell runs a write and
 * turns its exception into a log entry, a message and false. The functions are independent of each
 * other and keep no state between calls.
 */
#include "settings/dialogs.h"
#include "platform/forms.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include <QDialog>
#include <QGroupBox>
#include <QPainter>
#include <QPainterPath>

namespace settings {

void place_by_admin(QWidget* dialog) {
    if (forms::is_loaded("admin")) ui::place_at_offset(dialog, forms::get("admin"), 500, 300);
}

void make_dialog(QDialog* dialog, const QString& caption, bool close_box) {
    // Qt deletes the dialog once it closes, so it must have been created with new, and pointers to
    // it are dead afterwards.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint turns off the default title bar buttons, so the close box appears only
    // when the flags below add it.
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::CustomizeWindowHint;
    if (close_box) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    // setWindowFlags hides a widget that is already visible, so this belongs before the dialog is
    // shown.
    dialog->setWindowFlags(flags);
    dialog->setWindowTitle(caption);
}

QGroupBox* blue_frame(const QString& caption, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    frame->setPalette(pal);
    // The controls inside keep the ordinary text colour.
    frame->setStyleSheet("QGroupBox { color: blue; font-weight: bold; }");
    return frame;
}

// Only exceptions derived from std::exception become false; others pass on to the caller. The user
// is told after the failure has been logged.
bool store_or_tell(const QString& label, const QString& what, const std::function<void()>& store) {
    try {
        store();
        return true;
    } catch (const std::exception& e) {
        const ErrorInfo info = error_info(e);
        log_error(label, info.number, info.text);
    }
    ui::tell_not_saved(what);
    return false;
}

QPixmap picture(Picture which) {
    QPixmap pm(32, 32);
    // A new QPixmap has undefined content, so it must be filled before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // Later shapes cover earlier ones, so the order of the drawing calls within a case matters.
    switch (which) {
    case Picture::Pager:
        p.setBrush(QColor(60, 60, 70));
        p.drawRoundedRect(6, 4, 20, 24, 3, 3);
        p.setBrush(QColor(150, 200, 150));
        p.drawRect(9, 8, 14, 8);
        p.setBrush(Qt::gray);
        p.drawEllipse(QPointF(16, 22), 2.5, 2.5);
        break;
    case Picture::Fax:
        p.setBrush(Qt::white);
        p.drawRect(10, 3, 12, 12);
        p.setBrush(QColor(200, 200, 190));
        p.drawRect(4, 13, 24, 14);
        p.drawLine(8, 20, 24, 20);
        break;
    // The braces confine handset; without them the later case labels would jump past its
    // initialisation, which C++ forbids.
    case Picture::Phone: {
        p.setBrush(QColor(180, 40, 40));
        QPainterPath handset;
        handset.moveTo(4, 12);
        handset.cubicTo(8, 4, 24, 4, 28, 12);
        handset.lineTo(22, 15);
        handset.cubicTo(20, 11, 12, 11, 10, 15);
        handset.closeSubpath();
        p.drawPath(handset);
        p.drawRect(8, 17, 16, 11);
        break;
    }
    case Picture::Mail:
        p.setBrush(QColor(250, 240, 200));
        p.drawRect(3, 8, 26, 17);
        p.drawLine(3, 8, 16, 18);
        p.drawLine(29, 8, 16, 18);
        break;
    case Picture::Calendar:
        p.setBrush(Qt::white);
        p.drawRect(4, 6, 24, 22);
        p.setBrush(QColor(200, 50, 50));
        p.drawRect(4, 6, 24, 6);
        // Three rows of four dots: x is 8, 13, 18, 23 and y is 16, 20, 24, below the red band that
        // ends at 12.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                p.drawPoint(8 + c * 5, 16 + r * 4);
        break;
    case Picture::VoiceMail:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10, 16), 6, 6);
        p.drawEllipse(QPointF(22, 16), 6, 6);
        p.drawLine(10, 22, 22, 22);
        break;
    case Picture::Printer:
        p.setBrush(Qt::white);
        p.drawRect(9, 3, 14, 9);
        p.setBrush(QColor(170, 170, 180));
        p.drawRect(3, 11, 26, 12);
        p.setBrush(Qt::white);
        p.drawRect(9, 19, 14, 10);
        break;
    case Picture::Person:
        p.setBrush(QColor(240, 200, 160));
        p.drawEllipse(QPointF(16, 10), 6, 6);
        p.setBrush(QColor(60, 90, 170));
        p.drawRoundedRect(6, 18, 20, 12, 5, 5);
        break;
    }
    return pm;
}

} // namespace settings
