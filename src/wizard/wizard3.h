#pragma once
// The wizard's originator page: the user picks or types an important originator. Its list is
// filled once, right after the page shows.
#include "wizard/wizardpage.h"

class QComboBox;
class QTimer;

class wizard3 : public WizardPage {
    Q_OBJECT
  public:
    wizard3();
    static QString form_name() { return QStringLiteral("wizard3"); }
    void listtimer_Timer();
    bool next_checks(QString& go) override;

    QComboBox* emaillist;
    QTimer* listtimer;
};

// The entries the originator list offers, in order: the user's senders, every user's internet
// address, the user's address-book addresses, the local originator names and the "any" entry,
// upper-cased, each text once. A source that fails is logged and the entries read stand.
QStringList originator_entries();
