#pragma once
// The Personal Setup main window: toolbar, menus, the four tabs and the status bar. It is the
// one window whose closing ends the program.
#include "platform/forms.h"
#include <QMainWindow>

class QAction;
class QMenu;
class QTabWidget;
class QTimer;
class QLabel;
class Toolbar;
class DataSource;

class setup : public QMainWindow, public FormBase {
    Q_OBJECT
public:
    setup();
    ~setup() override;
    static QString form_name() { return QStringLiteral("setup"); }

    void Form_Load() override;
    void tmrmain_Timer();

    Toolbar* Toolbar1;
    QTabWidget* usertab;
    QLabel* MsgCountLbl;
    QTimer* tmrmain;
    QTimer* tmraddressbook;
    DataSource* datuser;

    QMenu* menufile;
    QAction* menufileexit;
    QMenu* commmenu;
    QAction* commsendunimsg;
    QAction* menufileschedule;
    QMenu* menuview;
    QAction* menuviewfilter;
    QAction* menuviewschedule;
    QAction* menuviewcommsetup;
    QAction* menuviewdir;
    QAction* viewadmin;
    QAction* viewpasswords;
    QAction* viewwizard;
    QAction* viewvoicemail;
    QAction* viewemail;
    QMenu* menuhelp;
    QAction* menuhelpcontents;
    QAction* menuhelpsearch;
    QAction* menuhelptech;
    QAction* menuhelpabout;
};
