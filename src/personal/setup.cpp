/*
 * Builds the main window in code, with menus, toolbar, four tabs and a status line, then loads,
 * lays out and stores its state. The constructor creates the controls first and connects signals
 * last. Form_Load restores the window's place; each later show, resize or tab change runs
 * ArrangeTab, which hands the current tab to one arrange function. Those work in twips against a
 * reference size of the tab control, so the control must have its new size first. Closing passes
 * through Form_Unload, which may refuse, and otherwise stores the schedule state, the address-book
 * entry and the window's place.
 */
#include "personal/setup.h"
#include "pictures/setuppictures.h"
#include "platform/clock.h"
#include "platform/dayplanner.h"
#include "platform/named.h"
#include "platform/profile.h"
#include "platform/program.h"
#include "platform/toolbar.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/convert.h"
#include "store/datasource.h"
#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using ui::px_to_twips;
using ui::twips_to_px;

namespace {

// Section holding the keys Height, Width, Left and Top, all in twips; Form_Load reads them and
// Form_Unload writes them.
const QString size_info = QStringLiteral("Size Info");
const QString ini_read = QStringLiteral("notavo.INI");
const QString ini_write = QStringLiteral("notavo.ini");

// The tab control's size at which every control takes its reference place and size.
constexpr float RefTabWidth = 8415.0f;
constexpr float RefTabHeight = 4575.0f;
// The fixed place a window parked at a top edge of 45000 is put back to.
constexpr int ParkedTop = 45000;

// Places and sizes in twips scaled by the tab control's current size.
struct Scale {
    // The tab control's size in twips at the moment scale_of was called. It does not follow later
    // resizes, so each arrange function takes a fresh one.
    float w;
    float h;
    // Scales horizontal measures by width and vertical ones by height, independently. With a tab
    // control 16830 twips wide, twice the reference, x(120) gives 240.
    float x(float r) const { return r * w / RefTabWidth; }
    float y(float r) const { return r * h / RefTabHeight; }
};

// Widgets report pixels while the design numbers are twips, so the size is converted before any
// ratio is taken.
Scale scale_of(const QWidget* tab_control) {
    return {static_cast<float>(px_to_twips(tab_control->width())),
            static_cast<float>(px_to_twips(tab_control->height()))};
}

// Takes twips and sets pixels. Width and height stop at zero, because a very small window can make
// a computed size negative; left and top may be negative.
void place(QWidget* c, float left, float top, float width, float height) {
    c->setGeometry(twips_to_px(left), twips_to_px(top), std::max(0, twips_to_px(width)),
                   std::max(0, twips_to_px(height)));
}

// Moves without touching the size, for labels and buttons whose size comes from their text or was
// set when they were built.
void move_to(QWidget* c, float left, float top) {
    c->move(twips_to_px(left), twips_to_px(top));
}

// Negative sizes become zero here too; Form_Resize relies on it when the window is lower than the
// 1725 twips it subtracts.
void size_to(QWidget* c, float width, float height) {
    c->resize(std::max(0, twips_to_px(width)), std::max(0, twips_to_px(height)));
}

// A label that sizes itself to its text, also when its text is set while its frame shows.
class FitToText : public QObject {
  public:
    // The label is the parent of this object and so deletes it. The filter sits on the label's
    // parent because Qt posts LayoutRequest there when a child's size hint changes and no layout
    // manages it. The parent is looked up once, so a label moved to another parent later would no
    // longer be followed.
    explicit FitToText(QLabel* label) : QObject(label), label_(label) {
        label->adjustSize();
        if (QWidget* parent = label->parentWidget()) parent->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // The request does not tell which child caused it, so each label with such a filter refits
        // itself; refitting an unchanged label has no effect.
        if (e->type() == QEvent::LayoutRequest) label_->adjustSize();
        // False lets the parent handle the event as well.
        return false;
    }

  private:
    QLabel* label_;
};

// Returns the label so that the call can be nested inside named(). The new object needs no pointer
// kept, since the label owns it.
QLabel* fitted(QLabel* label) {
    new FitToText(label);
    return label;
}

// The control must exist before its caption, because the buddy link needs a pointer to it; the
// builders therefore create fields first and captions second.
QLabel* caption_for(QWidget* control, QLabel* label) {
    label->setBuddy(control);
    return fitted(label);
}

// The tabs are designed in twips for an 8-point font; captions that still overflow the room
// the design gives them in this font are set a little smaller, alike for controls that stand
// together. Room in pixels; a label is fitted to its text again.
void fit_captions(std::initializer_list<std::pair<QWidget*, int>> controls) {
    // Steps down by half a point until every control fits: from 8 points it tries 8, 7.5, 7, 6.5
    // and 6. If none fits, the last size tried stays. The list must not be empty, since the first
    // control supplies the starting font, and that font must be sized in points: for one sized in
    // pixels pointSizeF() is -1 and the loop does not run.
    QFont f = controls.begin()->first->font();
    for (qreal points = f.pointSizeF(); points >= 6.0; points -= 0.5) {
        f.setPointSizeF(points);
        bool fit = true;
        // Does not stop at the first control that is too wide: the font has to reach all of them
        // so that they stay alike.
        for (const auto& [c, room] : controls) {
            c->setFont(f);
            if (auto* label = qobject_cast<QLabel*>(c)) label->adjustSize();
            fit = fit && c->sizeHint().width() <= room;
        }
        if (fit) return;
    }
}

// Sets the size once, at building; the arrange functions only move these controls. Returning the
// control with its own type lets the result go straight into a typed member.
template <class B> B* fixed_size(B* control, float width, float height) {
    size_to(control, width, height);
    return control;
}

} // namespace

// The order matters: the menus and toolbar must exist before set_schedule_on, the tab pages before
// the tab builders, and the controls before the connect functions.
setup::setup() {
    setWindowIcon(pictures::window_icon());
    // The window may be made smaller than its contents; the tab layout has no minimum.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // Keeps the main window's built-in context menu, which offers to hide toolbars, from opening.
    setContextMenuPolicy(Qt::PreventContextMenu);

    build_menus();
    build_toolbar();

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Has no layout of its own: Form_Resize sizes and centres the tab control inside it by hand.
    // The stretch of 1 gives it all the height the status bar leaves.
    tab_area_ = new QWidget(central);
    column->addWidget(tab_area_, 1);
    build_status_bar(central);
    column->addWidget(Picture2);
    setCentralWidget(central);

    usertab = named(new TabControl(tab_area_), "usertab");
    // Has to be set before the tab builders run, because their controls inherit it and
    // fit_captions measures with it.
    QFont design_font = usertab->font();
    design_font.setPointSize(8);
    usertab->setFont(design_font);
    Picture2->setFont(design_font);
    usertab->setIconSize(QSize(32, 32));
    // The order fixes the tab numbers 0 to 3 that tab_controls_, ArrangeTab and the view_tab calls
    // use; moving a caption means changing all of them.
    const char* captions[] = {"Filter", "Schedule", "Communications", "Address Book"};
    // The pages stay empty. The real controls are children of the tab control itself, so changing
    // the page hides none of them and show_tab_controls has to.
    for (int i = 0; i < 4; ++i)
        usertab->addTab(new QWidget, pictures::tab_picture(i), captions[i]);
    build_filter_tab();
    build_schedule_tab();
    build_communications_tab();
    build_address_book_tab();
    // Without this first call the controls of all four tabs would appear on top of each other when
    // the window opens.
    show_tab_controls(usertab->currentIndex());
    connect(usertab, &TabControl::Click, this, [this](int previous) {
        // An address-book box typed into and not left yet keeps what was typed.
        if (previous == 3) store_entry("setup_usertab_click ");
        // The new tab's controls are made visible before usertab_Click lays them out; previous is
        // the index of the tab being left.
        show_tab_controls(usertab->currentIndex());
        usertab_Click(previous);
    });

    tmrmain = named(new QTimer(this), "tmrmain");
    // Neither timer is single-shot, so once started it fires again until stopped. The 1 ms
    // interval puts the handler's work just after the event in progress; arrange_address_book
    // starts tmraddressbook this way.
    tmrmain->setInterval(1);
    connect(tmrmain, &QTimer::timeout, this, &setup::tmrmain_Timer);
    tmraddressbook = named(new QTimer(this), "tmraddressbook");
    tmraddressbook->setInterval(1);
    connect(tmraddressbook, &QTimer::timeout, this, &setup::tmraddressbook_Timer);
    datuser = named(new DataSource(this), "datuser");
    datvoice = named(new DataSource(this), "datvoice");

    // Gives the flag, the tool button and the menu text a common starting state before any command
    // is connected.
    set_schedule_on(true);
    connect_commands();
    connect_filters();
    connect_schedule();
    connect_address_book();
}

setup::~setup() = default;

void setup::build_menus() {
    // An action created without a shortcut gets an empty key sequence, which binds no key.
    auto action = [this](QMenu* menu, const char* name, const char* caption,
                         QKeySequence shortcut = {}) {
        QAction* a = named(menu->addAction(QString::fromUtf8(caption)), name);
        a->setShortcut(shortcut);
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        return named(menu->addSeparator(), name);
    };

    menufile = named(menuBar()->addMenu("&File"), "menufile");
    // Qt's text fields claim Ctrl+X for Cut and Ctrl+A for Select All while they have the focus,
    // so these menu shortcuts for Exit and About act only when the focus is elsewhere.
    menufileexit = action(menufile, "menufileexit", "E&xit", QKeySequence("Ctrl+X"));
    connect(menufileexit, &QAction::triggered, this, &setup::menufileexit_Click);

    commmenu = named(menuBar()->addMenu("&Action"), "commmenu");
    commsendunimsg = action(commmenu, "commsendunimsg", "Send a &Vavoridiza");
    menufileschedule =
        action(commmenu, "menufileschedule", "&Turn Schedule OFF", QKeySequence("Ctrl+T"));

    menuview = named(menuBar()->addMenu("&View"), "menuview");
    menuviewfilter = action(menuview, "menuviewfilter", "Filte&r");
    menuviewschedule = action(menuview, "menuviewschedule", "Sch&edule");
    menuviewcommsetup = action(menuview, "menuviewcommsetup", "Comm&unications Setup");
    menuviewdir = action(menuview, "menuviewdir", "&Address Book");
    viewbar = separator(menuview, "viewbar");
    viewadmin = action(menuview, "viewadmin", "&Administrator Utility");
    viewpasswords = action(menuview, "viewpasswords", "&Passwords");
    viewwizard = action(menuview, "viewwizard", "&Personal Setup Wizard");
    viewvoicemail = action(menuview, "viewvoicemail", "&Voice Mail Setup");
    viewemail = action(menuview, "viewemail", "&Email download schedule");
    connect(menuviewfilter, &QAction::triggered, this, &setup::menuviewfilter_Click);
    connect(menuviewschedule, &QAction::triggered, this, &setup::menuviewschedule_Click);
    connect(menuviewcommsetup, &QAction::triggered, this, &setup::menuviewcommsetup_Click);
    connect(menuviewdir, &QAction::triggered, this, &setup::menuviewdir_Click);

    menuhelp = named(menuBar()->addMenu("&Help"), "menuhelp");
    menuhelpcontents = action(menuhelp, "menuhelpcontents", "&Contents");
    menuhelpsearch = action(menuhelp, "menuhelpsearch", "&Search for Help on..");
    menuhelptech = action(menuhelp, "menuhelptech", "&Obtaining Technical Support");
    menuhelpseperator = separator(menuhelp, "menuhelpseperator");
    menuhelpabout = action(menuhelp, "menuhelpabout", "&About Notavo!", QKeySequence("Ctrl+A"));
}

void setup::build_toolbar() {
    Toolbar1 = named(new Toolbar(this), "Toolbar1");
    Toolbar1->setIconSize(QSize(24, 24));
    addToolBar(Toolbar1);
    struct Button {
        const char* tooltip;
        int picture;
    };
    // The second number selects the picture in imglstuser. Number 2 is absent because it is the
    // OFF picture that set_schedule_on swaps with 1 on the first button.
    const Button buttons[] = {
        {"Schedule is ON", 1},        {"Notavo! VavOridiza", 9},       {"Passwords", 5},
        {"Personal Setup Wizard", 6}, {"Record Voice Mail Prompt", 7}, {"Administrator Utility", 4},
        {"On-Line Help", 3},          {"Email Download Schedule", 8}};
    // A separator goes before each button but the first, and the names count those places too: the
    // buttons are button1, button3 and so on to button15. Inserting a button shifts the names
    // after it.
    for (int i = 0; i < 8; ++i) {
        if (i > 0) Toolbar1->add_separator();
        Toolbar1->add_button(buttons[i].tooltip, pictures::imglstuser(buttons[i].picture),
                             QString("button%1").arg(2 * i + 1));
    }
}

// Draws a sunken box from four thin frames, dark at the top and left and white at the bottom and
// right, with the message label inside. Only the heights and the left edge are final here;
// Form_Resize sets everything that depends on the window's width.
void setup::build_status_bar(QWidget* parent) {
    Picture2 = named(new QWidget(parent), "Picture2");
    Picture2->setFixedHeight(twips_to_px(360));
    // The bar only displays: mouse events pass through it and it takes no focus.
    Picture2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture2->setFocusPolicy(Qt::NoFocus);

    auto line = [this](const char* name, const QColor& colour) {
        auto* l = named(new QFrame(Picture2), name);
        // A child widget does not paint its palette's window colour unless this is on, and the
        // line would be invisible.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, colour);
        l->setPalette(p);
        return l;
    };
    const QColor dark(128, 128, 128);
    MsgBoxLine[0] = line("MsgBoxLine(0)", dark);
    MsgBoxLine[1] = line("MsgBoxLine(1)", Qt::white);
    MsgBoxSide[0] = line("MsgBoxSide(0)", dark);
    MsgBoxSide[1] = line("MsgBoxSide(1)", Qt::white);
    // Keeps the lines at least one pixel thick if the conversion rounds 15 twips to zero.
    const int one = std::max(1, twips_to_px(15));
    // At 15 twips to the pixel the box runs from row 3 to row 20: the sides are 20 - 3 + 1 = 18
    // pixels high and cover both lines, and the label gets the 16 rows between them.
    const int top = twips_to_px(45), bottom = twips_to_px(300), left = twips_to_px(60);
    MsgBoxLine[0]->setGeometry(left, top, 1, one);
    MsgBoxLine[1]->setGeometry(left, bottom, 1, one);
    MsgBoxSide[0]->setGeometry(left, top, one, bottom - top + one);
    // Starts on top of the left side; Form_Resize moves it to the right edge.
    MsgBoxSide[1]->setGeometry(left, top, one, bottom - top + one);

    MsgCountLbl = named(new QLabel(Picture2), "MsgCountLbl");
    MsgCountLbl->setGeometry(twips_to_px(120), top + one, 1, bottom - top - one);
    MsgCountLbl->setTextFormat(Qt::PlainText);
}

void setup::build_filter_tab() {
    SSFrame1 = named(new QGroupBox("Originator Criteria", usertab), "SSFrame1");
    originatorlist = named(new QListWidget(SSFrame1), "originatorlist");
    // Built after the list it captions, which it needs as its buddy.
    Label4 = named(
        caption_for(originatorlist, new QLabel("Name or email address of originator", SSFrame1)),
        "Label4");
    addoriginator = named(fixed_size(new QPushButton("&Add", SSFrame1), 855, 375), "addoriginator");
    deloriginator =
        named(fixed_size(new QPushButton("&Delete", SSFrame1), 855, 375), "deloriginator");

    SSFrame2 = named(new QGroupBox("Subject Criteria", usertab), "SSFrame2");
    origlabel = named(new QLabel(SSFrame2), "origlabel");
    origlabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    origlabel->setAlignment(Qt::AlignCenter);
    // Without this QLabel guesses the format, and text with angle brackets could be taken for
    // HTML.
    origlabel->setTextFormat(Qt::PlainText);
    // The two radio buttons exclude each other because they share SSFrame2 as parent; moving one
    // to another parent would break the pair.
    allemailbox = named(
        fixed_size(new QRadioButton("All emails from this originator are important", SSFrame2),
                   3495, 375),
        "allemailbox");
    somemailbox = named(
        fixed_size(new QRadioButton("Only emails with these subjects are important :", SSFrame2),
                   3495, 375),
        "somemailbox");
    // The room is each button's own width, so this must follow fixed_size. Both go in one call to
    // end with the same font size.
    fit_captions({{allemailbox, allemailbox->width()}, {somemailbox, somemailbox->width()}});
    subjectlist = named(new QListWidget(SSFrame2), "subjectlist");
    addsubjects = named(fixed_size(new QPushButton("&Add", SSFrame2), 855, 375), "addsubjects");
    delsubjects = named(fixed_size(new QPushButton("&Delete", SSFrame2), 855, 375), "delsubjects");
    subjectlist->setAccessibleName("Subjects");

    // Hiding a frame hides what is in it, so only direct children of the tab control are listed.
    // One left out of its tab's list would show on every tab.
    tab_controls_[0] = {SSFrame1, SSFrame2};
}

void setup::build_schedule_tab() {
    monthview = named(new QCalendarWidget(usertab), "monthview");
    monthview->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    monthview->setGridVisible(true);
    // The calendar would start at the machine's date; the day view follows the program's clock.
    monthview->setSelectedDate(appclock::today());
    dayview = named(new DayPlanner(usertab), "dayview");
    // Carries only a picture, so the tooltip and the accessible name are its only text.
    SSCommand2 = named(new QPushButton(usertab), "SSCommand2");
    SSCommand2->setIcon(pictures::interval_schedules());
    SSCommand2->setIconSize(QSize(32, 32));
    SSCommand2->setAccessibleName("Interval schedules");
    SSCommand2->setToolTip("Interval schedules");

    // This tab has no frame around its controls, so each one is listed.
    tab_controls_[1] = {monthview, dayview, SSCommand2};
}

void setup::build_communications_tab() {
    SSFrame3 = named(new QGroupBox("Call subject list", usertab), "SSFrame3");
    // Both headers are hidden; Label18 and Label17 stand above the grid as its headings and have
    // to be moved along with it.
    Grid1 = named(new QTableWidget(20, 3, SSFrame3), "Grid1");
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    // The column headings keep their sizes.
    Label18 = named(fixed_size(new QLabel("Subject", SSFrame3), 735, 255), "Label18");
    Label17 = named(fixed_size(new QLabel("ID", SSFrame3), 255, 255), "Label17");
    Label18->setBuddy(Grid1);
    Label17->setBuddy(Grid1);
    SSCommand4 = named(fixed_size(new QPushButton("&Add", SSFrame3), 855, 375), "SSCommand4");
    SSCommand5 = named(fixed_size(new QPushButton("&Delete", SSFrame3), 855, 375), "SSCommand5");

    SSFrame5 = named(new QGroupBox("Notavo! Access Info", usertab), "SSFrame5");
    Image1 = named(fixed_size(new QLabel(SSFrame5), 480, 480), "Image1");
    Image1->setPixmap(pictures::telephone());
    // Stretches the picture to the label's 480 by 480 twips, whatever its own size.
    Image1->setScaledContents(true);
    Image1->setAccessibleName("Telephone access");
    // The value label comes before its caption, as buddy, and is made to fit its text afterwards.
    // show_access_info fills lblextension.
    Label19 = named(new QLabel(SSFrame5), "Label19");
    Label7 = named(caption_for(Label19, new QLabel("Phone Number :", SSFrame5)), "Label7");
    fitted(Label19);
    lblextension = named(new QLabel(SSFrame5), "lblextension");
    Label6 = named(caption_for(lblextension, new QLabel("User ID:", SSFrame5)), "Label6");
    fitted(lblextension);
    for (QLabel* l : {Label19, lblextension}) {
        l->setTextFormat(Qt::PlainText);
        // Lets the user select and copy the phone number and the ID with mouse or keyboard.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

    SSFrame6 = named(new QGroupBox("Text-To-Speech", usertab), "SSFrame6");
    SSCommand6 =
        named(fixed_size(new QPushButton("Edit Text-To-Speech Settings", SSFrame6), 2415, 855),
              "SSCommand6");

    fit_captions({{SSCommand6, SSCommand6->width()}});

    tab_controls_[2] = {SSFrame3, SSFrame5, SSFrame6};
}

void setup::build_address_book_tab() {
    SSFrame7 = named(new QGroupBox(usertab), "SSFrame7");
    List1 = named(new QListWidget(SSFrame7), "List1");
    // Kept in name order by its fill and adds (Qt's own sorting compares code points).
    List1->setSortingEnabled(false);
    List1->setAccessibleName("Address book entries");
    SSCommand1 = named(fixed_size(new QPushButton("&Add", SSFrame7), 855, 375), "SSCommand1");
    SSCommand3 = named(fixed_size(new QPushButton("&Delete", SSFrame7), 855, 375), "SSCommand3");

    SSFrame8 = named(new QGroupBox(usertab), "SSFrame8");
    auto line_edit = [this](const char* name) { return named(new QLineEdit(SSFrame8), name); };
    // Tab moves on to the next field instead of inserting a tab character, as in the one-line
    // fields.
    auto text_box = [this](const char* name) {
        auto* box = named(new QPlainTextEdit(SSFrame8), name);
        box->setTabChangesFocus(true);
        return box;
    };
    auto combo = [this](const char* name, bool editable) {
        auto* box = named(new QComboBox(SSFrame8), name);
        if (editable) ui::plain_combo(box);
        return box;
    };
    auto label = [this](const char* name, const char* caption, QWidget* field) {
        return named(caption_for(field, new QLabel(caption, SSFrame8)), name);
    };
    // Qt's default Tab-key order is the order of creation, so the fields are created in reading
    // order. Moving a line here also changes how the keyboard walks the form.
    txtname = line_edit("txtname");
    Label14 = label("Label14", "Name :", txtname);
    txtid = line_edit("txtid");
    Label5 = label("Label5", "ID:", txtid);
    Text1 = line_edit("Text1");
    Label12 = label("Label12", "Phone :", Text1);
    txtfax = line_edit("txtfax");
    Label11 = label("Label11", "FAX :", txtfax);
    txtemailaddress = line_edit("txtemailaddress");
    Label8 = label("Label8", "Email address:", txtemailaddress);
    txtemailheader = text_box("txtemailheader");
    Label2 = label("Label2", "Email header :", txtemailheader);
    txtfaxheader = text_box("txtfaxheader");
    Label3 = label("Label3", "Fax header :", txtfaxheader);
    combopagertype = combo("combopagertype", false);
    Label15 = label("Label15", "Pager Type :", combopagertype);
    txtpagernumber = line_edit("txtpagernumber");
    Label9 = label("Label9", "Pager ID :", txtpagernumber);
    combopagerservice = combo("combopagerservice", false);
    Label13 = label("Label13", "Pager Service :", combopagerservice);
    combomaxlength = combo("combomaxlength", true);
    Label1 = label("Label1", "Max Length :", combomaxlength);
    // Each label's room reaches to its field, less a small gap.
    auto room = [](int twips) { return twips_to_px(twips - 60); };
    // Each number is the field's left edge minus the label's in the table in arrange_address_book:
    // for Label5, 4800 - 4440 = 360, less the gap 300 twips. Changing a column there means
    // changing it here. The rooms hold for the reference size and are not measured again on a
    // resize.
    fit_captions({{Label14, room(1200)},
                  {Label5, room(360)},
                  {Label12, room(1200)},
                  {Label11, room(480)},
                  {Label8, room(1200)},
                  {Label2, room(1200)},
                  {Label3, room(1200)},
                  {Label15, room(1200)},
                  {Label9, room(960)},
                  {Label13, room(1200)},
                  {Label1, room(960)}});

    tab_controls_[3] = {SSFrame7, SSFrame8};
}

// An index outside 0 to 3, such as -1 for no current tab, hides everything.
void setup::show_tab_controls(int tab) {
    for (int i = 0; i < static_cast<int>(tab_controls_.size()); ++i)
        for (QWidget* w : tab_controls_[static_cast<size_t>(i)])
            w->setVisible(i == tab);
}

// Keeps three things in step: the flag, the tool button and the menu item. The button names the
// present state and the menu the opposite action, so with on set they read "Schedule is ON" and
// "Turn Schedule OFF". Nothing is stored here; Form_Unload writes the flag to the user's record.
void setup::set_schedule_on(bool on) {
    schedule_on_ = on;
    QAction* button = Toolbar1->button(1);
    const QString tip = on ? "Schedule is ON" : "Schedule is OFF";
    button->setIcon(pictures::imglstuser(on ? 1 : 2));
    button->setText(tip);
    button->setToolTip(tip);
    menufileschedule->setText(on ? "&Turn Schedule OFF" : "&Turn Schedule ON");
}

// Opening: the size and place remembered in the settings file.
void setup::Form_Load() {
    // Each setting is read and applied in a trapped step of its own, so that a failure in one does
    // not take the others with it.
    Trap trap("setup_form_load ");
    auto read = [](const char* key) {
        // A missing key reads as 0, which the checks below turn into a default.
        return profile::GetPrivateProfileInt(size_info, key, 0, ini_read);
    };
    // Moving a window takes it out of the maximised state: it is maximised once its place
    // is set, which keeps that place for when it is restored.
    bool maximise = false;
    trap([&] {
        // Height and width are set separately, each keeping the other's current value. A height of
        // 410 twips or less, or none stored, becomes 6510; a width of 0 or less becomes 8475.
        int h = read("Height");
        if (h <= 410) h = 6510;
        resize(width(), twips_to_px(h));
    });
    trap([&] {
        int w = read("Width");
        if (w <= 0) w = 8475;
        resize(twips_to_px(w), height());
    });
    trap([&] {
        // At least the whole screen's height and width, not only its work area's.
        const QSize whole = screen()->geometry().size();
        if (height() >= whole.height() && width() >= whole.width()) maximise = true;
    });
    trap([&] {
        // Zero and negative places are replaced as well: a stored left edge of -1200 opens at 45,
        // and a top edge of -300 at 100.
        int left = read("Left");
        if (left <= 0) left = 45;
        move(twips_to_px(left), y());
    });
    trap([&] {
        int top = read("Top");
        if (top <= 0) top = 100;
        move(x(), twips_to_px(top));
    });
    // Must follow both moves, since it tests the place the window has actually been given.
    trap([&] {
        if (px_to_twips(x()) >= ParkedTop && px_to_twips(y()) >= ParkedTop) maximise = true;
    });
    if (maximise)
        trap([&] { setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); });
}

// Form_Resize does nothing while the window is hidden, so the first layout happens here.
// Spontaneous show events come from the window system, as on restoring from minimised, and need no
// new layout.
void setup::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A size set while the window was hidden reaches it before it counts as visible.
    if (!event->spontaneous()) Form_Resize();
}

void setup::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void setup::Form_Resize() {
    if (!isVisible()) return;
    Trap trap("setup_form_resize ");
    trap([&] { setCursor(Qt::WaitCursor); });
    // Applies only at a top edge of exactly 45000 twips after rounding. The move comes before the
    // resize: the resize leads to another pass through this function, which then finds a different
    // top edge and does not repeat the step.
    trap([&] {
        if (qRound(px_to_twips(y())) == ParkedTop) {
            move(twips_to_px(800), twips_to_px(1110));
            resize(twips_to_px(8805), twips_to_px(6420));
            update();
        }
    });
    // A window of 8715 by 6300 twips gives the reference size: 8715 * 0.9656 is about 8415, and
    // 6300 - 1725 = 4575. The width grows in proportion, while the height always gives up the same
    // 1725 twips.
    trap([&] {
        const float w = static_cast<float>(px_to_twips(width()));
        const float h = static_cast<float>(px_to_twips(height()));
        size_to(usertab, w * 0.9656f, h - 1725.0f);
        // Centred in the room between the toolbar and the status bar.
        usertab->move(std::max(0, (tab_area_->width() - usertab->width()) / 2),
                      std::max(0, (tab_area_->height() - usertab->height()) / 2));
    });
    trap([&] {
        const float w = static_cast<float>(px_to_twips(width()));
        // The right edge of the message box: 8715 - 195 = 8520 twips in a window 8715 wide, with a
        // margin that grows in proportion.
        const int right = twips_to_px(w - w / 8715.0f * 195.0f);
        for (QFrame* line : MsgBoxLine)
            line->resize(std::max(1, right - line->x()), line->height());
        MsgBoxSide[1]->move(right, MsgBoxSide[1]->y());
        // Ends two pixels before the right side so that the text does not cover it.
        MsgCountLbl->resize(std::max(1, right - MsgCountLbl->x() - 2), MsgCountLbl->height());
    });
    // At the reference height this leaves 4575 - 4015 = 560 twips, and the same share at other
    // heights. The frames begin at 600 on the same scale, just below; raising one without the
    // other would make them overlap.
    trap([&] {
        const float t = static_cast<float>(px_to_twips(usertab->height()));
        usertab->set_tab_height(std::max(0, twips_to_px(t - t / RefTabHeight * 4015.0f)));
    });
    // Comes after the tab control's resize, because the arrange functions take their scale from
    // its current size.
    trap([&] { ArrangeTab(); });
    trap([&] { unsetCursor(); });
}

// Ignoring the event keeps the window open; otherwise it stays accepted and the window closes.
void setup::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) event->ignore();
}

void setup::Form_Unload(bool& cancel) {
    Trap trap("setup_form_unload ");
    if (!schedule_on_) {
        // Starts as No so that only an explicit Yes lets the window close, also when the question
        // could not be shown.
        QMessageBox::StandardButton answer = QMessageBox::No;
        trap([&] {
            answer = ui::msg_box("Email polling has been turned OFF.  In this setting, none of "
                                 "your emails will be transferred to your pager or fax "
                                 "machine.\n\nAre you sure you want to exit?",
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon,
                                 "Notavo! Personal Setup");
        });
        if (answer != QMessageBox::Yes) {
            // Returns before anything is stored, so a refused close leaves the records and the
            // settings file untouched.
            cancel = true;
            return;
        }
    }
    // Uses datuser, and so has to come before the step that closes it.
    trap([&] { store_polling(schedule_on_); });
    trap([&] { datuser->close(); });
    // What was typed into the address-book entry reaches it before the program ends.
    trap([&] {
        store_entry("setup_form_unload ");
        datPEOPLELIST->close();
    });
    trap([&] {
        // A maximised window reports the room it takes on the screen, so that it opens
        // maximised again.
        const QSize size = isMaximized() ? frameGeometry().size() : this->size();
        // Writes twips, the unit Form_Load reads. x() and y() include the window frame just as
        // move() does, so the place comes back unchanged.
        auto write = [](const char* key, int px) {
            profile::WritePrivateProfileString(size_info, key,
                                               QString::number(qRound(px_to_twips(px))), ini_write);
        };
        write("Height", size.height());
        write("Width", size.width());
        write("Left", x());
        write("Top", y());
    });
    // Comes last, after everything that has to be stored.
    program::end_program();
}

void setup::store_polling(bool on) {
    datuser->DatabaseName = User::data_path;
    // The ID is bound as a parameter instead of being put into the SQL text. The source and its
    // parameters are set before refresh, which runs the query, and the recordset is taken only
    // afterwards.
    datuser->RecordSource = "select * from people where id = ?";
    datuser->Parameters = {User::cur_user_id};
    datuser->refresh();
    Recordset& row = datuser->recordset();
    // The new value is set between edit and update, on the user's own row.
    row.edit();
    row.set("polling", on);
    row.update();
}

void setup::menufileexit_Click() {
    // Goes through closeEvent, so the menu asks the same question and stores the same data as the
    // window's close button.
    close();
}

void setup::usertab_Click(int) {
    Trap trap("setup_usertab_click ");
    trap([&] { ArrangeTab(); });
    // arrange_communications leaves the wait cursor on; a step of its own resets it even if the
    // layout failed.
    trap([&] { unsetCursor(); });
}

void setup::view_tab(int tab, const char* label) {
    Trap trap(QString::fromLatin1(label));
    // No tab has the index -1, so if the current one cannot be read the switch is still tried.
    int current = -1;
    trap([&] { current = usertab->currentIndex(); });
    if (current != tab) trap([&] { usertab->setCurrentIndex(tab); });
}

void setup::menuviewfilter_Click() {
    view_tab(0, "setup_menuviewfilter_click ");
}
void setup::menuviewschedule_Click() {
    view_tab(1, "setup_menuviewschedule_click ");
}
void setup::menuviewcommsetup_Click() {
    view_tab(2, "setup_menuviewcommsetup_click ");
}
void setup::menuviewdir_Click() {
    view_tab(3, "setup_menuviewdir_click ");
}

// Lays the current tab out in proportion to the tab control's size. It traps nothing: a
// failure ends it and reaches the caller's trap.
void setup::ArrangeTab() {
    // A hidden window is laid out when it is shown, through showEvent and Form_Resize.
    if (!isVisible()) return;
    // Only the current tab may be arranged: the arrange functions end by showing their controls,
    // which would put another tab's on top of this one.
    switch (usertab->currentIndex()) {
    case 0:
        arrange_filter();
        break;
    case 1:
        arrange_schedule();
        break;
    case 2:
        arrange_communications();
        break;
    case 3:
        arrange_address_book();
        break;
    default:
        break;
    }
}

void setup::arrange_filter() {
    const Scale s = scale_of(usertab);
    // Hidden while its contents move, so that no half-finished layout is painted; the other
    // arrange functions do the same.
    SSFrame1->hide();
    const float frame_top = s.y(600), frame_height = s.y(3855);
    place(SSFrame1, s.x(120), frame_top, s.x(3855), frame_height);
    // The left edge is a fixed number of twips and only the top scales, as with several controls
    // in the second frame.
    move_to(Label4, 240, s.y(480));
    const float list_left = s.x(240), list_width = s.x(3135);
    place(originatorlist, list_left, s.y(840), list_width, s.y(2205));
    SSFrame1->show();
    // The buttons keep their width of 855, so their offsets are not scaled. At the reference size
    // the list ends at 240 + 3135 = 3375, Delete starts at 2545 and Add at 1545, which leaves 145
    // twips between them.
    const float del = list_left + list_width - 830;
    move_to(deloriginator, del, s.y(3240));
    move_to(addoriginator, del - 1000, s.y(3240));

    SSFrame2->hide();
    place(SSFrame2, s.x(4080), frame_top, s.x(4215), frame_height);
    place(origlabel, 480, s.y(360), s.x(3495), s.y(375));
    move_to(allemailbox, 480, s.y(840));
    move_to(somemailbox, 480, s.y(1200));
    const float subj_left = s.x(1080), subj_width = s.x(2775);
    place(subjectlist, subj_left, s.y(1680), subj_width, s.y(1425));
    // The same rule for the subject list: 1080 + 2775 - 830 = 3025 for Delete and 2025 for Add.
    const float del2 = subj_left + subj_width - 830;
    move_to(delsubjects, del2, s.y(3240));
    move_to(addsubjects, del2 - 1000, s.y(3240));
    SSFrame2->update();
    SSFrame2->show();

    MsgCountLbl->setText("Indicate which emails are important to you.");
}

void setup::arrange_schedule() {
    const Scale s = scale_of(usertab);
    SSCommand2->hide();
    monthview->hide();
    const float month_left = s.x(120), month_top = s.y(720);
    place(monthview, month_left, month_top, s.x(3495), s.y(2895));
    monthview->update();
    monthview->show();

    dayview->hide();
    const float day_height = s.y(3705);
    place(dayview, s.x(3840), month_top, s.x(4455), day_height);
    const float button_height = s.y(585);
    // Lines the button's bottom up with the day view's: at the reference size it starts at 720 +
    // 3705 - 585 = 3840 and both end at 4425. The calendar ends at 3615, so the two do not touch.
    place(SSCommand2, month_left, month_top + day_height - button_height, s.x(3495), button_height);
    dayview->show();
    SSCommand2->show();

    // The date is written in the system's long format and is taken from the calendar's selection.
    dayview->setCaption(QLocale::system().toString(monthview->selectedDate(), QLocale::LongFormat));
    update();
    MsgCountLbl->setText("Set up email delivery schedules.");
    // Fills the day view at the tab's first layout only. The flag goes up before the call, so a
    // layout started from within it, or a failure, does not run it again.
    if (!day_view_built_) {
        // The calendar reports no change for the date it starts with.
        day_view_built_ = true;
        monthview_SelChange();
    }
}

void setup::arrange_communications() {
    const Scale s = scale_of(usertab);
    SSFrame3->hide();
    place(SSFrame3, s.x(120), s.y(600), s.x(4455), s.y(3855));
    const float grid_left = s.x(360), grid_width = s.x(3735);
    place(Grid1, grid_left, s.y(840), grid_width, s.y(2205));
    // The grid takes whole twips for its columns.
    Grid1->setColumnWidth(0, twips_to_px(std::nearbyint(s.x(2940))));
    // At the reference size the first column covers 360 to 3300, so the heading at 3360 stands
    // over the second. The headings and the column width have to change together.
    move_to(Label18, s.x(360), s.y(600));
    move_to(Label17, s.x(3360), s.y(600));
    const float del = grid_left + grid_width - 830;
    move_to(SSCommand5, del, s.y(3240));
    move_to(SSCommand4, del - 1000, s.y(3240));
    SSFrame3->update();
    SSFrame3->show();

    SSFrame5->hide();
    place(SSFrame5, s.x(4680), s.y(600), s.x(3615), s.y(1815));
    move_to(Image1, s.x(3000), s.y(240));
    const float label_left = s.x(240), phone_top = s.y(840), id_top = s.y(1320);
    // The values start a fixed 1680 twips after their captions, whose text does not grow with the
    // window.
    move_to(Label7, label_left, phone_top);
    move_to(Label19, label_left + 1680, phone_top);
    move_to(Label6, label_left, id_top);
    move_to(lblextension, label_left + 1680, id_top);
    SSFrame5->update();
    SSFrame5->show();

    SSFrame6->hide();
    const float tts_width = s.x(3615), tts_height = s.y(1935);
    place(SSFrame6, s.x(4680), s.y(2520), tts_width, tts_height);
    // Centres the button, whose size is fixed, and sets it 200 twips below the middle: 600 and 740
    // at the reference size.
    move_to(SSCommand6, (tts_width - 2415) / 2, (tts_height - 855) / 2 + 200);
    SSFrame6->update();
    SSFrame6->show();

    // Covers the query below, which runs at every layout of this tab, so also on each resize.
    // Form_Resize and usertab_Click reset the cursor in a step of their own.
    setCursor(Qt::WaitCursor);
    MsgCountLbl->setText("Edit subject list and text-to-speech option.");
    show_access_info();
}

// The line "User ID:" shows the user's extension when there is one, else the ID.
void setup::show_access_info() {
    datvoice->DatabaseName = User::data_path;
    datvoice->RecordSource = "select * from people where id = ?";
    datvoice->Parameters = {User::cur_user_id};
    datvoice->refresh();
    Recordset& row = datvoice->recordset();
    // Without a record for the user the label is emptied rather than keeping its earlier text.
    lblextension->setText(row.has_current_row() ? row.text("ID") : QString());
    // Fits the label at once; the refit by FitToText waits for a posted event.
    lblextension->adjustSize();
    const QVariant ext = row.field("ext");
    // An invalid variant means there is no extension, and the ID set above stays. With ID 12 and
    // extension 345 the label ends up showing 345.
    if (ext.isValid()) {
        lblextension->setText(store::text_of(ext));
        lblextension->adjustSize();
    }
}

void setup::arrange_address_book() {
    const Scale s = scale_of(usertab);
    SSFrame7->hide();
    place(SSFrame7, s.x(120), s.y(600), s.x(2655), s.y(3855));
    const float list_left = s.x(120), list_width = s.x(2415);
    place(List1, list_left, s.y(240), list_width, s.y(2790));
    const float del = list_left + list_width - 830, buttons_top = s.y(3340);
    move_to(SSCommand3, del, buttons_top);
    move_to(SSCommand1, del - 1000, buttons_top);
    SSFrame7->update();
    SSFrame7->show();

    SSFrame8->hide();
    place(SSFrame8, s.x(2880), s.y(600), s.x(5415), s.y(3855));
    // Decides a field's height: a Line is always 285 twips, Lines scale with the tab control, and
    // a Combo keeps the height its style asks for.
    enum class Kind { Line, Lines, Combo };
    // One row of the form, in twips at the reference size. A field and its label share the same
    // top; fixed_width keeps the width from being scaled.
    struct Entry {
        QLabel* label;
        float label_left;
        QWidget* field;
        float field_left;
        float top;
        float width;
        bool fixed_width;
        Kind kind;
    };
    const Entry entries[] = {
        {Label14, 120, txtname, 1320, 240, 2895, false, Kind::Line},
        {Label5, 4440, txtid, 4800, 240, 495, false, Kind::Line},
        {Label12, 120, Text1, 1320, 600, 1815, true, Kind::Line},
        {Label11, 3240, txtfax, 3720, 600, 1575, false, Kind::Line},
        {Label8, 120, txtemailaddress, 1320, 960, 3975, false, Kind::Line},
        {Label2, 120, txtemailheader, 1320, 1320, 3975, false, Kind::Lines},
        {Label3, 120, txtfaxheader, 1320, 2040, 3975, false, Kind::Lines},
        {Label15, 120, combopagertype, 1320, 2760, 2055, false, Kind::Combo},
        {Label9, 3480, txtpagernumber, 4440, 2760, 855, false, Kind::Line},
        {Label13, 120, combopagerservice, 1320, 3240, 2055, false, Kind::Combo},
        {Label1, 3480, combomaxlength, 4440, 3240, 855, false, Kind::Combo},
    };
    for (const Entry& e : entries) {
        const float top = s.y(e.top);
        move_to(e.label, s.x(e.label_left), top);
        // At twice the reference width txtname grows from 2895 to 5790 twips, while Text1 moves
        // but stays 1815 wide.
        const float width = e.fixed_width ? e.width : s.x(e.width);
        float height = 285;
        if (e.kind == Kind::Lines) height = s.y(615);
        if (e.kind == Kind::Combo)
            height = static_cast<float>(px_to_twips(e.field->sizeHint().height()));
        place(e.field, s.x(e.field_left), top, width, height);
    }
    SSFrame8->update();
    SSFrame8->show();

    // The handler runs once control is back in the event loop, when the frames are already in
    // place. Starting a timer that is already running only restarts its interval, so layouts in
    // quick succession do not queue up runs.
    tmraddressbook->start();
}
