#pragma once
// The pager page: no pager, a numeric pager (its number and alert string) or an alphanumeric
// pager (its service, longest message and ID). Its OK then installs the fax printer.
#include "install/installpage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class PagerTicks;

class velk4 : public InstallPage {
    Q_OBJECT
  public:
    velk4();
    static QString form_name() { return QStringLiteral("velk4"); }

    void Form_Load() override;
    void optn_numericpager_Click(bool on);
    void optn_alphapager_Click(bool on);
    void lengthcombo_Click();
    void alertstring_Change();
    void nextbutton_Click() override;

    QLabel* Label1;
    QCheckBox* optn_numericpager;
    QLabel* img_numericpager;
    QLabel* lbl_numericpager;
    QLabel* lbl_pagerphonenumber;
    QLineEdit* txt_pagerphonenumber;
    QLabel* lbl_numericstring;
    QLineEdit* alertstring;
    QCheckBox* optn_alphapager;
    QLabel* img_alphapager;
    QLabel* lbl_alphapager;
    QLabel* lbl_maxlength;
    QComboBox* lengthcombo;
    QLabel* lbl_pagerservice;
    QComboBox* pagercombo;
    QLabel* lbl_pagerid;
    QLineEdit* pagerphone;
    DataSource* admindata;
    PagerTicks* ticks;

  private:
    void set_numeric_group(bool on);
    void set_alpha_group(bool on);
    // Stores the user's row with these fields and the pager number of the ticked kind.
    bool store(const QString& label, Fields fields);
    bool showing_ = false; // the row is being shown: the boxes' changes are no edits
};
