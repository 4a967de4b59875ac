#pragma once
// The application object: a failure that escapes every handler is caught here, logged and
// shown, and the program goes on.
#include <QApplication>

class NotavoApplication : public QApplication {
public:
    NotavoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Registers the windows, loads the login box and shows it (the program's first window).
void start_program();
