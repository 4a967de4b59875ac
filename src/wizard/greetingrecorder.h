#pragma once
// The greeting recorder's controls and their handlers, shared by the "Voice Mail Settings"
// dialog and the wizard's greeting page: the elapsed count, the 0-300 progress slider, the
// Play, Stop and Record buttons of the wave device, and the 80 ms tick.
// A recording is a take of its own until Stop saves it over the greeting; closing without
// Stop, the limit and any failure keep the old greeting as it was.
#include <QWidget>
#include <functional>

class QLabel;
class QSlider;
class QTimer;
namespace wave {
class MMControl;
}

class GreetingRecorder : public QWidget {
    Q_OBJECT
  public:
    explicit GreetingRecorder(QWidget* parent);

    // Opens the device on the logged-in user's greeting; with copy_if_missing a missing or
    // empty greeting first gets the template. A greeting that cannot be read is told once.
    void open_greeting(bool copy_if_missing);
    // Stops the device and drops an unsaved take (the window goes away or the page is left).
    void shut();
    // shut(), then the stored greeting opened again: the page is left but stays open beneath.
    void back_to_greeting();
    QString greeting_path() const;

    void MMControl1_RecordClick();
    void MMControl1_StopClick();
    void MMControl1_PlayClick();
    void Timer1_Timer();
    void Slider1_Click();

    // Writes leavemsg; called once a greeting exists after Stop. `right_after_save` calls it
    // before the device is rewound instead of after.
    std::function<void()> store_leavemsg;
    bool right_after_save = false;

    QLabel* Label1; // the count
    QLabel* Label3; // "seconds"
    QSlider* Slider1;
    wave::MMControl* MMControl1;
    QLabel* Label5; // "Play"
    QLabel* Label4; // "Stop"
    QLabel* Label6; // "Record"
    QTimer* Timer1;

  private:
    void update_buttons();
    void reset_count();
    void leavemsg_if_saved();
    bool opening_ = false; // Record is still opening the device
    bool in_tick_ = false;
    bool told_unreadable_ = false; // the window said the greeting cannot be read
};
