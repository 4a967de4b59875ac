#include "wizard/wizard12.h"
#include "pictures/wizardpictures.h"
#include "platform/ui.h"
#include "startup/mainwindowface.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

wizard12::wizard12() : WizardPage(form_name(), true) {
    Label23 = text("Label23", "Finished!", 120, 240, 4815, 720, 24, true);
    Label23->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label23->setStyleSheet("color: blue;");
    Label25_0 = text("Label25_0",
                     "You are now set up to enjoy the full benefits of Notavo!: remote retrieval "
                     "of important emails, without the use of a laptop computer.",
                     120, 1200, 4815, 960, 9.75);
    Label25_1 = text("Label25_1",
                     "Be sure to check out all of the other features of the Notavo! Personal "
                     "Setup, including Direct Communications, which will allow you to email, fax "
                     "or page anyone directly from your desktop, and a host of further "
                     "scheduling options.  Thanks again for using Notavo!",
                     120, 2280, 4815, 1800, 9.75);
    finishbutton->setAccessibleName("Finish");
    // The flag is drawn 8 pixels smaller than the button each way, which leaves a margin of 4 on
    // each side; the icon size below has to match, or the picture would be scaled.
    finishbutton->setIcon(
        QIcon(wizardpictures::finish_flag(finishbutton->width() - 8, finishbutton->height() - 8)));
    finishbutton->setIconSize(finishbutton->size() - QSize(8, 8));
    connect(finishbutton, &QPushButton::clicked, this, &wizard12::finishbutton_Click);
}

void wizard12::finishbutton_Click() {
    wizardchain::close_page("wizard11");
    close_page();
    if (MainWindowFace* main = MainWindowFace::if_loaded()) main->refill_filters();
}
