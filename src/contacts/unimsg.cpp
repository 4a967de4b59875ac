#include "contacts/unimsg.h"
#include "contacts/logsend.h"
#include "pictures/devicepictures.h"
#include "platform/clock.h"
#include "platform/closing.h"
#include "platform/events.h"
#include "platform/named.h"
#include "platform/nameorder.h"
#include "platform/textfold.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/booksuffix.h"
#include "startup/mainwindowface.h"
#include "store/convert.h"
#include "store/datasource.h"
#include "store/namelists.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString title = QStringLiteral("Notavo! VavOridiza");

// The letters take three fifths of the height, but at least 10 pixels: a height of 36 gives 21,
// and a height of 15 gives 9, which is raised to 10.
QPixmap banner(int width, int height) {
    QPixmap pm(width, height);
    pm.fill(QColor(0, 0, 128));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f("Sans Serif");
    f.setBold(true);
    f.setItalic(true);
    f.setPixelSize(std::max(10, height * 3 / 5));
    p.setFont(f);
    p.setPen(QColor(255, 255, 0));
    p.drawText(pm.rect().adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, "VavOridiza");
    return pm;
}

QLabel* picture(QWidget* parent, const char* name, const QPixmap& pm, const QString& tip) {
    auto* l = named(new QLabel(parent), name);
    l->setPixmap(pm);
    // The pixmap is stretched to the label's size, which the constructor sets afterwards with
    // place_twips.
    l->setScaledContents(true);
    l->setToolTip(tip);
    l->setAccessibleName(tip);
    // A picture that unticks its channel takes the focus.
    l->setFocusPolicy(Qt::ClickFocus);
    return l;
}

// An invalid value and text that is not a whole number both give 0, which resolve matches to no
// known pager type.
int number_of(const QVariant& v) {
    return v.isValid() ? store::text_of(v).toInt() : 0;
}

} // namespace

// Only creates, places and connects the widgets; the lists and the user's rights come later, in
// Form_Load. Positions inside a group box count from that box, not from the window.
unimsg::unimsg() {
    // Closing the window also deletes it, so the handlers call close_form as their last step and
    // touch no member after it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("VavOridiza");
    QFont bold = font();
    bold.setBold(true);

    Image1 = named(new QLabel(this), "Image1");
    ui::place_twips(Image1, 105, 45, 2850, 540);
    Image1->setPixmap(banner(Image1->width(), Image1->height()));

    Frame1 = named(new QGroupBox("Header", this), "Frame1");
    Frame1->setFont(bold);
    ui::place_twips(Frame1, 120, 600, 4215, 1215);
    combopeople = named(new QComboBox(Frame1), "combopeople");
    ui::plain_combo(combopeople);
    combopeople->setMaxVisibleItems(16);
    ui::place_twips(combopeople, 960, 360, 3135, 315);
    Label1 = named(new QLabel("TO:", Frame1), "Label1");
    ui::place_twips(Label1, 120, 360, 780, 255);
    Label1->setBuddy(combopeople);
    Combosubjects = named(new QComboBox(Frame1), "Combosubjects");
    ui::plain_combo(Combosubjects);
    ui::place_twips(Combosubjects, 960, 720, 3135, 315);
    Label2 = named(new QLabel("Subject:", Frame1), "Label2");
    ui::place_twips(Label2, 120, 720, 780, 255);
    Label2->setBuddy(Combosubjects);
    // Children inherit the bold font of their group box. Calling setBold(false) marks the weight
    // as set on purpose, so the inherited bold does not win over it.
    QFont plain = font();
    plain.setBold(false);
    for (QWidget* w : std::initializer_list<QWidget*>{combopeople, Combosubjects, Label1, Label2})
        w->setFont(plain);

    Frame2 = named(new QGroupBox("Message", this), "Frame2");
    Frame2->setFont(bold);
    ui::place_twips(Frame2, 120, 1920, 4215, 2535);
    txtmessage = named(new QPlainTextEdit(Frame2), "txtmessage");
    txtmessage->setFont(plain);
    // Tab moves on to the next control instead of putting a tab character into the message.
    txtmessage->setTabChangesFocus(true);
    ui::place_twips(txtmessage, 120, 240, 3975, 2175);

    SSFrame2 = named(new QGroupBox("Send via:", this), "SSFrame2");
    ui::place_twips(SSFrame2, 4440, 600, 3615, 3855);
    optionpager = named(new QCheckBox(SSFrame2), "optionpager");
    optionpager->setAccessibleName("Send to pager");
    ui::place_twips(optionpager, 120, 960, 255, 255);
    // The two pager pictures share one spot, and txtpagerinfo shares another with the label and
    // box for a typed number. show_view decides which of them are seen.
    picturealphapager =
        picture(SSFrame2, "picturealphapager", devicepictures::pager(), "Send a text page");
    ui::place_twips(picturealphapager, 360, 840, 840, 420);
    picturenumericpager = picture(SSFrame2, "picturenumericpager", devicepictures::telephone(),
                                  "Send a numeric page");
    ui::place_twips(picturenumericpager, 360, 885, 840, 420);
    txtpagerinfo = named(new QLabel(SSFrame2), "txtpagerinfo");
    txtpagerinfo->setWordWrap(true);
    ui::place_twips(txtpagerinfo, 1200, 840, 2175, 495);
    lblpager = named(new QLabel("Pager phone number:", SSFrame2), "lblpager");
    ui::place_twips(lblpager, 1200, 720, 1830, 195);
    txtnumeric = named(new QLineEdit(SSFrame2), "txtnumeric");
    ui::place_twips(txtnumeric, 1200, 960, 2175, 285);
    lblpager->setBuddy(txtnumeric);

    optionfax = named(new QCheckBox(SSFrame2), "optionfax");
    optionfax->setAccessibleName("Send to fax");
    ui::place_twips(optionfax, 120, 1920, 255, 255);
    picturefax = picture(SSFrame2, "picturefax", devicepictures::fax(), "Send to fax");
    ui::place_twips(picturefax, 465, 1800, 480, 480);
    Label3 = named(new QLabel("FAX #", SSFrame2), "Label3");
    ui::place_twips(Label3, 1200, 1680, 1200, 195);
    txtfaxnumber = named(new QLineEdit(SSFrame2), "txtfaxnumber");
    ui::place_twips(txtfaxnumber, 1200, 1920, 2175, 285);
    Label3->setBuddy(txtfaxnumber);

    optionemail = named(new QCheckBox(SSFrame2), "optionemail");
    optionemail->setAccessibleName("Send to email");
    ui::place_twips(optionemail, 120, 2880, 255, 255);
    Pictureemail = picture(SSFrame2, "Pictureemail", devicepictures::email(), "Send to email");
    ui::place_twips(Pictureemail, 480, 2760, 480, 480);
    Label4 = named(new QLabel("Email address", SSFrame2), "Label4");
    ui::place_twips(Label4, 1200, 2640, 1500, 195);
    txtemailaddress = named(new QLineEdit(SSFrame2), "txtemailaddress");
    ui::place_twips(txtemailaddress, 1200, 2880, 2175, 285);
    Label4->setBuddy(txtemailaddress);

    Command1 = named(new QPushButton("&Send", this), "Command1");
    ui::place_twips(Command1, 5640, 4560, 1095, 375);
    Command2 = named(new QPushButton("&Cancel", this), "Command2");
    ui::place_twips(Command2, 6960, 4560, 1095, 375);
    // Enter in a box sends nothing by itself.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    datunimsg = named(new DataSource(this), "datunimsg");

    ui::fix_size(this, ui::twips_to_px(8190), ui::twips_to_px(4995));
    // Needs every pager widget to exist already, so it comes after they are all built.
    show_view(PagerView::Unresolved);

    // The activated signal comes only from a choice by the user, so the setCurrentIndex(-1) in
    // Form_Load resolves nothing.
    connect(combopeople, &QComboBox::activated, this, [this] { combopeople_Click(); });
    events::on_lost_focus(combopeople, [this] { combopeople_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &unimsg::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &unimsg::Command2_Click);
    // The toggled signal comes on ticking and on unticking, and also when toggle changes the box
    // from a picture. The three handlers therefore run in all these cases.
    connect(optionpager, &QCheckBox::toggled, this, [this] { optionpager_Click(); });
    connect(optionfax, &QCheckBox::toggled, this, [this] { optionfax_Click(); });
    connect(optionemail, &QCheckBox::toggled, this, [this] { optionemail_Click(); });
    events::on_click(picturealphapager, [this] { picturealphapager_Click(); });
    events::on_click(picturenumericpager, [this] { picturenumericpager_Click(); });
    events::on_click(picturefax, [this] { picturefax_Click(); });
    events::on_click(Pictureemail, [this] { Pictureemail_Click(); });
}

void unimsg::Form_Load() {
    // No trap: a failure ends the loading, and a half-filled window is not kept.
    try {
        if (auto* main = MainWindowFace::if_loaded()) main->place_dialog(this, 400, 300);
        datunimsg->DatabaseName = User::data_path;

        // Both lists in one go: entries by name, then every user in stored order. Each line's
        // row is kept beside the list, by position (the box takes no typed lines).
        auto db = Database::open(User::data_path);
        const auto entries = store::book_entries(*db, User::cur_user_id);
        const auto users = store::user_names(*db);
        QStringList lines;
        lines.reserve(qsizetype(entries.size() + users.size()));
        picks_.clear();
        picks_.reserve(entries.size() + users.size());
        for (const auto& entry : entries) {
            lines << booksuffix::add(entry.name);
            picks_.push_back({QStringLiteral("book"), entry.id});
        }
        for (const auto& user : users) {
            lines << user.name;
            picks_.push_back({QStringLiteral("user"), user.id});
        }
        combopeople->clear();
        combopeople->addItems(lines);
        combopeople->setCurrentIndex(-1);
        combopeople->setEditText(QString());

        QStringList subjects;
        Recordset rs(User::data_path,
                     "select subject from peoplesubject where peopleid = ? order by rowid",
                     {User::cur_user_id});
        for (; !rs.at_end(); rs.move_next())
            subjects << rs.text("subject");
        QStringList sorted;
        sorted.reserve(subjects.size());
        for (qsizetype at : text::name_order(subjects))
            sorted << subjects[at];
        Combosubjects->addItems(sorted);
        Combosubjects->setCurrentIndex(-1);
        Combosubjects->setEditText(QString());

        optionpager->setEnabled(User::can_send_page);
        optionfax->setEnabled(User::can_send_fax);
        optionemail->setEnabled(User::can_send_email);
    } catch (...) {
        forms::unload(form_name());
        throw;
    }
}

// Unresolved shows both pictures; Numeric shows the telephone and its note; Alphanumeric shows the
// pager and its note; TypedNumber shows the telephone with the number box. The view is also kept
// in view_, because Command1_Click takes the pager number and type according to it.
void unimsg::show_view(PagerView view) {
    view_ = view;
    const bool unresolved = view == PagerView::Unresolved;
    picturealphapager->setVisible(unresolved || view == PagerView::Alphanumeric);
    picturenumericpager->setVisible(view != PagerView::Alphanumeric);
    txtpagerinfo->setVisible(view == PagerView::Numeric || view == PagerView::Alphanumeric);
    if (view == PagerView::Numeric)
        txtpagerinfo->setText("You may only send numeric pages to this person.");
    if (view == PagerView::Alphanumeric)
        txtpagerinfo->setText("You may send text pages to this person.");
    lblpager->setVisible(view == PagerView::TypedNumber);
    txtnumeric->setVisible(view == PagerView::TypedNumber);
}

// Looks the recipient up by id when a row was picked, otherwise by its text, and sets the pager
// fields, the address boxes and the view from the row found.
void unimsg::resolve(const QString& label, const Pick* pick) {
    Trap trap(label);
    const QString text = combopeople->currentText();
    // Nothing an earlier recipient left counts for this one.
    recipientPagerNumber.clear();
    recipientPagerService = 0;
    recipientMsgLength = 0;
    // Marked as resolved before the lookup, so a name that is not found counts as well and is not
    // searched for again until the text changes.
    resolved_text_ = text;
    resolved_ = true;
    trap([&] { txtfaxnumber->clear(); });
    trap([&] { txtemailaddress->clear(); });

    // A pick knows its own kind, so the suffix is looked at only for typed text.
    const bool entry = pick ? pick->kind == "book" : booksuffix::is_entry(text);
    // Stays empty until one of the four branches below opens a query, hence the test for it before
    // the row is used.
    std::optional<Recordset> row;
    trap([&] {
        if (entry) {
            if (pick) {
                // The row id tells apart two entries with the same name, which a search by text
                // could not do. The peopleid condition keeps the search inside the current user's
                // own book.
                row.emplace(User::data_path,
                            "select * from peoplelist where peopleid = ? and rowid = ?",
                            QVariantList{User::cur_user_id, pick->id.toLongLong()});
            } else {
                // The first entry of the book with the name, without regard to case.
                row.emplace(User::data_path,
                            "select * from peoplelist where peopleid = ? order by rowid",
                            QVariantList{User::cur_user_id});
                const QString name = booksuffix::name_of(text);
                // The loop stops on the matching row or at the end, and has_current_row below
                // tells the two apart. In text::same the prefix means the namespace, despite the
                // local variable text, because a name before :: is looked up only among namespaces
                // and types.
                while (!row->at_end() && !text::same(row->text("listname"), name))
                    row->move_next();
            }
        } else if (pick) {
            row.emplace(User::data_path, "select * from people where id = ?",
                        QVariantList{pick->id});
        } else {
            row.emplace(User::data_path, "select * from people order by rowid");
            while (!row->at_end() && !text::same(row->text("description"), text))
                row->move_next();
        }
    });
    // An unknown name is still a valid recipient: the address boxes stay empty for the user to
    // fill in, and a page takes a typed number.
    if (!row || !row->has_current_row()) {
        show_view(PagerView::TypedNumber);
        return;
    }
    // The two tables name their fax and mail columns differently, while the pager columns read
    // below have the same names in both.
    trap([&] { txtfaxnumber->setText(row->text(entry ? "faxnumber" : "fax")); });
    trap([&] { txtemailaddress->setText(row->text(entry ? "emailaddress" : "pop3address")); });
    // TypedNumber stands unless the stored pager is complete. Type 1 with a number gives Numeric;
    // type 2 with a number and a service gives Alphanumeric; type 2 with a number but a null
    // service stays TypedNumber, and recipientPagerNumber stays empty.
    PagerView view = PagerView::TypedNumber;
    trap([&] {
        const int type = number_of(row->field("pagertype"));
        const QString number = row->text("pagernumber");
        // A pager that cannot be reached as stored takes a typed number.
        if (type == 1 && !number.isEmpty()) {
            recipientPagerNumber = number;
            view = PagerView::Numeric;
        } else if (type == 2 && !number.isEmpty() && !row->is_null("pagerserviceid")) {
            recipientPagerNumber = number;
            recipientPagerService = number_of(row->field("pagerserviceid"));
            recipientMsgLength = number_of(row->field("msglength"));
            view = PagerView::Alphanumeric;
        }
    });
    show_view(view);
}

void unimsg::combopeople_Click() {
    const int index = combopeople->currentIndex();
    if (index < 0) {
        resolve("frmfax_combopeople_click ", nullptr);
        return;
    }
    if (std::size_t(index) >= picks_.size()) {
        resolve("frmfax_combopeople_click ", nullptr);
        return;
    }
    const Pick pick = picks_[std::size_t(index)];
    resolve("frmfax_combopeople_click ", &pick);
}

// Resolves typed text. Text that already carries the entry suffix goes straight to resolve; any
// other is compared with the users first and with the current user's book only if no user matches.
void unimsg::combopeople_LostFocus() {
    const QString text = combopeople->currentText();
    // Resolved already, by a pick or an earlier leave: that row stands.
    if (resolved_ && text == resolved_text_) return;
    const QString label = QStringLiteral("frmfax_combopeople_lostfocus ");
    Trap trap(label);
    if (booksuffix::is_entry(text)) {
        resolve(label, nullptr);
        return;
    }
    // A user's name wins over an entry's.
    bool user = false, book = false;
    trap([&] {
        Recordset rs(User::data_path, "select description from people");
        for (; !rs.at_end() && !user; rs.move_next())
            user = text::same(rs.text("description"), text);
    });
    if (!user) {
        trap([&] {
            Recordset rs(User::data_path, "select listname from peoplelist where peopleid = ?",
                         {User::cur_user_id});
            for (; !rs.at_end() && !book; rs.move_next())
                book = text::same(rs.text("listname"), text);
        });
    }
    // With the suffix added, resolve searches the book rather than the users. It also remembers
    // the text in this form, so the next time the box is left nothing is searched.
    if (book) combopeople->setEditText(booksuffix::add(text));
    resolve(label, nullptr);
}

// Takes the entry suffix off again, so that the queued message carries the plain name.
QString unimsg::recipient_name() const {
    const QString text = combopeople->currentText();
    return booksuffix::is_entry(text) ? booksuffix::name_of(text) : text;
}

// Checks the message, the recipient, the channels and then the data of each ticked channel, and
// stops at the first thing lacking. After a refusal or an error the window stays open with its
// input, so the user can correct it and send again.
void unimsg::Command1_Click() {
    // A recipient typed and not yet resolved is resolved before anything is checked.
    if (!resolved_ || combopeople->currentText() != resolved_text_) combopeople_LostFocus();
    auto refuse = [this](const QString& text, QWidget* focus, QMessageBox::Icon icon,
                         const QString& box_title) {
        // The focus is set after the box has closed, since the box holds the focus while it is
        // open.
        ui::msg_box(text, QMessageBox::Ok, icon, box_title);
        if (focus) focus->setFocus();
    };
    if (txtmessage->toPlainText().isEmpty()) {
        refuse("You must enter the message text.", txtmessage, QMessageBox::NoIcon,
               ui::default_title);
        return;
    }
    if (combopeople->currentText().isEmpty()) {
        refuse("You must indicate a message recipient", combopeople, QMessageBox::NoIcon,
               ui::default_title);
        return;
    }
    const bool page = optionpager->isChecked(), fax = optionfax->isChecked(),
               email = optionemail->isChecked();
    if (!page && !fax && !email) {
        // Stays null when the user has no right to any channel; refuse then leaves the focus
        // alone.
        QWidget* first = nullptr;
        for (QCheckBox* tick : {optionpager, optionfax, optionemail})
            if (!first && tick->isEnabled()) first = tick;
        refuse("You must choose pager, fax or email.", first, QMessageBox::Warning, title);
        return;
    }
    // In the other views txtnumeric is hidden and the stored number is used, so the two checks on
    // the typed number apply only here.
    const bool typed = view_ == PagerView::TypedNumber;
    if (typed && page && txtnumeric->text().isEmpty()) {
        refuse("You must enter a numeric pager phone number.", txtnumeric, QMessageBox::Warning,
               title);
        return;
    }
    if (typed && page && !basCommon::is_numeric(txtnumeric->text())) {
        refuse("You may only send a numeric message to this pager.", txtnumeric,
               QMessageBox::Warning, title);
        return;
    }
    if (fax && txtfaxnumber->text().isEmpty()) {
        refuse("You must enter a fax machine phone number.", txtfaxnumber, QMessageBox::Warning,
               title);
        return;
    }
    if (email && txtemailaddress->text().isEmpty()) {
        refuse("You must enter an email address.", txtemailaddress, QMessageBox::Warning, title);
        return;
    }

    // The rows of one Send are queued together or not at all.
    try {
        const logsend::Message m{User::cur_user_name, recipient_name(),
                                 Combosubjects->currentText(), txtmessage->toPlainText(),
                                 User::cur_user_id};
        std::vector<logsend::Row> rows;
        if (page) {
            logsend::Page p;
            if (view_ == PagerView::Alphanumeric) {
                p.pagertype = 2;
                p.service = recipientPagerService;
                p.number = recipientPagerNumber;
            } else {
                // Only an alphanumeric page sets a type and a service; here both keep the defaults
                // of logsend::Page.
                p.number = typed ? txtnumeric->text() : recipientPagerNumber;
            }
            // This is 0 for a numeric or typed page, because resolve clears it first and sets it
            // only for an alphanumeric pager.
            p.msglength = recipientMsgLength;
            rows.push_back(logsend::composer_page(m, p, appclock::now()));
        }
        if (fax) rows.push_back(logsend::composer_fax(m, txtfaxnumber->text(), appclock::now()));
        if (email) {
            // The mail service is that of the sender, read from the current user's own row, not
            // from the recipient's.
            const QVariant service =
                Database::open(User::data_path)
                    ->scalar("select emailserviceid from people where id = ?", {User::cur_user_id});
            senderEmailService = number_of(service);
            rows.push_back(logsend::composer_email(m, txtemailaddress->text(), senderEmailService,
                                                   appclock::now()));
        }
        // Comes after all rows are built, so an error while building one of them leaves nothing
        // queued.
        logsend::append(*Database::open(User::data_path), rows);
    } catch (const std::exception& e) {
        const ErrorInfo info = error_info(e);
        log_error("unimsg_command1_click ", info.number, info.text);
        ui::msg_box("Error sending message.  Error #" + QString::number(info.number),
                    QMessageBox::Ok, QMessageBox::Warning, title);
        return;
    }
    ui::msg_box("Your message has been sent!", QMessageBox::Ok, QMessageBox::NoIcon, title);
    forms::close_form(this);
}

void unimsg::Command2_Click() {
    forms::close_form(this);
}

// Asks whether the number box would show within the window, so the focus moves there only in the
// typed-number view.
void unimsg::optionpager_Click() {
    if (txtnumeric->isVisibleTo(this)) txtnumeric->setFocus();
}

void unimsg::optionfax_Click() {
    txtfaxnumber->setFocus();
}

void unimsg::optionemail_Click() {
    txtemailaddress->setFocus();
}

// Ticking leaves the focus in the channel's box. Unticking gives it to the picture, and must do so
// after setChecked, because setChecked runs the channel's handler, which moves the focus to the
// box.
void unimsg::toggle(QCheckBox* tick, QWidget* take_focus) {
    // A channel the user may not use cannot be ticked through its picture either.
    if (!tick->isEnabled()) return;
    if (!tick->isChecked()) {
        tick->setChecked(true);
    } else {
        tick->setChecked(false);
        if (take_focus) take_focus->setFocus();
    }
}

void unimsg::picturealphapager_Click() {
    toggle(optionpager, picturealphapager);
}

void unimsg::picturenumericpager_Click() {
    // No picture takes the focus back here, so in the typed-number view it stays in txtnumeric
    // after unticking too.
    toggle(optionpager, nullptr);
}

void unimsg::picturefax_Click() {
    toggle(optionfax, picturefax);
}

void unimsg::Pictureemail_Click() {
    toggle(optionemail, Pictureemail);
}
