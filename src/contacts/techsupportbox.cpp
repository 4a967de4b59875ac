/*
 * Shows the ways to reach support and opens the request form for the one chosen. The support
 * functions read the contact details from the installation's settings, and Form_Load puts them in
 * the labels and decides whether e-mail is offered. Both picture buttons lead to open_request,
 * which records the mode in User::support_mode and then shows a new frmfaxtech modally, so the
 * mode travels through that shared value and not as an argument to the form.
 */
#include "contacts/techsupportbox.h"
#include "contacts/frmfaxtech.h"
#include "contacts/picturebutton.h"
#include "pictures/devicepictures.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/installsettings.h"
#include "startup/mainwindowface.h"
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace support {

QString fax_number() {
    return install_setting("Support", "FaxNumber");
}
// An unset number stays empty, so that callers can still test for it and never get a bare "1-". A
// setting of "555-0100" gives "1-555-0100".
QString long_distance_fax_number() {
    const QString number = fax_number();
    return number.isEmpty() ? QString() : "1-" + number;
}
QString mailbox() {
    return install_setting("Support", "Mailbox");
}
QString suggestion_mailbox() {
    return install_setting("Support", "SuggestionMailbox");
}
QString area_code() {
    return install_setting("Support", "AreaCode");
}
QString recipient_name() {
    return install_setting("Support", "RecipientName");
}

} // namespace support

namespace {

// A telephone receiver with a question mark: help at the end of a line.
QPixmap support_picture(int size) {
    // Draws a dark blue disc with a black outline and a white question mark. A new pixmap has
    // undefined content, so it is made transparent first to keep the corners around the disc
    // clear.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below are laid out on a grid of 32 by 32 units. At a size of 64 the factor is 2,
    // so the disc from 3 to 29 covers pixels 6 to 58, and the letter grows with it.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 0, 160));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont f("Sans Serif");
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "?");
    return pm;
}

} // namespace

// Label3 and Label2 are created empty here, because their text depends on the user and the
// settings, which Form_Load reads.
techsupportbox::techsupportbox() {
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed dialog without a close box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle("Technical Support");
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);

    Image1 = named(new QLabel(this), "Image1");
    Image1->setPixmap(support_picture(ui::twips_to_px(480)));
    ui::place_twips(Image1, 120, 120, 480, 480);
    lbltm = named(new QLabel("TM", this), "lbltm");
    QFont small = font();
    small.setPointSizeF(6);
    lbltm->setFont(small);
    ui::place_twips(lbltm, 600, 120, 255, 195);
    Label4 = named(new QLabel("Technical Support Information", this), "Label4");
    QFont heading = font();
    heading.setPointSize(12);
    heading.setBold(true);
    Label4->setFont(heading);
    Label4->setAlignment(Qt::AlignCenter);
    QPalette blue = Label4->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label4->setPalette(blue);
    ui::place_twips(Label4, 840, 240, 4335, 375);
    Label5 = named(new QLabel("The following options are available for contacting Orrindale "
                              "Technical Support:",
                              this),
                   "Label5");
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignCenter);
    ui::place_twips(Label5, 240, 840, 4875, 735);

    SSCommand1 = contacts::picture_button(this, "SSCommand1", devicepictures::fax(),
                                          "Send a support request by fax", 480);
    ui::place_twips(SSCommand1, 600, 1800, 735, 615);
    Label3 = named(new QLabel(this), "Label3");
    Label3->setTextFormat(Qt::PlainText);
    ui::place_twips(Label3, 1560, 1980, 3600, 255);
    SSCommand2 = contacts::picture_button(this, "SSCommand2", devicepictures::email(),
                                          "Send a support request by e-mail", 480);
    ui::place_twips(SSCommand2, 600, 2640, 735, 615);
    Label2 = named(new QLabel(this), "Label2");
    Label2->setTextFormat(Qt::PlainText);
    ui::place_twips(Label2, 1560, 2820, 3600, 255);
    command3d1 = named(new QPushButton("&OK", this), "command3d1");
    ui::place_twips(command3d1, 2040, 3720, 1215, 495);
    Command1 = named(ui::hidden_default_button(this, "Close"), "Command1");
    // Keeps Enter on the hidden Close button. The two picture buttons need no such line, as
    // picture_button already turns this off for them.
    command3d1->setAutoDefault(false);

    ui::set_geometry_twips(this, 0, 0, 5355, 4515);
    ui::fix_size(this);

    connect(SSCommand1, &QPushButton::clicked, this, &techsupportbox::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &techsupportbox::SSCommand2_Click);
    connect(command3d1, &QPushButton::clicked, this, &techsupportbox::command3d1_Click);
    connect(Command1, &QPushButton::clicked, this, &techsupportbox::Command1_Click);
}

// The settings, the wording and the placing are trapped separately, so a failure in one does not
// hold up the rest.
void techsupportbox::Form_Load() {
    Trap trap("techsupportbox_form_load ");
    trap([&] {
        const QString fax = support::fax_number();
        // Only a supervisor may send by e-mail. The fax button is not touched in either branch and
        // stays enabled for everyone.
        if (User::cur_supervisor) {
            SSCommand2->setEnabled(true);
            Label3->setText("FAX  " + fax);
            Label2->setText("Email  " + support::mailbox());
        } else {
            SSCommand2->setEnabled(false);
            Label3->setText(fax);
            Label2->setText(fax);
        }
    });
    trap([&] {
        // Any other product number keeps the text set in the constructor.
        if (User::product_no == 300)
            Label5->setText("The following options are available to contact your local Notavo! "
                            "administrator for technical support.");
        else if (User::product_no == 310)
            Label5->setText("The following options are available to contact your local "
                            "Talkpath administrator for technical support.");
    });
    trap([&] {
        if (auto* main = MainWindowFace::if_loaded()) main->place_dialog(this, 500, 300);
    });
}

// Expects "fax" or "email". The order matters: the mode is stored first, then an old form is
// unloaded, and only then is the new one made, so that it finds the right mode from its start.
void techsupportbox::open_request(const QString& mode) {
    Trap trap(mode == "fax" ? "techsupportbox_sscommand1_click "
                            : "techsupportbox_sscommand2_click ");
    trap([&] { User::support_mode = mode; });
    // A fresh form each time: it keeps nothing between requests.
    trap([&] { forms::unload(frmfaxtech::form_name()); });
    // The call is modal, so control comes back here after the request form is finished, with this
    // window still open for another request.
    trap([&] { ui::show_modal(&forms::form<frmfaxtech>()); });
}

void techsupportbox::SSCommand1_Click() {
    open_request("fax");
}

void techsupportbox::SSCommand2_Click() {
    open_request("email");
}

void techsupportbox::command3d1_Click() {
    forms::close_form(this);
}

// Reached by Enter through the hidden default button, and closes the window just as the visible OK
// does.
void techsupportbox::Command1_Click() {
    forms::close_form(this);
}
