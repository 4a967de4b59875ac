/*
 * Builds the window that the wizard pages derive from and gives them shared ways to check, load
 * and store. The constructor lays out the heading and button bar; a derived page adds its boxes,
 * can open its row in Form_Load through load_step and open_user_row, and can store it from
 * nextbutton_Click through store_row, moving on only when that returns true. The CancelButton
 * value fixed at construction decides which SSCommand button cancels and which helps, for
 * captions, places and clicks alike.
 */
#include "install/installpage.h"
#include "install/installation.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/datasource.h"
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

const QString help_file = QStringLiteral("user.hlp");

QFont heading_font() {
    QFont f("Times New Roman");
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(15.75);
    f.setBold(true);
    return f;
}

} // namespace

QLabel* page_label(QWidget* parent, const char* name, const QString& text, bool bold) {
    auto* label = named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont f = label->font();
        f.setPointSizeF(9.75);
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

InstallPage::InstallPage(int help_topic, double height_twips, CancelButton cancel,
                         const QString& ok_caption)
    : help_topic_(help_topic), height_(height_twips), cancel_(cancel) {
    // Closing destroys the page, so a handler that closes its own page must not touch members
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // No caption bar, close box, minimise or maximise button; not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont design = font();
    design.setPointSize(8);
    setFont(design);
    ui::fix_size(this, ui::twips_to_px(width_twips), ui::twips_to_px(height_twips));

    ui::raised_border(this);

    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    ui::place_twips(Frame1, 120, 120, width_twips - 240, 855);
    title_name = named(new QLabel("Notavo!", Frame1), "Label2");
    title_setup = named(new QLabel("First Time User Setup", Frame1), "Label3");
    for (QLabel* line : {title_name, title_setup}) {
        line->setFont(heading_font());
        line->setAlignment(Qt::AlignCenter);
    }
    title_setup->setStyleSheet("color: blue;");
    ui::place_twips(title_name, 60, 60, width_twips - 360, 360);
    ui::place_twips(title_setup, 60, 420, width_twips - 360, 360);

    nextbutton = named(new QPushButton(ok_caption, this), "nextbutton");
    SSCommand1 = named(new QPushButton(this), "SSCommand1");
    SSCommand2 = named(new QPushButton(this), "SSCommand2");
    cancel_button()->setText("&Cancel");
    help_button()->setText("&Help");
    nextbutton->setDefault(true);
    // OK, Cancel and Help from left to right at the foot, centred.
    const double gap = 240, w = 1215, h = 615;
    // Three buttons and two gaps take 3 * 1215 + 2 * 240 = 4125 of the 5775 twips. That leaves 825
    // on either side, and the buttons start at 825, 2280 and 3735.
    const double left = (width_twips - 3 * w - 2 * gap) / 2;
    const double top = height_twips - h - 180;
    ui::place_twips(nextbutton, left, top, w, h);
    ui::place_twips(cancel_button(), left + w + gap, top, w, h);
    ui::place_twips(help_button(), left + 2 * (w + gap), top, w, h);

    // The pure virtual handler is reached only on a click, when the derived page is fully
    // constructed.
    connect(nextbutton, &QPushButton::clicked, this, [this] { nextbutton_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, &InstallPage::SSCommand1_Click);
    connect(SSCommand2, &QPushButton::clicked, this, &InstallPage::SSCommand2_Click);
    help::set_window_context(this, help_file, help_topic_);
}

// The derived part is already gone here, but the boxes are child widgets that QWidget's destructor
// deletes later, so they still exist for this call.
InstallPage::~InstallPage() {
    install::drop_typing(this);
}

// The caller has worked out the conditions before this runs; their order decides only which
// message appears. The focus is set after msg_box returns, and later checks are not looked at.
bool InstallPage::first_refusal(std::initializer_list<Check> checks) {
    for (const Check& c : checks) {
        if (!c.fails) continue;
        ui::msg_box(c.message);
        c.focus->setFocus();
        return true;
    }
    return false;
}

void InstallPage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

// The buttons take 615 and the margin below them 180; the other 120 keep content clear of them. At
// a height of 6075 content ends at 5160 and the buttons start at 5280. The 615 repeats h in the
// constructor, so the two must change together.
double InstallPage::content_bottom() const {
    return height_ - 615 - 300;
}

QPushButton* InstallPage::cancel_button() const {
    return cancel_ == CancelButton::First ? SSCommand1 : SSCommand2;
}

QPushButton* InstallPage::help_button() const {
    return cancel_ == CancelButton::First ? SSCommand2 : SSCommand1;
}

void InstallPage::Form_Load() {
    unsetCursor();
    ui::centre_on_screen(this);
}

void InstallPage::SSCommand1_Click() {
    if (cancel_ == CancelButton::First)
        cancel_Click();
    else
        help_Click();
}

void InstallPage::SSCommand2_Click() {
    if (cancel_ == CancelButton::First)
        help_Click();
    else
        cancel_Click();
}

void InstallPage::cancel_Click() {
    install::cancel(this);
}

void InstallPage::help_Click() {
    // The help layer tells what is missing; the page stays either way.
    try {
        help::set_window_context(this, help_file, help_topic_);
        help::show_context(this, help_file, help_topic_);
    } catch (const std::exception&) {
    }
}

// A failed step yields false after the log entry and the message, so a caller may ignore the
// result and carry on with its next step.
bool InstallPage::load_step(const QString& label, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        const ErrorInfo info = error_info(e);
        log_error(label, info.number, info.text);
        ui::msg_box(install::not_saved_text(info.text), QMessageBox::Ok, QMessageBox::Warning);
    }
    return false;
}

void InstallPage::open_user_row(DataSource* source) {
    source->DatabaseName = User::data_path;
    source->RecordSource = "select * from people where id = ?";
    source->Parameters = {install::user_id()};
    source->refresh();
}

bool InstallPage::store_row(DataSource* source, const QString& label, const Fields& fields) {
    const bool stored = install::save_page(this, label, [&] {
        // Without a current row there is nothing to update; throwing inside the lambda hands this
        // to save_page as a failed save.
        if (!source->has_row()) throw AppError(err::NoCurrentRecord, "No current record.");
        source->update_record_with(fields);
    });
    if (!stored) {
        // The save has already failed, so a further error while resetting the boxes is swallowed;
        // the false returned below still keeps the caller from moving on.
        try {
            source->update_controls();
            source->refresh();
        } catch (...) {
        }
    }
    return stored;
}
