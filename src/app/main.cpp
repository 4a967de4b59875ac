/*
 * Creates the application, opens the first window and runs the event loop.
 */
#include "app/application.h"

int main(int argc, char** argv) {
    NotavoApplication app(argc, argv);
    start_program();
    return app.exec();
}
