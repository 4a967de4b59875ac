/*
 * Records, plays and saves a greeting through a wave device, with a timer-driven slider as the
 * counter. Record starts a take in the template's format, Stop saves it and has the owner's
 * callback store the file name, and Play runs a stopped device. One timer counts both recording
 * and playback and ends either at the slider's maximum. Some steps let events run in between, so
 * opening_ and in_tick_ keep the handlers from running into each other.
 */
#include "wizard/greetingrecorder.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "platform/wave.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/greeting.h"
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

const QString no_template = QStringLiteral(
    "Unable to record your greeting: prompts/greeting.wav is missing or is not a wave file.");
const QString no_hardware =
    QStringLiteral("Unable to record your greeting.  Please check your audio hardware.");
const QString unreadable = QStringLiteral("Your greeting could not be read; record a new one.");
const QString not_saved =
    QStringLiteral("The greeting could not be saved.  Your earlier greeting is kept.");

QLabel* red_label(QWidget* parent, const char* name, const QString& text) {
    auto* l = named(new QLabel(text, parent), name);
    l->setStyleSheet("color: red;");
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

} // namespace

GreetingRecorder::GreetingRecorder(QWidget* parent) : QWidget(parent) {
    Label1 = named(new QLabel("0", this), "Label1");
    QFont big = Label1->font();
    big.setPointSize(14);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place_twips(Label1, 0, 0, 1800, 375);
    Label3 = red_label(this, "Label3", "seconds");
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui::place_twips(Label3, 1920, 0, 1200, 375);
    Slider1 = named(new QSlider(Qt::Horizontal, this), "Slider1");
    Slider1->setRange(0, 300);
    // Without the focus, the arrow keys cannot move the count.
    Slider1->setFocusPolicy(Qt::NoFocus);
    ui::place_twips(Slider1, 0, 450, 3735, 330);
    MMControl1 = named(new wave::MMControl(this), "MMControl1");
    ui::place_twips(MMControl1, 780, 900, 2175, 525);
    Label5 = red_label(this, "Label5", "Play");
    Label4 = red_label(this, "Label4", "Stop");
    Label6 = red_label(this, "Label6", "Record");
    // Each caption takes a third of the device's 2175 twips, starting at 780, 1505 and 2230.
    for (auto [i, l] : {std::pair{0, Label5}, {1, Label4}, {2, Label6}})
        ui::place_twips(l, 780 + i * 725, 1455, 725, 255);
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(80);
    ui::place_twips(this, 0, 0, 3735, 1740);

    connect(MMControl1, &wave::MMControl::RecordClick, this,
            &GreetingRecorder::MMControl1_RecordClick);
    connect(MMControl1, &wave::MMControl::StopClick, this, &GreetingRecorder::MMControl1_StopClick);
    connect(MMControl1, &wave::MMControl::PlayClick, this, &GreetingRecorder::MMControl1_PlayClick);
    connect(MMControl1, &wave::MMControl::ModeChanged, this, &GreetingRecorder::update_buttons);
    connect(Timer1, &QTimer::timeout, this, &GreetingRecorder::Timer1_Timer);
    events::on_click(Slider1, [this] { Slider1_Click(); });
    update_buttons();
}

QString GreetingRecorder::greeting_path() const {
    return greeting::path_of(User::cur_user_id);
}

void GreetingRecorder::open_greeting(bool copy_if_missing) {
    // A step that fails is passed over: the device then stays closed.
    MMControl1->Wait = true;
    MMControl1->DeviceType = "WaveAudio";
    // This may be a reopening, so the device is closed before it is given the file name.
    MMControl1->close();
    const QString path = greeting_path();
    if (path.isEmpty()) return;
    if (copy_if_missing && !greeting::FileExists(path))
        Trap::silent()([&] { greeting::copy_template_to(path); });
    MMControl1->FileName = path;
    bool opened = false;
    Trap::silent()([&] {
        MMControl1->open();
        opened = true;
    });
    update_buttons();
    // A greeting that is there but cannot be read is no greeting a caller hears: said once.
    if (!opened && !told_unreadable_ && greeting::FileExists(path)) {
        // Set before the box opens and never cleared, so later reopenings through back_to_greeting
        // stay quiet.
        told_unreadable_ = true;
        ui::msg_box(unreadable);
    }
}

void GreetingRecorder::shut() {
    Timer1->stop();
    MMControl1->close();
    reset_count();
}

void GreetingRecorder::back_to_greeting() {
    shut();
    open_greeting(false);
}

// The label does not follow the slider by itself, so both are set.
void GreetingRecorder::reset_count() {
    Slider1->setValue(0);
    Label1->setText("0.0");
}

// With no device open, Play is off but Record is on, so a user without a greeting can make one.
// Record also stays on during a recording; pressing it then starts the take over.
void GreetingRecorder::update_buttons() {
    const int mode = MMControl1->Mode();
    const bool something = MMControl1->has_take() || mode != wave::MMControl::NotOpen;
    MMControl1->setPlayEnabled(mode == wave::MMControl::Stopped && something);
    MMControl1->setRecordEnabled(mode != wave::MMControl::Playing);
    MMControl1->setStopEnabled(true);
}

void GreetingRecorder::MMControl1_RecordClick() {
    if (opening_ || MMControl1->Mode() == wave::MMControl::Playing) return;
    // The take is made in the template's format; without a usable template nothing starts.
    const auto like = wave::read_file(greeting::template_path());
    if (!like) {
        ui::msg_box(no_template);
        return;
    }
    const QString path = greeting_path();
    if (path.isEmpty()) return;
    // do_events below can deliver another Record click or a timer tick; opening_ turns both away
    // until the device runs or has failed.
    opening_ = true;
    reset_count();
    Timer1->stop();
    MMControl1->stop();
    ui::do_events();
    MMControl1->FileName = path;
    MMControl1->setPlayEnabled(false);
    MMControl1->setRecordEnabled(true);
    try {
        MMControl1->record(like);
    } catch (const AppError&) {
        // Cleared on failure too, or Record and the count would stay blocked from then on.
        opening_ = false;
        update_buttons();
        ui::msg_box(no_hardware);
        return;
    }
    opening_ = false;
    Timer1->start();
}

// Calling an empty std::function throws, so the callback is tested first and an owner that set
// none is passed over.
void GreetingRecorder::leavemsg_if_saved() {
    // leavemsg names a greeting that exists, never one that is not there.
    if (store_leavemsg && greeting::FileExists(greeting_path())) store_leavemsg();
}

// A failed save is remembered rather than told at once: the timer, device and count are put back
// first and the message comes last. leavemsg is then left alone, whichever order right_after_save
// asks for.
void GreetingRecorder::MMControl1_StopClick() {
    MMControl1->repaint();
    bool saved = true;
    try {
        MMControl1->save();
    } catch (const AppError&) {
        saved = false;
    }
    if (saved && right_after_save) leavemsg_if_saved();
    Timer1->stop();
    MMControl1->prev();
    reset_count();
    if (!saved) {
        ui::msg_box(not_saved);
        return;
    }
    if (!right_after_save) leavemsg_if_saved();
}

void GreetingRecorder::MMControl1_PlayClick() {
    if (MMControl1->Mode() != wave::MMControl::Stopped) return;
    try {
        MMControl1->play();
    } catch (const AppError&) {
        ui::msg_box(no_hardware);
        return;
    }
    MMControl1->setRecordEnabled(false);
    Timer1->start();
}

void GreetingRecorder::Timer1_Timer() {
    // A tick waits while Record opens the device, and never runs inside another tick.
    if (in_tick_ || opening_) return;
    // do_events runs waiting events inside this tick, so the timer could fire again and count
    // twice.
    in_tick_ = true;
    Slider1->setValue(Slider1->value() + 1);
    Slider1->repaint();
    ui::do_events();
    // The slider is read again after the events, since a click may have set it to 0. A value of
    // 125 shows as 12.5.
    Label1->setText(QString::number(Slider1->value() / 10.0, 'f', 1));
    // Playback that ends by itself shows up here as Stopped. At 300 the device is stopped without
    // a save, so reaching the limit does not replace the greeting.
    if (Slider1->value() == Slider1->maximum() || MMControl1->Mode() == wave::MMControl::Stopped) {
        Timer1->stop();
        MMControl1->stop();
        MMControl1->prev();
        reset_count();
    }
    in_tick_ = false;
}

// Only the count goes back, not the device, so the limit moves as well: after a click at 200 it
// takes another 300 ticks to reach it. The label follows at the next tick.
void GreetingRecorder::Slider1_Click() {
    Slider1->setValue(0);
}
