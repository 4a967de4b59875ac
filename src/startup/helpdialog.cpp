/*
 * Builds a fixed-size window in code, placing each widget in twips. The constructor creates
 * everything and connects the button, Form_Load then centres the window, and the button's click
 * ends in accept(). Closing also deletes the object, so it has to be created with new and not used
 * afterwards.
 */
#include "startup/helpdialog.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

helpdialog::helpdialog() {
    setAttribute(Qt::WA_DeleteOnClose);
    // CustomizeWindowHint switches off the default title bar buttons, so the title is shown
    // without a close box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle("About Notavo!");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    // Each widget gets the dialog as its parent, which deletes it; the member pointers own
    // nothing.
    Image2 = named(new QLabel("Notavo!", this), "Image2");
    QFont title = Image2->font();
    title.setPointSize(36);
    title.setBold(true);
    Image2->setFont(title);
    Image2->setAlignment(Qt::AlignCenter);
    ui::place_twips(Image2, 360, 120, 3495, 1575);
    TM = named(new QLabel("TM", this), "TM");
    QFont tiny = TM->font();
    tiny.setPointSize(6);
    TM->setFont(tiny);
    ui::place_twips(TM, 3720, 240, 615, 375);
    Image1 = named(new QLabel(this), "Image1");
    Image1->setText("E-mail alerting by pager, fax, e-mail and telephone");
    Image1->setWordWrap(true);
    ui::place_twips(Image1, 240, 1800, 2295, 1455);
    Line2 = named(new QFrame(this), "Line2");
    Line2->setFrameShape(QFrame::HLine);
    ui::place_twips(Line2, 240, 3600, 6240, 15);
    notice = named(new QLabel("Notavo! desktop.  Keep this program and its data file for the "
                              "users of this installation.",
                              this),
                   "notice");
    QFont small = notice->font();
    small.setPointSize(7);
    notice->setFont(small);
    notice->setWordWrap(true);
    ui::place_twips(notice, 240, 3720, 5280, 700);
    Command1 = named(new QPushButton("&OK", this), "Command1");
    Command1->setDefault(true);
    ui::place_twips(Command1, 5640, 3960, 855, 375);
    ui::fix_size(this, ui::twips_to_px(6675), ui::twips_to_px(4545));
    connect(Command1, &QPushButton::clicked, this, &helpdialog::Command1_Click);
}

// QDialog calls reject() for Esc and for a close request, so the empty body keeps the window open
// in both cases.
void helpdialog::reject() {}

void helpdialog::Form_Load() {
    Trap trap("helpdialog_form_load ");
    trap([&] {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The screen's own left and top are added because its origin need not be 0. On a screen
        // 1920 wide starting at 0, a frame of 500 goes to (1920 - 500) / 2 = 710.
        move(screen.left() + (screen.width() - frameGeometry().width()) / 2,
             screen.top() + (screen.height() - frameGeometry().height()) / 2);
    });
}

void helpdialog::Command1_Click() {
    accept();
}
