/*
 * Runs the administrator's window: a list of users beside tabs of editors, most of them bound to
 * the chosen user's row through one DataSource. Form_Load() opens the data and starts a short
 * timer, whose handler checks the rights, fills the list and selects the first user. A selection
 * passes through userlist_Click(), which leaves the shown user before show_user() queries the next
 * one by id and Updatefields() sets the boxes that have no binding. shown_id_ names the row on
 * screen, and User::admin_save_suspended is true while a row is being loaded.
 */
#include "admin/admin.h"
#include "platform/closing.h"
#include "platform/events.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/nameorder.h"
#include "platform/tabcontrol.h"
#include "platform/toolbar.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/pagerticks.h"
#include "startup/titlebox.h"
#include "store/datasource.h"
#include "store/pagerservices.h"
#include "store/people.h"
#include "store/recordset.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

const QString by_id = QStringLiteral("select * from people where id = ?");
// Lengths offered in lengthcombo. Updatefields() writes a user's stored length as edit text, so a
// value missing from this list can still be shown.
const QStringList page_lengths = {"60", "80", "140", "160", "240", "480", "1000", "2000"};

// The toolbar's pictures, drawn in code: 0 add a user, 1 delete, 2 voice mail, 3 parameters,
// 4 attachments, 5 pager services, 6 new-user defaults, 7 local e-mail list.
QIcon picture(int index) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1.5));
    // Leaves the painter's brush set to the coat colour; a case that fills another shape
    // afterwards sets its own brush first, as case 6 does. The figure stands left of centre to
    // make room for the plus, cross or square beside it.
    auto person = [&](const QColor& coat) {
        p.setBrush(QColor(240, 200, 160));
        p.drawEllipse(QPointF(13, 9), 5, 5);
        p.setBrush(coat);
        p.drawRoundedRect(QRectF(5, 15, 16, 13), 5, 5);
    };
    switch (index) {
    case 0:
        person(QColor(60, 110, 200));
        p.setPen(QPen(QColor(0, 140, 0), 3));
        p.drawLine(24, 14, 24, 26);
        p.drawLine(18, 20, 30, 20);
        break;
    case 1:
        person(QColor(60, 110, 200));
        p.setPen(QPen(QColor(200, 0, 0), 3));
        p.drawLine(19, 16, 29, 26);
        p.drawLine(29, 16, 19, 26);
        break;
    case 2:
        p.setBrush(QColor(90, 90, 90));
        p.drawRoundedRect(QRectF(4, 10, 24, 14), 4, 4);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(11, 17), 3, 3);
        p.drawEllipse(QPointF(21, 17), 3, 3);
        break;
    case 3:
        p.setBrush(QColor(180, 180, 190));
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 4, 4);
        break;
    case 4:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 4, 16, 24));
        p.drawLine(11, 10, 21, 10);
        p.drawLine(11, 15, 21, 15);
        p.drawLine(11, 20, 18, 20);
        break;
    case 5:
        p.setBrush(QColor(40, 40, 40));
        p.drawRoundedRect(QRectF(7, 5, 18, 22), 3, 3);
        p.setBrush(QColor(150, 210, 150));
        p.drawRect(QRectF(10, 8, 12, 7));
        break;
    case 6:
        person(QColor(150, 150, 150));
        p.setBrush(QColor(255, 220, 80));
        p.drawRect(QRectF(20, 18, 9, 9));
        break;
    default:
        p.setBrush(QColor(255, 250, 220));
        p.drawRect(QRectF(4, 8, 24, 16));
        p.drawLine(4, 8, 16, 18);
        p.drawLine(28, 8, 16, 18);
        break;
    }
    return QIcon(pm);
}

// A combo box's edit text, set only when it differs (setting it lays the box out anew and
// puts the cursor at the end).
void show_edit_text(QComboBox* box, const QString& text) {
    if (box->currentText() != text) box->setEditText(text);
}

// The buddy ties the caption to its editor: an & shortcut in the caption moves the focus there. A
// null buddy leaves a plain caption.
QLabel* label(const char* name, const QString& caption, QWidget* parent, QWidget* buddy) {
    auto* l = named(new QLabel(caption, parent), name);
    if (buddy) l->setBuddy(buddy);
    return l;
}

} // namespace

// The order of building matters. The menus come first because the body sits below the bar's
// height, admindata exists before the build functions bind to it, and the handlers for the list,
// toolbar and editors are connected last, when the widgets they use are there.
admin::admin() {
    // Qt deletes the object once a close is accepted, so nothing may use a pointer to this window
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("Notavo! Administrator Utility");

    build_menus();
    auto* body = named(new QWidget(this), "body");
    body->move(0, menubar->sizeHint().height());
    // Sizes are given in twips, 1440 to the inch: 8190 by 5760 is about 5.7 by 4 inches.
    body->resize(ui::twips_to_px(8190), ui::twips_to_px(5760));

    Toolbar1 = named(new Toolbar(body), "Toolbar1");
    Toolbar1->setIconSize(QSize(24, 24));
    // The File menu's two items stay off, so these keys are the keyboard's way to the buttons.
    const std::pair<QString, QKeySequence> user_buttons[] = {
        {"Add a user", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Delete this user", QKeySequence(Qt::Key_Delete)}};
    // These two take toolbar positions 1 and 2, by which Toolbar1_ButtonClick(), fill_list() and
    // Timer1_Timer() find them.
    for (int i = 0; i < 2; ++i) {
        const auto& [tooltip, keys] = user_buttons[i];
        QAction* action = Toolbar1->add_button(tooltip, picture(i), i == 0 ? "add" : "delete");
        action->setShortcut(keys);
        action->setToolTip(
            QStringLiteral("%1 (%2)").arg(tooltip, keys.toString(QKeySequence::NativeText)));
    }
    // Separators count as positions too. These five fill 3 to 7, so the dialogs' buttons, with a
    // separator between neighbours, land on 8, 10, 12, 14, 16 and 18.
    for (int i = 3; i <= 7; ++i) Toolbar1->add_separator();
    const struct {
        const char* tooltip;
        const char* name;
    } dialogs[] = {{"System Voice Mail Settings", "frmadminvm"},
                   {"System-wide parameters", "frmsysparams"},
                   {"File Attachments", "frmattach"},
                   {"Pager services", "pagesrvc"},
                   {"New User Defaults", "frmsysdef"},
                   {"Local email list", "frmemaillist"}};
    for (int i = 0; i < 6; ++i) {
        if (i > 0) Toolbar1->add_separator();
        // The table follows the order of the pictures, whose dialog icons begin at 2: "pagesrvc"
        // is entry 3 and gets picture 5.
        Toolbar1->add_button(dialogs[i].tooltip, picture(2 + i), dialogs[i].name);
    }
    // Toolbar positions start at 1. The buttons show pictures, so a screen reader is given the
    // action's text as their name.
    for (int i = 1; i <= Toolbar1->count(); ++i)
        if (QWidget* w = Toolbar1->widgetForAction(Toolbar1->button(i)))
            w->setAccessibleName(Toolbar1->button(i)->text());
    ui::place_twips(Toolbar1, 0, 0, 8190, 420);

    Frame1 = named(new QGroupBox("Users", body), "Frame1");
    ui::place_twips(Frame1, 120, 480, 2550, 4590);
    userlist = named(new QListWidget(Frame1), "userlist");
    // Kept in name order by the fill (Qt's own sorting compares code points).
    userlist->setSortingEnabled(false);
    // Lets the list measure one entry and use its height for the rest, which holds because the
    // entries are single lines of text.
    userlist->setUniformItemSizes(true);
    ui::place_twips(userlist, 120, 300, 2310, 4170);

    tab_admin = named(new TabControl(body), "tab_admin");
    ui::place_twips(tab_admin, 2880, 600, 5295, 4605);
    const char* captions[] = {"Personal Info", "Email", "Pager", "Outputs"};
    QWidget* pages[4];
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget;
        tab_admin->addTab(pages[i], captions[i]);
    }
    admindata = named(new DataSource(this), "admindata");
    // Only the window's own commit writes the shown row.
    admindata->set_manual_store(true);
    // The page order must stay in step with the captions above and with the User Info menu, which
    // switches tabs by the same index.
    build_personal(pages[0]);
    build_email(pages[1]);
    build_pager(pages[2]);
    build_outputs(pages[3]);

    okbutton = named(new QPushButton("&OK", body), "okbutton");
    ui::place_twips(okbutton, 5880, 5280, 1095, 375);
    okbutton->setDefault(true);
    cancelbutton = named(new QPushButton("&CANCEL", body), "cancelbutton");
    cancelbutton->setAutoDefault(false);
    ui::place_twips(cancelbutton, 7080, 5280, 1095, 375);
    okbutton->hide();
    cancelbutton->hide();

    Timer1 = named(new QTimer(this), "Timer1");
    // One shot of 5 ms moves the rights check and the filling of the list out of Form_Load() and
    // into the event loop.
    Timer1->setSingleShot(true);
    Timer1->setInterval(5);

    // The body starts at the menu bar's height, so its top plus its own height is the height of
    // the whole window.
    ui::fix_size(this, body->width(), body->y() + body->height());

    connect(Toolbar1, &Toolbar::ButtonClick, this, &admin::Toolbar1_ButtonClick);
    connect(Timer1, &QTimer::timeout, this, &admin::Timer1_Timer);
    // The signal also comes with a null item when the list is emptied; that is no choice of a user
    // and must not start a change of row.
    connect(userlist, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* now) {
        if (now) userlist_Click();
    });
    connect(okbutton, &QPushButton::clicked, this, &admin::okbutton_Click);
    connect(cancelbutton, &QPushButton::clicked, this, &admin::cancelbutton_Click);
    connect_editors();
}

admin::~admin() = default;

void admin::build_menus() {
    menubar = named(new QMenuBar(this), "menubar");
    filemenu = named(menubar->addMenu("&File"), "filemenu");
    fileadd = named(filemenu->addAction("&Add a new user"), "fileadd");
    filedelete = named(filemenu->addAction("&Delete this user"), "filedelete");
    fileadd->setEnabled(false);
    filedelete->setEnabled(false);
    filemenu->addSeparator();
    fileexit = named(filemenu->addAction("&Close"), "fileexit");

    viewmenu = named(menubar->addMenu("&View"), "viewmenu");
    viewemaillist = named(viewmenu->addAction("Local &email list"), "viewemaillist");
    viewsysparams = named(viewmenu->addAction("&System-wide parameters"), "viewsysparams");
    viewattach = named(viewmenu->addAction("Supported &file attachments"), "viewattach");
    viewpagers = named(viewmenu->addAction("&Pager services"), "viewpagers");
    viewsysdef = named(viewmenu->addAction("&New user defaults"), "viewsysdef");
    viewvoicemail = named(viewmenu->addAction("&Voicemail settings"), "viewvoicemail");

    userinfomenu = named(menubar->addMenu("&User Info"), "userinfomenu");
    infopersonal = named(userinfomenu->addAction("&Personal Information"), "infopersonal");
    infoemail = named(userinfomenu->addAction("&Email settings"), "infoemail");
    infopager = named(userinfomenu->addAction("&Pager settings"), "infopager");
    infooutputs = named(userinfomenu->addAction("&Outputs"), "infooutputs");

    helpmenu = named(menubar->addMenu("&Help"), "helpmenu");
    helpcontents = named(helpmenu->addAction("&Contents"), "helpcontents");
    helpsearch = named(helpmenu->addAction("&Search for help on..."), "helpsearch");

    // Sized only after the menus are added, since the size hint depends on them. The constructor
    // takes the body's top from the same hint.
    menubar->resize(ui::twips_to_px(8190), menubar->sizeHint().height());
    connect(fileexit, &QAction::triggered, this, &admin::fileexit_Click);
    connect(helpcontents, &QAction::triggered, this, &admin::helpcontents_Click);
    connect(helpsearch, &QAction::triggered, this, &admin::helpsearch_Click);
    const std::pair<QAction*, const char*> views[] = {
        {viewemaillist, "frmemaillist"}, {viewsysparams, "frmsysparams"},
        {viewattach, "frmattach"},       {viewpagers, "pagesrvc"},
        {viewsysdef, "frmsysdef"},       {viewvoicemail, "frmadminvm"}};
    for (const auto& [action, name] : views) {
        // The lambda keeps its own copy of the name, as the loop's variables are gone by the time
        // of a click. The form is asked for on the click, not here.
        const QString form = QString::fromLatin1(name);
        connect(action, &QAction::triggered, this,
                [this, form] { ui::show_modal(forms::form_at(form, this, 500, 300)); });
    }
    // In tab order: the position in this array is the tab index that the menu item opens.
    const QAction* infos[] = {infopersonal, infoemail, infopager, infooutputs};
    for (int i = 0; i < 4; ++i)
        connect(infos[i], &QAction::triggered, this, [this, i] { tab_admin->setCurrentIndex(i); });
}

void admin::build_personal(QWidget* page) {
    frame_personal = named(new QFrame(page), "frame_personal");
    frame_personal->setGeometry(0, 0, ui::twips_to_px(5175), ui::twips_to_px(4155));
    QWidget* f = frame_personal;
    // Makes an editor and its caption and stores both through the references. The caption sits 45
    // twips lower than the box and ends 60 before it: by default it is 1680 - 240 - 60 = 1380
    // wide, for the password 3840 - 2760 - 60 = 1020.
    auto box = [&](QLineEdit*& b, const char* name, QLabel*& l, const char* lname,
                   const QString& caption, double row, double width, double left = 1680,
                   double label_left = 240) {
        b = named(new QLineEdit(f), name);
        l = label(lname, caption, f, b);
        ui::place_twips(l, label_left, row + 45, left - label_left - 60, 255);
        ui::place_twips(b, left, row, width, 315);
    };
    box(username, "username", lblname, "lblname", "Name:", 360, 2895);
    ui::limit_typing(username, 80);
    box(id, "id", lblid, "lblid", "ID :", 840, 735);
    box(password, "password", lblpassword, "lblpassword", "Password : ", 840, 735, 3840, 2760);
    ui::limit_typing(password, 4);
    ui::mask_secret(password);
    box(usertitle, "usertitle", lbltitle, "lbltitle", "Title :", 1200, 2895);
    box(company, "company", lblcompany, "lblcompany", "Company :", 1560, 2895);
    box(address1, "address1", lbladdress1, "lbladdress1", "Address :", 1920, 2895);
    box(address2, "address2", lbladdress2, "lbladdress2", "City State ZIP:", 2280, 2895);
    box(phone, "phone", lblphone, "lblphone", "Phone :", 2640, 1695);
    box(extension, "extension", lblextension, "lblextension", "Ext.", 2640, 735, 3840, 3480);
    box(fax, "fax", lblfax, "lblfax", "FAX :", 3000, 1695);
    supervisor = named(new QCheckBox("Supervisor", f), "supervisor");
    ui::place_twips(supervisor, 1680, 3480, 1695, 315);

    // Several columns are named differently from their boxes: usertitle is bound to "position",
    // extension to "ext", and address2, captioned City State ZIP, to "address3".
    admindata->bind(username, "description");
    admindata->bind(id, "id");
    admindata->bind(password, "password");
    admindata->bind(usertitle, "position");
    admindata->bind(company, "company");
    admindata->bind(address1, "address1");
    admindata->bind(address2, "address3");
    admindata->bind(phone, "phone");
    admindata->bind(extension, "ext");
    admindata->bind(fax, "fax");
    admindata->bind(supervisor, "supervisor");
}

void admin::build_email(QWidget* page) {
    frame_lanemail = named(new QFrame(page), "frame_lanemail");
    frame_lanemail->setGeometry(0, 0, ui::twips_to_px(5175), ui::twips_to_px(4155));
    QWidget* f = frame_lanemail;
    // Not bound to a column. Updatefields() picks the entry whose data equals the row's
    // emailserviceid.
    emailcombo = named(new QComboBox(f), "emailcombo");
    ui::plain_combo(emailcombo);
    lblemailsystem = label("lblemailsystem", "Email System :", f, emailcombo);
    ui::place_twips(lblemailsystem, 240, 765, 1500, 255);
    ui::place_twips(emailcombo, 1800, 720, 2895, 315);
    auto box = [&](QLineEdit*& b, const char* name, QLabel*& l, const char* lname,
                   const QString& caption, double row) {
        b = named(new QLineEdit(f), name);
        l = label(lname, caption, f, b);
        ui::place_twips(l, 240, row + 45, 1500, 255);
        ui::place_twips(b, 1800, row, 2895, 315);
    };
    box(txtmailboxname, "txtmailboxname", lblmailboxname, "lblmailboxname", "Mailbox Name :", 1080);
    box(txtprofilename, "txtprofilename", lblprofilename, "lblprofilename", "Profile Name :", 1440);
    box(txtivr, "txtivr", lblivr, "lblivr", "IVR Profile :", 1800);

    frame_internet = named(new QGroupBox("Internet Mail  Information", f), "frame_internet");
    ui::place_twips(frame_internet, 120, 2160, 4815, 1815);
    auto inet = [&](QLineEdit*& b, const char* name, QLabel*& l, const char* lname,
                    const QString& caption, double row) {
        b = named(new QLineEdit(frame_internet), name);
        l = label(lname, caption, frame_internet, b);
        ui::place_twips(l, 120, row + 45, 1500, 255);
        ui::place_twips(b, 1680, row, 2415, 315);
    };
    inet(emailname, "emailname", lblemailname, "lblemailname", "Email address :", 360);
    inet(txtpop3host, "txtpop3host", lblpop3host, "lblpop3host", "POP3 Server :", 720);
    inet(txtpop3acctname, "txtpop3acctname", lblpop3acctname, "lblpop3acctname", "User Name :", 1080);
    inet(txtsmtpserver, "txtsmtpserver", lblsmtpserver, "lblsmtpserver", "SMTP Server :", 1440);
    // As designed: the IVR profile and the internet frame wait for a mail system.
    for (QWidget* w : std::initializer_list<QWidget*>{txtivr, lblivr, frame_internet})
        w->setEnabled(false);

    // The name emailname occurs twice with different meanings: the column belongs to the mailbox
    // name box, while the box called emailname is bound to "pop3address".
    admindata->bind(txtmailboxname, "emailname");
    admindata->bind(txtprofilename, "emailprofile");
    admindata->bind(txtivr, "ivrprofile");
    admindata->bind(emailname, "pop3address");
    admindata->bind(txtpop3host, "pop3hostname");
    admindata->bind(txtpop3acctname, "pop3username");
    admindata->bind(txtsmtpserver, "SMTPhostname");
}

void admin::build_pager(QWidget* page) {
    frame_numericpager = named(new QGroupBox(page), "frame_numericpager");
    ui::place_twips(frame_numericpager, 120, 120, 5055, 1815);
    QWidget* n = frame_numericpager;
    optn_numericpager = named(new QCheckBox(n), "optn_numericpager");
    ui::place_twips(optn_numericpager, 120, 360, 255, 255);
    lblnumericpager = label("lblnumericpager", "Numeric Pager", n, optn_numericpager);
    ui::place_twips(lblnumericpager, 960, 360, 2400, 255);
    txt_pagerphonenumber = named(new QLineEdit(n), "txt_pagerphonenumber");
    lblpagerphonenumber = label("lblpagerphonenumber", "Pager Phone Number : ", n, txt_pagerphonenumber);
    ui::place_twips(lblpagerphonenumber, 720, 885, 2100, 255);
    ui::place_twips(txt_pagerphonenumber, 2880, 840, 1935, 315);
    alertstring = named(new QLineEdit(n), "alertstring");
    lblalertstring = label("lblalertstring", "Numeric Alert String:", n, alertstring);
    ui::place_twips(lblalertstring, 720, 1365, 2100, 255);
    ui::place_twips(alertstring, 2880, 1320, 1935, 315);

    Frame_alphapager = named(new QGroupBox(page), "Frame_alphapager");
    ui::place_twips(Frame_alphapager, 120, 1920, 5055, 2295);
    QWidget* a = Frame_alphapager;
    optn_alphapager = named(new QCheckBox(a), "optn_alphapager");
    ui::place_twips(optn_alphapager, 120, 360, 255, 255);
    lblalphapager = label("lblalphapager", "Alphanumeric Pager", a, optn_alphapager);
    ui::place_twips(lblalphapager, 1200, 360, 2400, 255);
    lengthcombo = named(new QComboBox(a), "lengthcombo");
    ui::plain_combo(lengthcombo);
    lbllength = label("lbllength", "Max Length : ", a, lengthcombo);
    ui::place_twips(lbllength, 720, 885, 1380, 255);
    ui::place_twips(lengthcombo, 2160, 840, 1095, 315);
    pagercombo = named(new QComboBox(a), "pagercombo");
    ui::plain_combo(pagercombo);
    lblpagerservice = label("lblpagerservice", "Pager Service :", a, pagercombo);
    ui::place_twips(lblpagerservice, 720, 1245, 1380, 255);
    ui::place_twips(pagercombo, 2160, 1200, 2655, 315);
    pagerphone = named(new QLineEdit(a), "pagerphone");
    ui::limit_typing(pagerphone, 80);
    lblpagerid = label("lblpagerid", "Pager ID :", a, pagerphone);
    ui::place_twips(lblpagerid, 720, 1605, 1380, 255);
    ui::place_twips(pagerphone, 2160, 1560, 2655, 315);
    SSCheck1 = named(new QCheckBox("&Only send email originator and subject", a), "SSCheck1");
    ui::place_twips(SSCheck1, 720, 1920, 3615, 255);

    // Made after both ticks and both number boxes, which it is handed as pointers. The window is
    // its parent and deletes it.
    pager_ticks = new PagerTicks(optn_numericpager, optn_alphapager, txt_pagerphonenumber,
                                 pagerphone, this);
    // The number is the ticked kind's box; the commit takes it from there.
    admindata->bind(txt_pagerphonenumber, "pagernumber");
    // A second box on the same column: whichever kind of pager the user has, both boxes stand for
    // the one stored number.
    admindata->bind(pagerphone, "pagernumber");
    admindata->bind(alertstring, "numberalert");
    admindata->bind(SSCheck1, "pagermsgbrief");
    set_pager_fields(false, false);
}

void admin::build_outputs(QWidget* page) {
    SSFrame1 = named(new QFrame(page), "SSFrame1");
    SSFrame1->setGeometry(0, 0, ui::twips_to_px(5175), ui::twips_to_px(4155));
    QWidget* f = SSFrame1;
    const char* rows[] = {"Paging", "Fax", "Telephone call", "E-mail"};
    // Tops of the four rows in twips. The lines drawn below fall between them: 960, for example,
    // lies between 360 and 1320.
    const double tops[] = {360, 1320, 2160, 3000};
    for (int i = 0; i < 4; ++i) {
        auto* l = named(new QLabel(rows[i], f), QString("lbloutput%1").arg(i).toLatin1().constData());
        ui::place_twips(l, 240, tops[i], 1000, 255);
    }
    for (double y : {960.0, 1920.0, 2760.0}) {
        auto* line = new QFrame(f);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        ui::place_twips(line, 120, y, 4935, 30);
    }
    // Creates one tick box at the given place; the columns start at 1320 for "receive" and 2880
    // for "send".
    auto tick = [&](QCheckBox*& t, const char* name, const char* caption, double left, double top) {
        t = named(new QCheckBox(caption, f), name);
        ui::place_twips(t, left, top, 1335, 255);
    };
    tick(pageroption, "pageroption", "receive", 1320, 360);
    tick(SSCheck2, "SSCheck2", "send", 2880, 360);
    tick(faxoption, "faxoption", "receive", 1320, 1320);
    tick(SSCheck3, "SSCheck3", "send", 2880, 1320);
    tick(SSCheck6, "SSCheck6", "receive", 1320, 2160);
    tick(SSCheck7, "SSCheck7", "send", 2880, 3000);
    admindata->bind(pageroption, "pagerenable");
    admindata->bind(SSCheck2, "pagersendenable");
    admindata->bind(faxoption, "faxenable");
    admindata->bind(SSCheck3, "faxsendenable");
    admindata->bind(SSCheck6, "callsendenable");
    admindata->bind(SSCheck7, "emailsendenable");
}

// The connection behind the shown row, so that extra lookups run on the same one. The recordset
// must have a database, as the pointer is followed without a test.
Database& admin::db() const {
    return *admindata->recordset().database();
}

// Asks the DataSource itself, so the answer cannot drift from the state of the row being added.
bool admin::pending_new_user() const {
    return admindata->adding();
}

void admin::Form_Load() {
    Trap trap("Admin Form Load");
    trap([&] { setWindowTitle("Notavo! Administrator Utility"); });
    // Placed from the main window, loaded unshown when the login box opens this window first.
    trap([&] { ui::place_at_offset(this, forms::get("setup"), 100, 300); });
    trap([&] { basCommon::app_db = Database::open(User::data_path); });
    trap([&] {
        admindata->DatabaseName = User::data_path;
        // Only the query is set up here, with a placeholder for the id. show_user() puts in the
        // real id and calls refresh().
        admindata->RecordSource = by_id;
        admindata->Parameters = {QString()};
    });
    // The service lists must be filled before a user is shown, because Updatefields() looks up
    // their entries by id.
    trap([&] { CreateEmailandPagerList(); });
    trap([&] { lengthcombo->addItems(page_lengths); });
    trap([&] {
        // A combo box makes its first entry current when items are added to an empty one; without
        // this the box would show 60 before any user is chosen.
        lengthcombo->setCurrentIndex(-1);
        if (tab_admin->currentIndex() != 0) tab_admin->setCurrentIndex(0);
    });
    // Started last, so that the handler finds the data source and the combo boxes set up.
    Timer1->start();
}

void admin::CreateEmailandPagerList() {
    Trap trap("CreateEmailandPagerList ");
    auto database = Database::open(User::data_path);
    // Entries keep their row's id, so a user's service and system are found by id.
    trap([&] {
        // Names are listed in capitals, with the id as the entry's data. Updatefields() fetches
        // the stored spelling again for an alphanumeric pager.
        for (const auto& service : store::pager_services(*database))
            pagercombo->addItem(service.description.toUpper(), service.id);
    });
    trap([&] {
        // Kept in a member as well as in the box; the entries are added in the vector's order.
        mail_systems_ = store::mail_systems(*database);
        for (const auto& system : mail_systems_)
            emailcombo->addItem(system.description, QVariant::fromValue(system.id));
    });
    // Adding entries made the first one current in each box; no user is shown yet, so both go back
    // to none.
    pagercombo->setCurrentIndex(-1);
    emailcombo->setCurrentIndex(-1);
}

bool admin::has_rights() {
    // Fails closed: a right that cannot be read is not there.
    try {
        Database& d = *Database::open(User::data_path);
        if (!User::cur_user_id.isEmpty()) {
            const QVariant flag = d.scalar("select supervisor from people where id = ?",
                                           {User::cur_user_id});
            // A missing row or a null flag is not a refusal yet: the test below still decides.
            if (flag.isValid() && flag.toLongLong() != 0) return true;
        }
        // While the file has no supervisor, anybody is let in, or nobody could create the first
        // one. The "qira" edition is the exception and insists on an existing supervisor.
        return store::supervisor_count(d) == 0 && User::edition != "qira";
    } catch (const std::exception& e) {
        auto info = error_info(e);
        log_error("Admin Form Load", info.number, info.text);
        return false;
    }
}

void admin::Timer1_Timer() {
    // The flag is set before the message boxes below can run an event loop, so a further timeout
    // during one of them returns at once.
    if (timer_done_) return;
    timer_done_ = true;
    Timer1->stop();
    if (!has_rights()) {
        ui::msg_box("Only a supervisor may use the Administrator Utility.", QMessageBox::Ok,
                    QMessageBox::Warning);
        // Closing can lead to the deletion of this window, so the function returns without
        // touching a member again.
        forms::close_form(this);
        return;
    }
    Trap trap("Admin Timer1 ");
    ui::WaitCursor wait;
    // Stays true while the list and the first user are loaded. It is lifted only when a row is
    // really on screen; with an empty list, or a first user that cannot be shown, it remains set.
    User::admin_save_suspended = true;
    trap([&] { AdminCreateList(); });
    if (userlist->count() > 0) {
        trap([&] { userlist->setFocus(); });
        trap([&] { select_entry(userlist->item(0)); });
        if (!shown_id_.isEmpty()) User::admin_save_suspended = false;
    } else {
        trap([&] {
            // With no users there is nothing to delete or edit, so the delete button, the list and
            // the editors' frames are turned off.
            Toolbar1->button(2)->setEnabled(false);
            set_frames_enabled(false);
            userlist->setEnabled(false);
        });
        if (User::first_install == 1)
            trap([&] {
                ui::msg_box("Click on the ADD button on the left-hand side of the toolbar to add "
                            "yourself as an administrator.");
            });
    }
}

void admin::AdminCreateList() {
    Trap trap("AdminCreateList ");
    std::vector<store::PersonName> rows;
    // The rows are read completely before the list is touched; fill_list() then works from this
    // copy.
    trap([&] { store::read_people_names(*Database::open(User::data_path), rows); });
    fill_list(rows);
}

// Appends to the list and does not empty it, so a caller that fills it again has to clear it
// first, as show_user() does.
void admin::fill_list(const std::vector<store::PersonName>& rows) {
    const int count = int(rows.size());
    // Counts rows, not entries: a row skipped below for its missing name is included. With exactly
    // one user the defaults menu item goes off, the buttons at 16 (new user defaults) and 18
    // (local e-mail list) are hidden, and deleting is disabled, which keeps the last user.
    if (count == 1) {
        viewsysdef->setEnabled(false);
        new_defaults_disabled_ = true;
    }
    Toolbar1->button(16)->setVisible(count != 1);
    Toolbar1->button(18)->setVisible(count != 1);
    Toolbar1->button(2)->setEnabled(count != 1);
    struct Entry {
        QString name, id;
    };
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (const store::PersonName& row : rows) {
        // A null name cannot be shown or sorted. The row is logged and left out, and the others
        // are still listed.
        if (!row.description) {
            log_error("AdminCreateList ", 94, "Invalid use of Null");
            continue;
        }
        // Put in capitals before sorting, so the order is that of the text the list shows.
        entries.push_back({row.description->toUpper(), row.id});
    }
    text::sort_by_name(entries, [](const Entry& e) { return e.name; });
    // Holds back repainting until the entries are in, instead of once per added entry.
    userlist->setUpdatesEnabled(false);
    for (const Entry& entry : entries) {
        auto* item = new QListWidgetItem(entry.name);
        // The id goes with the entry because names may repeat; userlist_Click() and entry_of()
        // rely on it, not on the text.
        item->setData(Qt::UserRole, entry.id);
        userlist->addItem(item);
    }
    userlist->setUpdatesEnabled(true);
}

// Searches from the top and returns null when no entry has the id; select_entry() accepts that
// null and does nothing.
QListWidgetItem* admin::entry_of(const QString& row_id) const {
    for (int i = 0; i < userlist->count(); ++i)
        if (userlist->item(i)->data(Qt::UserRole).toString() == row_id) return userlist->item(i);
    return nullptr;
}

void admin::select_entry(QListWidgetItem* item) {
    if (!item) return;
    // Making the current entry current again emits no signal, so the handler is called directly in
    // that case.
    if (userlist->currentItem() == item)
        userlist_Click();
    else
        userlist->setCurrentItem(item);
}

void admin::userlist_Click() {
    QListWidgetItem* item = userlist->currentItem();
    // During closing a change of selection must not load another user, as Form_Unload() is already
    // leaving the shown one.
    if (!item || closing_) return;
    // Copied out before leave_user(); the item pointer is not used after that call.
    const QString row_id = item->data(Qt::UserRole).toString();
    // A repeated click on the shown user changes nothing. It does go on when a new user is pending
    // or saving is suspended, since the editors may not hold that row then.
    if (row_id == shown_id_ && !admindata->adding() && !User::admin_save_suspended) return;
    // Must come before show_user(), which moves admindata to another row and with it the bound
    // editors.
    leave_user();
    show_user(row_id);
}

// Loads one row into the editors. When the row is gone and tell_missing is true, the list is read
// again and its first user shown instead; that inner call passes false, so the retry happens once
// at most.
void admin::show_user(const QString& row_id, bool tell_missing) {
    Trap trap("Admin List Click ");
    // Remembered for the failure path, which puts the flag back as it was; success always ends
    // with it false.
    const bool was = User::admin_save_suspended;
    User::admin_save_suspended = true;
    bool found = false;
    trap([&] {
        admindata->RecordSource = by_id;
        admindata->Parameters = {row_id};
        admindata->refresh();
        // The last step, so found stays false unless the query before it has gone through.
        found = admindata->has_row();
    });
    if (!found) {
        // With no id on record, a later click on any entry is taken as a new choice and not as a
        // repetition.
        shown_id_.clear();
        // Another workstation removed the row: the list is filled again from the file.
        if (tell_missing) {
            // Without the block, emptying the list and choosing a row would emit
            // currentItemChanged, and userlist_Click() would try to leave a user whose row no
            // longer exists.
            userlist->blockSignals(true);
            userlist->clear();
            userlist->blockSignals(false);
            AdminCreateList();
            if (userlist->count() > 0) {
                userlist->blockSignals(true);
                userlist->setCurrentRow(0);
                userlist->blockSignals(false);
                // Called directly because the selection above was made silently. If this fails
                // too, saving stays suspended, for the inner call found the flag already true.
                show_user(userlist->item(0)->data(Qt::UserRole).toString(), false);
                return;
            }
            set_frames_enabled(false);
        }
        User::admin_save_suspended = was;
        return;
    }
    shown_id_ = row_id;
    // Both marks concern the user shown before; the new row starts as unedited.
    pin_edited_ = false;
    pager_number_edited_ = false;
    Updatefields();
    // Lifted only after Updatefields(), so that the changes it makes to the boxes happen while
    // saving is suspended.
    User::admin_save_suspended = false;
}

// Fills what the bindings do not: the mail and pager service boxes, the page length and the pager
// ticks. It works on admindata's current row, so show_user() calls it only after finding one.
void admin::Updatefields() {
    Trap trap("Admin Updatefields ");
    QVariant email_id, pager_id, pagertype, msglength;
    bool pagerenable = false;
    // Read first and together. A column that is not read leaves its variable invalid, or false for
    // pagerenable, which counts below as no service and no pager.
    trap([&] {
        Recordset& rs = admindata->recordset();
        email_id = rs.field("emailserviceid");
        pager_id = rs.field("pagerserviceid");
        pagertype = rs.field("pagertype");
        msglength = rs.field("msglength");
        pagerenable = rs.field("pagerenable").toBool();
    });
    // Returns the first entry whose data equals the key as a number, so the integer types of the
    // two need not match. A null key or an unknown id gives -1.
    auto index_of = [](QComboBox* box, const QVariant& key) {
        if (!key.isValid()) return -1;
        for (int i = 0; i < box->count(); ++i)
            if (box->itemData(i).toLongLong() == key.toLongLong()) return i;
        return -1;
    };
    // Lists by id; an id with no entry shows none, never the previous user's. The same entry
    // again is left as it is: each change of a box's edit text lays the box out anew, and
    // showing one user after another mostly keeps the same services.
    const int pager_at = index_of(pagercombo, pager_id);
    trap([&] {
        if (pagercombo->currentIndex() != pager_at) pagercombo->setCurrentIndex(pager_at);
    });
    trap([&] {
        const int at = index_of(emailcombo, email_id);
        // Dropped before the choice is made, so that a user without a mail system does not keep
        // the previous user's.
        current_mail_system_.reset();
        // Choosing the same index again emits no signal, so the handler is called by hand to set
        // up the mail system for this user.
        if (emailcombo->currentIndex() == at && at >= 0)
            emailcombo_Click();
        else
            emailcombo->setCurrentIndex(at);
        // An editable box can hold typed text with no entry chosen, and setting -1 again would not
        // remove it.
        if (at < 0) emailcombo->setEditText(QString());
    });
    trap([&] {
        pager_ticks->show_number(admindata->recordset().text("pagernumber"));
    });
    // The pager service box shows its entry's text, or for an alphanumeric pager the stored
    // description.
    QString pager_text = pagercombo->itemText(pager_at);
    // A null type counts as 0. Type 2 is the alphanumeric pager, the one that needs a length and a
    // service.
    const int kind = pagertype.isValid() ? pagertype.toInt() : 0;
    // The page length is an alphanumeric pager's alone: any other user's box is empty, so
    // that the shown user is never given the previous user's length.
    if (!pagerenable || kind != 2) show_edit_text(lengthcombo, QString());
    // Paging switched off, or a type outside 0 to 2, is shown as no pager: type 2 with pagerenable
    // false ends here with kind 0, an empty length and no message.
    if (!pagerenable || kind < 0 || kind > 2) {
        pager_ticks->set_kind(0);
        show_edit_text(pagercombo, pager_text);
        return;
    }
    pager_ticks->set_kind(kind);
    if (kind == 2) {
        if (msglength.isValid() && !msglength.toString().isEmpty()) {
            show_edit_text(lengthcombo, msglength.toString());
        } else {
            ui::msg_box("You need to indicate a maximum message length for this user's "
                        "alphanumeric pager.");
            show_edit_text(lengthcombo, QString());
        }
        if (pager_at >= 0) {
            // The list has the name in capitals. If the entry reads "CITY PAGING" and the table
            // "City Paging", the box ends up showing the second.
            trap([&] {
                const QVariant stored = db().scalar("select description from pagerservice where ID = ?",
                                                     {pager_id});
                if (stored.isValid()) pager_text = stored.toString();
            });
        } else {
            ui::msg_box("You need to indicate a pager service for this user's alphanumeric "
                        "pager.");
        }
    }
    // Comes last because choosing the entry earlier put its capitals into the box; this replaces
    // them when the stored text differs.
    show_edit_text(pagercombo, pager_text);
}

// Disabling a frame disables what is in it. Enabling it again leaves widgets switched off on their
// own, such as txtivr and frame_internet, as they were. The Outputs page's SSFrame1 is not in this
// set.
void admin::set_frames_enabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{frame_personal, frame_lanemail,
                                                       Frame_alphapager, frame_numericpager})
        w->setEnabled(on);
}

// The positions come from the constructor's order of buttons and separators. Inserting a button
// there shifts these numbers and also the 2, 16 and 18 used in fill_list().
void admin::Toolbar1_ButtonClick(int position) {
    Trap trap("Admin_toolbar1_buttonclick ");
    switch (position) {
    case 1: trap([&] { add_user(); }); break;
    case 2: trap([&] { delete_user(); }); break;
    case 8: trap([&] { ui::show_modal(forms::form_at("frmadminvm", this, 500, 300)); }); break;
    case 10: trap([&] { ui::show_modal(forms::form_at("frmsysparams", this, 500, 300)); }); break;
    case 12: trap([&] { ui::show_modal(forms::form_at("frmattach", this, 500, 300)); }); break;
    case 14: trap([&] { ui::show_modal(forms::form_at("pagesrvc", this, 500, 300)); }); break;
    case 16: trap([&] { ui::show_modal(forms::form_at("frmsysdef", this, 500, 300)); }); break;
    case 18: trap([&] { ui::show_modal(forms::form_at("frmemaillist", this, 500, 300)); }); break;
    default: break;
    }
}

void admin::fileexit_Click() {
    // As the close box: the closing steps run.
    close();
}

void admin::helpcontents_Click() {
    Trap trap("setup_helpcontents_click ");
    trap([&] { help::show_contents(this, "user.hlp"); });
}

void admin::helpsearch_Click() {
    help::show_search(this, "User.hlp");
}

void admin::keyPressEvent(QKeyEvent* event) {
    // Esc would drop a pending user.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog::closeEvent() calls this on a visible dialog and refuses the close if the dialog stays
// visible, so closing_ must already be true when a real close gets here.
void admin::reject() {
    // The close box and "&Close" end the window through close(); Esc does nothing.
    if (closing_) QDialog::reject();
}

void admin::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        // Set before Form_Unload(), so a second close event arriving meanwhile does not run the
        // closing steps again, userlist_Click() ignores changes of selection, and reject() lets
        // the dialog go.
        closing_ = true;
        Form_Unload();
    }
    event->accept();
    QDialog::closeEvent(event);
}

void admin::Form_Unload() {
    Trap trap("Admin_unload ");
    // What was typed last into the shown user is kept; a pending new user is dropped.
    trap([&] { leave_user(); });
    trap([&] {
        // The login box may not be loaded, hence the test. If it is, it gets its ordinary cursor
        // back.
        if (auto* login = forms::if_loaded<titlebox>()) login->unsetCursor();
    });
    // A window closed before its timer has fired must not go on to check rights and fill the list.
    Timer1->stop();
}
