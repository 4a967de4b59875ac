/*
 * Keeps two check boxes from staying set together by using their signals. Each change passes
 * through toggled, which emits Click first and clears the other tick afterwards; that clearing is
 * a change too and emits its own Click with on false.
 */
#include "startup/pagerticks.h"
#include <QCheckBox>
#include <QLineEdit>

PagerTicks::PagerTicks(QCheckBox* numeric, QCheckBox* alpha, QLineEdit* numeric_number,
                       QLineEdit* alpha_number, QObject* parent)
    : QObject(parent), numeric_(numeric), alpha_(alpha), numeric_number_(numeric_number),
      alpha_number_(alpha_number) {
    connect(numeric_, &QCheckBox::toggled, this, [this](bool on) { toggled(Numeric, on); });
    connect(alpha_, &QCheckBox::toggled, this, [this](bool on) { toggled(Alpha, on); });
}

int PagerTicks::kind() const {
    // While the Click handlers of a new tick run, both ticks can be set, and Alpha then wins even
    // if Numeric was the one just set.
    if (alpha_->isChecked()) return Alpha;
    if (numeric_->isChecked()) return Numeric;
    return None;
}

void PagerTicks::set_kind(int kind) {
    if (kind == Numeric) {
        numeric_->setChecked(true);
    } else if (kind == Alpha) {
        alpha_->setChecked(true);
    } else {
        numeric_->setChecked(false);
        alpha_->setChecked(false);
    }
}

QString PagerTicks::number() const {
    switch (kind()) {
    case Alpha: return alpha_number_->text();
    case Numeric: return numeric_number_->text();
    default: return {};
    }
}

void PagerTicks::show_number(const QString& number) {
    for (QLineEdit* box : {numeric_number_, alpha_number_})
        if (box->text() != number) box->setText(number);
}

void PagerTicks::clear_other(int kind) {
    if (kind == Numeric) alpha_->setChecked(false);
    if (kind == Alpha) numeric_->setChecked(false);
}

void PagerTicks::toggled(int kind, bool on) {
    emit Click(kind, on);
    // Only a tick being set clears the other, which ends the chain after one step.
    if (on) clear_other(kind);
}
