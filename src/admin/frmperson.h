#pragma once
// "User Information": a newcomer of a Qira installation registers. The form reserves a free
// ID when it opens and holds a pending new row; the row and its seed rows are written in one
// transaction by the close that passes the checks. It never opens an existing user's row.
#include "platform/forms.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class DataSource;
class PagerTicks;

class frmperson : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmperson();
    static QString form_name() { return QStringLiteral("frmperson"); }

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    // Runs at every attempt to close; setting cancel keeps the form open.
    void Form_Unload(bool& cancel);
    void optn_numericpager_Click(bool on);
    void optn_alphapager_Click(bool on);

    // The ID reserved at opening (or taken at the close when another creator took that one).
    const QString& new_id() const { return new_id_; }

    QTabWidget* tabs;
    QLabel* Label1;
    QLineEdit* username;
    QLabel* Label2;
    QLabel* lblid;
    QLabel* Label3;
    QLineEdit* usertitle;
    QLabel* Label4;
    QLineEdit* company;
    QLabel* Label5;
    QLineEdit* address1;
    QLabel* Label6;
    QLineEdit* address2;
    QLabel* Label7;
    QLineEdit* phone;
    QLabel* Label8;
    QLineEdit* extension;
    QLabel* Label9;
    QLineEdit* fax;
    QLabel* Label10;
    QLineEdit* emailname;
    QGroupBox* Frame1;
    QLabel* Label11;
    QLineEdit* txtpop3host;
    QLabel* Label12;
    QLineEdit* txtpop3acctname;
    QLabel* Label13;
    QLineEdit* txtpop3password;
    QCheckBox* optn_numericpager;
    QLabel* Label14;
    QLineEdit* txt_pagerphonenumber;
    QLabel* Label15;
    QLineEdit* alertstring;
    QCheckBox* optn_alphapager;
    QLabel* Label16;
    QComboBox* lengthcombo;
    QLabel* Label17;
    QComboBox* pagercombo;
    QLabel* Label18;
    QLineEdit* pagerphone;
    QCheckBox* SSCheck1;
    QPushButton* Command1;
    QPushButton* Command2;
    DataSource* persondata;
    PagerTicks* pager_ticks;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    bool checks_pass();
    bool store_newcomer();
    QString new_id_;
    QString stored_pin_;
    bool closed_ = false;
};
