#pragma once
// The login box: the program's first window. Loading it runs the start-up: it finds and
// opens the data file, reads the installation's settings row, pre-fills a remembered login
// and starts the first-time flow of an empty installation.
#include "platform/forms.h"
#include <QDialog>
#include <QVariantList>
#include <memory>

class QLineEdit;
class QCheckBox;
class QPushButton;
class QLabel;
class DataSource;
class Database;
struct DataLocation;

// A folder joined with a file name by one "/" (none added when the folder ends with one).
QString join_folder(const QString& folder, const QString& name);

// Opens the data file for the start-up: besides Database::open's failures, a file this
// account may only read, and a database without the program's tables, are failures too.
std::shared_ptr<Database> open_data_file(const QString& path);

// The ids of the people of this name, compared without regard to case, in the order of their
// ids.
QVariantList ids_named(const QString& name);

class titlebox : public QDialog, public FormBase {
    Q_OBJECT
  public:
    titlebox();
    ~titlebox() override;
    static QString form_name() { return QStringLiteral("titlebox"); }

    void Form_Load() override;
    void okbutton_Click();
    void canceltitle_Click();

    // Loads the login box and shows it, unless its load closed it.
    static void show_first();

    QLineEdit* username;
    QLineEdit* password;
    QCheckBox* remlogin;
    QPushButton* okbutton;
    QPushButton* canceltitle;
    QLabel* Label7;
    DataSource* Data1;

  protected:
    void reject() override; // no close box: Esc does nothing

  private:
    void locate_data_file();
    void open_server_database(const QString& folder, const DataLocation& where);
    void prefill_login();
    void read_system_row();
    void first_install_flow();
    void supervisor_bootstrap();
    void wrong_pin();
    void name_not_found();
    void too_many_failures();
    void good_login();
};
