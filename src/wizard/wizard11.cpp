#include "wizard/wizard11.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "startup/rowwrite.h"
#include "store/datasource.h"
#include "store/voices.h"
#include "wizard/ownrow.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

wizard11::wizard11() : WizardPage(form_name()) {
    Label13 = text("Label13",
                   "The final step is to set up Notavo!'s Text-to-Speech voice to suit your "
                   "preferences.  You may choose from one of the ten voices offered with "
                   "Notavo!, and you may further indicate the speed and pitch of the voice.",
                   120, 120, 4815, 1320, 9.75);
    auto red = [this](const char* name, const QString& caption, double top) {
        QLabel* l = text(name, caption, 240, top, 900, 285, 8.25, true);
        l->setStyleSheet("color: red;");
        return l;
    };
    QLabel* voice_label = red("Label14", "Voice", 1620);
    Combo2 = named(new QComboBox(Frame1), "Combo2");
    ui::place_twips(Combo2, 1200, 1590, 2415, 315);
    voice_label->setBuddy(Combo2);
    // Both bars are set to 100 here, before their signals are connected further down, so building
    // the page stores nothing.
    auto bar = [this](const char* name, int low, int high, double top) {
        auto* b = named(new QScrollBar(Qt::Horizontal, Frame1), name);
        b->setRange(low, high);
        b->setSingleStep(1);
        b->setValue(100);
        // A drag stores when the thumb is released; an arrow click stores at once.
        b->setTracking(false);
        ui::place_twips(b, 1200, top, 2415, 255);
        return b;
    };
    red("Label16", "Pitch", 2280);
    HScroll1 = bar("HScroll1", 50, 400, 2295);
    Label15 = text("Label15", "8", 3720, 2280, 735, 285);
    red("Label17", "Speed", 2880);
    speedbar = bar("speedbar", 50, 250, 2895);
    speedvalue = text("speedvalue", "8", 3720, 2880, 735, 285);
    text("Label18", "WPM", 3720, 3165, 735, 285);
    SSCommand6 = named(new QPushButton("Test these settings", Frame1), "SSCommand6");
    SSCommand6->setAutoDefault(false);
    ui::place_twips(SSCommand6, 2880, 3960, 2055, 495);
    speedpitch = named(new DataSource(this), "speedpitch");

    // Index -1 means that no voice is selected, which is not a choice to store.
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) Combo2_Click();
    });
    connect(HScroll1, &QScrollBar::valueChanged, this, &wizard11::HScroll1_Change);
    connect(speedbar, &QScrollBar::valueChanged, this, &wizard11::speedbar_Change);
    connect(SSCommand6, &QPushButton::clicked, this, &wizard11::SSCommand6_Click);
}

void wizard11::Form_Load() {
    WizardPage::Form_Load();
    Trap trap = Trap::silent();
    trap([&] { open_own_row(speedpitch); });
    trap([&] {
        // Filling chooses nothing: the first entry would otherwise be taken as a choice.
        const QSignalBlocker quiet(Combo2);
        for (const QString& name : store::voice_names())
            Combo2->addItem(name);
        Combo2->setCurrentIndex(-1);
    });
    show_row(trap);
}

void wizard11::show_row(Trap& trap) {
    trap([&] {
        const QVariant voice = speedpitch->recordset().field("voicetypeid");
        if (voice.isValid() && voice.toInt() >= 0 && voice.toInt() < Combo2->count())
            Combo2->setCurrentIndex(voice.toInt());
    });
    // A stored value beyond a bar's range is shown beside the bar, which stays where it is.
    const std::tuple<QScrollBar*, QLabel*, const char*> bars[] = {
        {HScroll1, Label15, "voicepitch"}, {speedbar, speedvalue, "voicespeed"}};
    for (const auto& [b, number, field] : bars) {
        trap([&] {
            const QVariant stored = speedpitch->recordset().field(field);
            if (!stored.isValid()) return;
            const int v = stored.toInt();
            if (v >= b->minimum() && v <= b->maximum()) b->setValue(v);
            number->setText(QString::number(v));
        });
    }
}

void wizard11::store(const QString& field, const QVariant& value, const QString& label) {
    Trap trap(label);
    if (write_field(trap, *speedpitch, field, value)) return;
    {
        // Back to what is stored, without storing it again.
        const QSignalBlocker quiet_voice(Combo2), quiet_pitch(HScroll1), quiet_speed(speedbar);
        Trap showing = Trap::silent();
        show_row(showing);
    }
    ui::tell_not_saved("voice setting");
}

void wizard11::Combo2_Click() {
    store("voicetypeid", Combo2->currentIndex(), "wizard1_combo2_click ");
}

void wizard11::HScroll1_Change() {
    // The number changes before the store, so it follows the bar even when the write fails.
    Label15->setText(QString::number(HScroll1->value()));
    store("voicepitch", HScroll1->value(), "wizard1_hscroll1_click ");
}

void wizard11::speedbar_Change() {
    speedvalue->setText(QString::number(speedbar->value()));
    store("voicespeed", speedbar->value(), "wizard1_speedbar_click ");
}

void wizard11::SSCommand6_Click() {
    Trap trap = Trap::silent();
    trap([&] {
        // The values come from the controls as they stand, so a setting whose store failed can
        // still be heard.
        basCommon::tts_speed = speedbar->value();
        basCommon::tts_pitch = HScroll1->value();
        basCommon::tts_volume = 14;
        basCommon::tts_voice = Combo2->currentIndex();
        basCommon::tts_text = test_sentence;
    });
    trap([&] { basCommon::tts_test(basCommon::tts_text); });
    trap([&] { ui::do_events(); });
}
