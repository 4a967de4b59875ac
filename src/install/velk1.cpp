/*
 * Shows a fixed-size welcome window that moves on by itself. The constructor builds the labels and
 * starts a single-shot timer; when it fires, Timer1_Timer shows a message, closes this window and
 * opens velk0. Each step there has a trap of its own, so a failure in one does not keep the later
 * ones from running.
 */
#include "install/velk1.h"
#include "install/velk0.h"
#include "pictures/installpictures.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include <QLabel>
#include <QTimer>

namespace {

// The serif hint lets Qt choose another serif face where Times New Roman is not installed.
QFont times(double points, bool bold = false, bool italic = false) {
    QFont f("Times New Roman");
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

velk1::velk1() {
    // The window deletes itself once closed, so it must live on the heap and nobody may keep a
    // pointer to it past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // A twip is 1/1440 inch, so at 96 pixels an inch 15 twips make one pixel and the window
    // measures 527 by 342.
    ui::fix_size(this, ui::twips_to_px(7905), ui::twips_to_px(5130));
    auto* border = new QFrame(this);
    border->setFrameShape(QFrame::Box);
    border->setLineWidth(1);
    // rect() gives the final size only because the size was fixed above. The frame is also created
    // before the labels, which keeps it beneath them.
    border->setGeometry(rect());

    Label1 = named(new QLabel("Welcome to ", this), "Label1");
    Label1->setFont(times(24, false, true));
    Label1->setStyleSheet("color: blue;");
    ui::place_twips(Label1, 240, 240, 3600, 700);

    Image1 = named(new QLabel(this), "Image1");
    Image1->setPixmap(installpictures::logo(ui::twips_to_px(3000), ui::twips_to_px(1500)));
    ui::place_twips(Image1, 4320, 360, 3000, 1500);
    Label3 = named(new QLabel("TM", this), "Label3");
    Label3->setFont(times(7, true));
    ui::place_twips(Label3, 7340, 300, 360, 240);

    Label2 = named(new QLabel("VELK", this), "Label2");
    Label2->setFont(times(36));
    Label2->setStyleSheet("color: teal;");
    Label2->setAlignment(Qt::AlignCenter);
    ui::place_twips(Label2, 4320, 1920, 3000, 900);

    Image2 = named(new QLabel(this), "Image2");
    Image2->setPixmap(installpictures::mail_to_pager(ui::twips_to_px(3000), ui::twips_to_px(2700)));
    ui::place_twips(Image2, 480, 1200, 3000, 2700);

    Label4 = named(new QLabel("Your important e-mail finds you.", this), "Label4");
    Label4->setFont(times(12, true));
    Label4->setAlignment(Qt::AlignCenter);
    ui::place_twips(Label4, 240, 4320, 7425, 420);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(7000);
    // The message box in the handler runs its own event loop. A repeating timer could fire again
    // while the box is open and put up a second one.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &velk1::Timer1_Timer);
    // Running from the moment the page loads.
    Timer1->start();
}

void velk1::Form_Load() {
    auto trap = Trap::silent();
    trap([&] { setCursor(Qt::WaitCursor); });
    trap([&] { ui::centre_on_screen(this); });
}

void velk1::Timer1_Timer() {
    auto trap = Trap::silent();
    trap([&] { Timer1->stop(); });
    trap([&] {
        ui::msg_box("As a first time user of Notavo!, you will need to enter some information "
                    "about yourself and your PC.  The next few screens will allow you enter this "
                    "information.  Any of the information you enter may be changed or edited "
                    "later from the Notavo! Personal Setup.",
                    QMessageBox::Ok, QMessageBox::NoIcon, "Notavo! First Time User");
    });
    // Closing can delete this object, so the step after it touches no member.
    trap([&] { forms::close_form(this); });
    trap([&] { forms::form<velk0>().show(); });
}
