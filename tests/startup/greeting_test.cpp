/*
 * Checks how greeting files are named, handed to new users and removed with them, in a temporary
 * installation. The Greeting fixture's open() must run before anything that needs the prompts
 * folder or the database, since it sets the shared data path and connection. Several users can map
 * to one file name, so the tests centre on not overwriting or deleting a file that another user
 * still has.
 */
#include "platform/error.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/greeting.h"
#include "support/session.h"
#include <QFile>

using testsupport::TempInstall;

namespace {

class Greeting : public testsupport::SessionTest {
  protected:
    void open(std::vector<store::NewUser> users) {
        install.emplace(100, std::move(users));
        User::data_path = install->data_path();
        basCommon::app_db = Database::open(User::data_path);
    }
    QString file(const QString& name) const { return install->prompts() + "/" + name; }
    std::optional<TempInstall> install;
};

} // namespace

TEST_F(Greeting, FileNamesFromDigitIdsOnly) {
    // At most the first three digits are kept and five zeros follow, so 100 and 1005 both give
    // 10000000.wav while 42 gives 4200000.wav. Only ASCII digits count: the last id is made of
    // Arabic-Indic ones and gets no name.
    struct {
        const char* id;
        const char* name;
    } cases[] = {{"100", "10000000.wav"}, {"1005", "10000000.wav"}, {"42", "4200000.wav"},
                 {"012", "01200000.wav"}, {"", ""},  {"1a", ""}, {"../1", ""},
                 {"\u0661\u0662", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(greeting::file_name(QString::fromUtf8(c.id)), QString::fromUtf8(c.name)) << c.id;
}

TEST_F(Greeting, TheTemplateNeverReplacesAnotherUsersGreeting) {
    open({{"Ann", "100", "1111", true}, {"Bob", "77", "2222", false}});
    EXPECT_EQ(greeting::prompts_folder(), install->prompts());
    // 100's own recording.
    QFile own(file("10000000.wav"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("recorded");
    own.close();
    install->exec("INSERT INTO people (id, description) VALUES ('1005', 'Cy')");
    // Id 1005 maps to the file 100 has already recorded, so nothing is copied.
    EXPECT_EQ(greeting::give_new_user_greeting("1005"), greeting::NewGreeting::Shared);
    QFile kept(file("10000000.wav"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("recorded"));

    // A recorded greeting named in leavemsg counts too.
    install->exec("UPDATE people SET leavemsg = '4200000.wav' WHERE id = '77'");
    install->exec("INSERT INTO people (id, description) VALUES ('42', 'Di')");
    // Id 42 maps to 4200000.wav, the name just stored for user 77.
    EXPECT_EQ(greeting::give_new_user_greeting("42"), greeting::NewGreeting::Shared);

    install->exec("INSERT INTO people (id, description) VALUES ('300', 'Ed')");
    EXPECT_EQ(greeting::give_new_user_greeting("300"), greeting::NewGreeting::Copied);
    EXPECT_EQ(QFile(file("30000000.wav")).size(), QFile(greeting::template_path()).size());

    // Deleting: a shared file stays, one nobody else owns goes.
    EXPECT_TRUE(greeting::remove_user_greeting(*basCommon::app_db, "1005"));
    // User 100 still maps to this file.
    EXPECT_TRUE(QFile::exists(file("10000000.wav")));
    // The row goes first; while it exists, 300 still owns the file.
    install->exec("DELETE FROM people WHERE id = '300'");
    EXPECT_TRUE(greeting::remove_user_greeting(*basCommon::app_db, "300"));
    EXPECT_FALSE(QFile::exists(file("30000000.wav")));
}

TEST_F(Greeting, AMissingTemplateOrABadIdIsAFailure) {
    open({});
    QFile::remove(greeting::template_path());
    EXPECT_THROW(greeting::give_new_user_greeting("100"), AppError);
    // The failed call must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(file("10000000.wav")));
    EXPECT_THROW(greeting::give_new_user_greeting("1;2"), AppError);
}
