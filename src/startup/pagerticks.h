#pragma once
// The two pager-kind ticks of the windows that edit a user's pager: a numeric and an
// alphanumeric tick that clear each other (both may be clear; no exclusive group), each
// with the box that takes that kind's number. Both boxes stand for the one field pagernumber.
#include <QObject>
#include <QString>

class QCheckBox;
class QLineEdit;

class PagerTicks : public QObject {
    Q_OBJECT
  public:
    enum Kind { None = 0, Numeric = 1, Alpha = 2 };

    PagerTicks(QCheckBox* numeric, QCheckBox* alpha, QLineEdit* numeric_number,
               QLineEdit* alpha_number, QObject* parent = nullptr);

    // 2 when the alphanumeric tick is set, 1 when the numeric one is, else 0.
    int kind() const;
    // Sets the ticks as a stored pagertype gives them (from code, so the handlers run);
    // a value other than 0, 1 or 2 clears both.
    void set_kind(int kind);
    // The number in the box of the ticked kind; null when neither tick is set.
    QString number() const;
    // Both boxes show the stored number.
    void show_number(const QString& number);
    // Clears the tick that is not `kind` (a handler calls it at its own step; otherwise it
    // happens once the handlers of the tick just set have run).
    void clear_other(int kind);

  signals:
    // A tick changed, by the user or from code: kind 1 or 2, on whether it is now set.
    void Click(int kind, bool on);

  private:
    void toggled(int kind, bool on);
    QCheckBox* numeric_;
    QCheckBox* alpha_;
    QLineEdit* numeric_number_;
    QLineEdit* alpha_number_;
};
