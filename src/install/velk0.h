#pragma once
// The first user page: the installer's name, three-digit ID and four-digit PIN. Its OK
// begins the installation: the first user with every right, the seed rows and the
// installation's channels in the settings row (the greeting file follows once it is done).
#include "install/installpage.h"

class QLineEdit;

class velk0 : public InstallPage {
    Q_OBJECT
  public:
    velk0();
    static QString form_name() { return QStringLiteral("velk0"); }

    void Form_Load() override;
    void nextbutton_Click() override;

    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label5; // "Name:"
    QLabel* Label6; // "ID :"
    QLabel* Label7; // "Password :"
    QLineEdit* username;
    QLineEdit* idtext;
    QLineEdit* passwordtext;

  private:
    // The first check that fails, with its message and the box it names; none when all pass.
    bool refused();
    void save_first_user();
};

// Every character is an ASCII digit 0-9 (and there is at least one).
bool all_digits(const QString& text);
