#pragma once
// A temporary installation folder: data/notavo.mdb made fresh for an edition (with or without
// users), a prompts folder beside data/ holding the greeting template, and the working
// folder set to it for the test's lifetime.
#include "platform/wave.h"
#include "store/delivered.h"
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <vector>

namespace testsupport {

// What TempInstall writes into notavo-install.ini.
inline constexpr const char* install_settings_text = "[Support]\n"
                                                     "FaxNumber=555-555-0142\n"
                                                     "Mailbox=support@example.org\n"
                                                     "SuggestionMailbox=ideas@example.org\n"
                                                     "AreaCode=555\n"
                                                     "RecipientName=Notavo Support\n";

class TempInstall {
  public:
    // with_data false: the folders alone, no data file.
    explicit TempInstall(int product_no = 100, std::vector<store::NewUser> users = {},
                         bool with_data = true);
    ~TempInstall();

    QString folder() const { return dir_.path(); }
    QString data_path() const { return dir_.path() + "/data/notavo.mdb"; }
    QString prompts() const { return dir_.path() + "/prompts"; }
    // The sound of the greeting template every installation folder gets.
    static wave::Sound template_greeting();

    // Adds lines to the installation's notavo-install.ini (a [Database] section, say).
    void append_install_settings(const QString& text) const;

    // Plain SQL on the data file, for checking what reached it.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    void exec(const QString& sql, const QVariantList& params = {}) const;
    int count(const QString& sql, const QVariantList& params = {}) const;

  private:
    QTemporaryDir dir_;
    QString old_cwd_;
};

} // namespace testsupport
