#include "personal/setup.h"
#include "platform/named.h"
#include "platform/toolbar.h"
#include "store/datasource.h"
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>

setup::setup() {
    Toolbar1 = named(new Toolbar(this), "Toolbar1");
    addToolBar(Toolbar1);
    const char* tips[] = {"Schedule is ON",          "Notavo! VavOridiza",       "Passwords",
                          "Personal Setup Wizard",   "Record Voice Mail Prompt", "Administrator Utility",
                          "On-Line Help",            "Email Download Schedule"};
    for (int i = 0; i < 8; ++i) {
        if (i > 0) Toolbar1->add_separator();
        Toolbar1->add_button(tips[i], QIcon(), QString("button%1").arg(2 * i + 1));
    }
    usertab = named(new QTabWidget(this), "usertab");
    for (const char* t : {"Filter", "Schedule", "Communications", "Address Book"})
        usertab->addTab(new QWidget, t);
    setCentralWidget(usertab);
    MsgCountLbl = named(new QLabel(this), "MsgCountLbl");
    tmrmain = named(new QTimer(this), "tmrmain");
    tmrmain->setInterval(1);
    connect(tmrmain, &QTimer::timeout, this, &setup::tmrmain_Timer);
    tmraddressbook = named(new QTimer(this), "tmraddressbook");
    tmraddressbook->setInterval(1);
    datuser = new DataSource(this);

    menufile = menuBar()->addMenu("&File");
    menufileexit = menufile->addAction("E&xit");
    commmenu = menuBar()->addMenu("&Action");
    commsendunimsg = commmenu->addAction("Send a &Vavoridiza");
    menufileschedule = commmenu->addAction("&Turn Schedule OFF");
    menuview = menuBar()->addMenu("&View");
    menuviewfilter = menuview->addAction("Filte&r");
    menuviewschedule = menuview->addAction("Sch&edule");
    menuviewcommsetup = menuview->addAction("Comm&unications Setup");
    menuviewdir = menuview->addAction("&Address Book");
    menuview->addSeparator();
    viewadmin = menuview->addAction("&Administrator Utility");
    viewpasswords = menuview->addAction("&Passwords");
    viewwizard = menuview->addAction("&Personal Setup Wizard");
    viewvoicemail = menuview->addAction("&Voice Mail Setup");
    viewemail = menuview->addAction("&Email download schedule");
    menuhelp = menuBar()->addMenu("&Help");
    menuhelpcontents = menuhelp->addAction("&Contents");
    menuhelpsearch = menuhelp->addAction("&Search for Help on..");
    menuhelptech = menuhelp->addAction("&Obtaining Technical Support");
    menuhelp->addSeparator();
    menuhelpabout = menuhelp->addAction("&About Notavo!");
}

setup::~setup() = default;

void setup::Form_Load() {}

void setup::tmrmain_Timer() { tmrmain->stop(); }
