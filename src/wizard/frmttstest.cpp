/*
 * Edits four speech fields of the user's row and speaks a sample text with them. Form_Load opens
 * the row and fills the controls while loading_ holds back the store handlers. After that a voice
 * is written as soon as it is chosen, while a moved slider only sets its moved_ flag and is
 * written when it loses the focus or a button is pressed. When a write fails the user is told and
 * the control is read back from the row.
 */
#include "wizard/frmttstest.h"
#include "pictures/voicepictures.h"
#include "platform/events.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/mainwindowface.h"
#include "store/datasource.h"
#include "store/voices.h"
#include "wizard/ownrow.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace {

constexpr int text_limit = 1000;
const QString label_voice = QStringLiteral("frmttstest_combovoicenames_click ");

// Strong focus lets both Tab and a click focus the slider, which matters because its value is
// stored when the focus leaves. setRange also lifts Qt's starting value of 0 to the low end, so
// speed begins at 50.
QSlider* slider(QWidget* parent, const char* name, int low, int high) {
    auto* s = named(new QSlider(Qt::Horizontal, parent), name);
    s->setRange(low, high);
    s->setSingleStep(1);
    s->setPageStep(5);
    s->setTickPosition(QSlider::NoTicks);
    s->setFocusPolicy(Qt::StrongFocus);
    return s;
}

} // namespace

frmttstest::frmttstest() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle("Text-to-Speech test");

    SSFrame6 = named(new QGroupBox("Text-To-Speech Parameters", this), "SSFrame6");
    ui::place_twips(SSFrame6, 120, 120, 3495, 3135);
    Label1 = named(new QLabel("Voice :", SSFrame6), "Label1");
    ui::place_twips(Label1, 180, 420, 900, 285);
    combovoicenames = named(new QComboBox(SSFrame6), "combovoicenames");
    ui::place_twips(combovoicenames, 1080, 375, 2220, 315);
    Label1->setBuddy(combovoicenames);

    Label5 = named(new QLabel("Speed:", SSFrame6), "Label5");
    Slider1 = slider(SSFrame6, "Slider1", 50, 250);
    Label2 = named(new QLabel("400", SSFrame6), "Label2");
    Label6 = named(new QLabel("Pitch:", SSFrame6), "Label6");
    Slider2 = slider(SSFrame6, "Slider2", 50, 400);
    Label3 = named(new QLabel("400", SSFrame6), "Label3");
    Label7 = named(new QLabel("Volume:", SSFrame6), "Label7");
    Slider3 = slider(SSFrame6, "Slider3", 0, 16);
    Label4 = named(new QLabel("16", SSFrame6), "Label4");
    const std::array rows{std::tuple{Label5, Slider1, Label2}, std::tuple{Label6, Slider2, Label3},
                          std::tuple{Label7, Slider3, Label4}};
    for (int i = 0; i < 3; ++i) {
        auto [caption, s, number] = rows[i];
        // The rows start at 1080, 1740 and 2400. The slider is 90 twips taller than its caption,
        // so raising it by 45 puts both on one centre line.
        const int top = 1080 + i * 660;
        ui::place_twips(caption, 180, top, 900, 285);
        ui::place_twips(s, 1080, top - 45, 1740, 375);
        ui::place_twips(number, 2880, top, 480, 285);
        caption->setBuddy(s);
    }

    Frame1 = named(new QGroupBox("Speech Test", this), "Frame1");
    ui::place_twips(Frame1, 3720, 120, 3495, 3135);
    Image3 = named(new QLabel(Frame1), "Image3");
    Image3->setPixmap(wizard_pictures::speaker(32));
    ui::place_twips(Image3, 1500, 300, 480, 480);
    Text1 = named(new QPlainTextEdit(Frame1), "Text1");
    Text1->setTabChangesFocus(true);
    Text1->setPlainText("The quick brown fox jumped over the lazy dogs.  Now is the time for all "
                        "good men to come to the aid of their country.\n");
    ui::place_twips(Text1, 180, 840, 3135, 1485);
    command3d1 = named(new QPushButton(Frame1), "command3d1");
    command3d1->setIcon(QIcon(wizard_pictures::speaker(24)));
    command3d1->setIconSize(QSize(24, 24));
    command3d1->setAccessibleName("Test");
    command3d1->setToolTip("Test");
    ui::place_twips(command3d1, 1440, 2460, 615, 495);

    pagerok = named(new QPushButton("&OK", this), "pagerok");
    pagerok->setDefault(true);
    ui::place_twips(pagerok, 6120, 3360, 1095, 375);
    dattts = named(new DataSource(this), "dattts");
    ui::fix_size(this, ui::twips_to_px(7335), ui::twips_to_px(3855));

    // Code changes the index too: adding the first name to an empty box moves it from -1 to 0.
    // Without the loading_ test, opening the dialog would store voice 0 over the user's choice.
    connect(combovoicenames, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) combovoicenames_Click();
    });
    for (int i = 0; i < 3; ++i) {
        const SliderField f = sliders()[i];
        connect(f.slider, &QSlider::valueChanged, this, [this, f, i](int v) {
            // The number follows each change, but only one made outside loading counts as the
            // user's. A drag sets the flag many times and is written once, on leaving.
            f.number->setText(QString::number(v));
            if (!loading_) moved_[i] = true;
        });
        events::on_lost_focus(f.slider, [this, i] { Slider_LostFocus(i); });
    }
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
        // The box holds at most its limit; what goes beyond it is cut off.
        const QString text = Text1->toPlainText();
        if (text.size() > text_limit) {
            // This emits textChanged again from inside the handler. The cut text has exactly 1000
            // characters, so the nested call finds nothing to cut and the recursion ends.
            Text1->setPlainText(text.left(text_limit));
            Text1->moveCursor(QTextCursor::End);
        }
    });
    // Mouse presses in a QPlainTextEdit arrive at its viewport, so the click is watched there.
    events::on_click(Text1->viewport(), [this] { Text1->selectAll(); });
    events::on_got_focus(Text1, [this] { Text1->selectAll(); });
    connect(command3d1, &QPushButton::clicked, this, &frmttstest::command3d1_Click);
    connect(pagerok, &QPushButton::clicked, this, &frmttstest::pagerok_Click);
}

// The position in this table is the slider number used by moved_, show_stored and
// Slider_LostFocus. The pointers are copied from the members at each call, so the constructor must
// have made the sliders first.
std::array<frmttstest::SliderField, 3> frmttstest::sliders() const {
    return {SliderField{Slider1, Label2, "voicespeed", "frmttstest_slider_click ", "speed"},
            SliderField{Slider2, Label3, "voicepitch", "frmttstest_slider2_click ", "pitch"},
            SliderField{Slider3, Label4, "voicevolume", "frmttstest_slider3_click ", "volume"}};
}

// Each step runs in a trap call of its own, so one that fails does not keep the later ones from
// running. The row must be opened before its fields are read.
void frmttstest::Form_Load() {
    Trap trap = Trap::silent();
    loading_ = true;
    trap([&] {
        if (auto* main = MainWindowFace::if_loaded()) main->place_dialog(this, 500, 300);
    });
    trap([&] { open_own_row(dattts); });
    trap([&] {
        for (const QString& name : store::voice_names())
            combovoicenames->addItem(name);
        combovoicenames->setCurrentIndex(-1); // no voice until one is read
    });
    trap([&] {
        const QVariant v = dattts->recordset().field("voicetypeid");
        if (!v.isValid()) throw AppError(err::General, "No voice stored.");
        const int index = v.toInt();
        // A stored 9 selects the last name; 10 or -3 selects none and stays in the row until the
        // user picks a voice.
        combovoicenames->setCurrentIndex(index >= 0 && index < 10 ? index : -1);
    });
    for (int i = 0; i < 3; ++i)
        trap([&] { show_stored(i); });
    help::set_window_context(this, "user.hlp", 45000);
    loading_ = false;
}

// The stored value goes onto the slider when it is in the slider's range; the number beside
// it shows the stored value either way.
void frmttstest::show_stored(int which) {
    const SliderField f = sliders()[which];
    const QVariant v = dattts->recordset().field(f.field);
    // Null leaves here before the slider or its number is changed; both callers run this in a
    // silent trap.
    if (!v.isValid()) throw AppError(err::General, "No value stored.");
    const int value = v.toInt();
    // Form_Load calls this with loading_ set and needs it to stay set; after a failed store it is
    // clear. Restoring the earlier value serves both.
    const bool was_loading = loading_;
    loading_ = true;
    // A stored speed of 300 is above 250 and setValue would clamp it, so the slider stays put and
    // the label says 300. The label is written afterwards because setValue's signal writes it too.
    if (value >= f.slider->minimum() && value <= f.slider->maximum()) f.slider->setValue(value);
    f.number->setText(QString::number(value));
    loading_ = was_loading;
    moved_[which] = false;
}

void frmttstest::combovoicenames_Click() {
    const int index = combovoicenames->currentIndex();
    const bool stored = Trap(label_voice)([&] {
        Recordset& rs = dattts->recordset();
        rs.edit();
        rs.set("voicetypeid", index);
        rs.update_or_cancel();
    });
    if (stored) return;
    ui::tell_not_saved("voice");
    // Putting the stored voice back changes the index, which would start another store if loading_
    // were clear.
    loading_ = true;
    Trap::silent()([&] {
        const QVariant v = dattts->recordset().field("voicetypeid");
        const int back = v.isValid() ? v.toInt() : -1;
        combovoicenames->setCurrentIndex(back >= 0 && back < 10 ? back : -1);
    });
    loading_ = false;
}

void frmttstest::Slider_LostFocus(int which) {
    // A slider the user did not move stores nothing, so a Null or out-of-range value stays.
    if (!moved_[which]) return;
    const SliderField f = sliders()[which];
    const int value = f.slider->value();
    const bool stored = Trap(f.label)([&] {
        Recordset& rs = dattts->recordset();
        rs.edit();
        rs.set(f.field, value);
        rs.update_or_cancel();
    });
    // Cleared whether or not the store worked, and before the failure is told, so another focus
    // loss in the meantime returns at the top. show_stored clears it too, but not when it throws
    // on Null.
    moved_[which] = false;
    if (stored) return;
    ui::tell_not_saved(f.what);
    Trap::silent()([&] { show_stored(which); });
}

void frmttstest::store_moved_sliders() {
    // The keyboard reaches the buttons without moving the focus, so a slider just moved is
    // stored here as leaving it would.
    for (int i = 0; i < 3; ++i)
        Slider_LostFocus(i);
}

// Stores before looking at the text, so moved sliders are written even when the box is empty and
// nothing is spoken.
void frmttstest::command3d1_Click() {
    store_moved_sliders();
    if (Text1->toPlainText().isEmpty()) {
        ui::msg_box("You must enter a message to test your text-to-speech settings!");
        return;
    }
    basCommon::tts_speed = Slider1->value();
    basCommon::tts_pitch = Slider2->value();
    basCommon::tts_volume = Slider3->value();
    basCommon::tts_voice = combovoicenames->currentIndex();
    basCommon::tts_text = Text1->toPlainText();
    basCommon::tts_test(basCommon::tts_text);
    ui::do_events();
}

// accept() closes the dialog without going through reject(), which is overridden to do nothing. A
// slider that could not be stored does not keep the window open.
void frmttstest::pagerok_Click() {
    store_moved_sliders();
    accept();
}
