#pragma once
// "Text-to-Speech test": the user's voice, speed, pitch and volume, stored as they are chosen,
// and a spoken test of any text with them. "&OK" is the only way out.
#include "platform/forms.h"
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class DataSource;

class frmttstest : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmttstest();
    static QString form_name() { return QStringLiteral("frmttstest"); }

    void Form_Load() override;
    void combovoicenames_Click();
    void Slider_LostFocus(int which); // 0 speed, 1 pitch, 2 volume
    void command3d1_Click();
    void pagerok_Click();

    QGroupBox* SSFrame6;
    QLabel* Label1; // "Voice :"
    QComboBox* combovoicenames;
    QLabel* Label5; // "Speed:"
    QSlider* Slider1;
    QLabel* Label2;
    QLabel* Label6; // "Pitch:"
    QSlider* Slider2;
    QLabel* Label3;
    QLabel* Label7; // "Volume:"
    QSlider* Slider3;
    QLabel* Label4;
    QGroupBox* Frame1; // "Speech Test"
    QLabel* Image3;
    QPlainTextEdit* Text1;
    QPushButton* command3d1;
    QPushButton* pagerok;
    DataSource* dattts;

  protected:
    void reject() override {} // no close box, and Esc does nothing

  private:
    struct SliderField {
        QSlider* slider;
        QLabel* number;
        const char* field;
        const char* label;
        const char* what;
    };
    std::array<SliderField, 3> sliders() const;
    void store_moved_sliders();
    void show_stored(int which);
    std::array<bool, 3> moved_{};
    bool loading_ = false;
};
