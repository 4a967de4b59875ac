// Several workstations on one installation: each is a process of its own (this test program
// run again, serving commands on its standard input) that starts up in the installation folder
// as the program does, logs in and works through the real windows. The same assertions hold
// with the data in the SQLite file and on the private PostgreSQL server.
#include "admin/admin.h"
#include "app/forms_setup.h"
#include "contacts/frmfaxtech.h"
#include "contacts/unimsg.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "platform/program.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/titlebox.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/pgserver.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>

using namespace testsupport;

namespace {

constexpr int reply_wait_ms = 60000;
constexpr const char* reply_mark = "@workstation ";

// What a workstation answered: "ok" or "fail", a result, and the message boxes it showed.
struct Reply {
    bool ok = false;
    QString result;
    QStringList boxes;
};

// One workstation process, driven a command at a time.
class Workstation {
  public:
    explicit Workstation(const QString& folder) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("NOTAVO_WORKSTATION_FOLDER", folder);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=Workstation.DISABLED_Serve"});
        started_ = process_.waitForStarted(reply_wait_ms);
    }
    ~Workstation() { quit(); }
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    // Sends a command without waiting for its answer (several workstations at once).
    void post(const QStringList& command) {
        process_.write((command.join('\t') + "\n").toUtf8());
        process_.waitForBytesWritten(reply_wait_ms);
    }
    // The answer to the command posted last.
    Reply answer() {
        Reply r;
        QElapsedTimer waited;
        waited.start();
        QString line;
        // The test framework's own lines come on the same output; answers carry a mark.
        while (!line.startsWith(reply_mark)) {
            while (!process_.canReadLine()) {
                if (process_.state() != QProcess::Running || waited.elapsed() > reply_wait_ms) {
                    r.result = "no answer: " + log_ + QString::fromUtf8(process_.readAll()) +
                               QString::fromUtf8(process_.readAllStandardError());
                    return r;
                }
                process_.waitForReadyRead(200);
            }
            line = QString::fromUtf8(process_.readLine()).chopped(1);
            if (!line.startsWith(reply_mark)) log_ += line + "\n";
        }
        const QStringList parts = line.mid(int(std::strlen(reply_mark))).split('\t');
        r.ok = parts.value(0) == "ok";
        r.result = parts.value(1);
        if (parts.size() > 2) r.boxes = parts.mid(2);
        return r;
    }
    Reply run(const QStringList& command) {
        post(command);
        return answer();
    }
    void quit() {
        if (process_.state() == QProcess::NotRunning) return;
        post({"quit"});
        if (!process_.waitForFinished(reply_wait_ms)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        // The workstation's own test failures come out as its exit code.
        EXPECT_EQ(process_.exitCode(), 0)
            << log_.toStdString() << process_.readAllStandardOutput().toStdString()
            << process_.readAllStandardError().toStdString();
    }
    bool started() const { return started_; }

  private:
    QProcess process_;
    bool started_ = false;
    QString log_;
};

std::string show(const Reply& r) {
    return (r.result + " | " + r.boxes.join(" | ")).toStdString();
}

const std::vector<store::NewUser> users{{"Pat Smith", "101", "1111", true},
                                        {"Lee Jones", "102", "2222", true},
                                        {"Sam Ray", "103", "3333", true}};

class Workstations : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        install.emplace(100, users, true, GetParam());
        // Every user may send faxes, to a recipient with a fax number.
        install->exec("update system set sysgofax = -1");
        install->exec("update people set faxsendenable = -1, fax = '555-0100', phone = "
                      "'555-0199'");
    }
    void TearDown() override { install.reset(); }
    std::unique_ptr<Workstation> start_as(const QString& name, const QString& pin) {
        auto w = std::make_unique<Workstation>(install->folder());
        EXPECT_TRUE(w->started());
        const Reply r = w->run({"login", name, pin});
        EXPECT_TRUE(r.ok) << show(r);
        return w;
    }
    int rows(const QString& sql, const QVariantList& params = {}) const {
        return install->count(sql, params);
    }
    std::optional<TempInstall> install;
};

// The number of rows each message text has in the queue, for texts with this prefix.
std::map<QString, int> queued_texts(const TempInstall& install, const QString& prefix) {
    std::map<QString, int> seen;
    for (const QString& text : install.column("select msgtosend from logsend"))
        if (text.startsWith(prefix)) ++seen[text];
    return seen;
}

} // namespace

TEST_P(Workstations, AnEditIsSeenByTheOtherWorkstationsNextRead) {
    auto first = start_as("Pat Smith", "1111");
    auto second = start_as("Lee Jones", "2222");
    Reply r = second->run({"show-title", "103"});
    ASSERT_TRUE(r.ok) << show(r);
    EXPECT_EQ(r.result, "");

    r = first->run({"edit-title", "103", "Night shift; 'B' \u00e9quipe"});
    ASSERT_TRUE(r.ok) << show(r);
    r = second->run({"show-title", "103"});
    ASSERT_TRUE(r.ok) << show(r);
    EXPECT_EQ(r.result, "Night shift; 'B' \u00e9quipe");

    // And the other way round, on a user the first has on screen.
    r = second->run({"edit-title", "101", "Desk 2"});
    ASSERT_TRUE(r.ok) << show(r);
    r = first->run({"show-title", "101"});
    EXPECT_EQ(r.result, "Desk 2") << show(r);
}

TEST_P(Workstations, TwoComposersAndASupportRequestQueueEveryRowOnce) {
    constexpr int sends = 40;
    auto pat = start_as("Pat Smith", "1111");
    auto lee = start_as("Lee Jones", "2222");
    auto sam = start_as("Sam Ray", "3333");
    // All three at once.
    pat->post({"compose", "Sam Ray", "pat-", QString::number(sends)});
    lee->post({"compose", "Sam Ray", "lee-", QString::number(sends)});
    sam->post({"support", "sam-", QString::number(sends)});
    for (Workstation* w : {pat.get(), lee.get(), sam.get()}) {
        const Reply r = w->answer();
        EXPECT_TRUE(r.ok) << show(r);
        EXPECT_EQ(r.result, QString::number(sends)) << show(r);
    }
    for (const char* prefix : {"pat-", "lee-"}) {
        SCOPED_TRACE(prefix);
        const auto seen = queued_texts(*install, prefix);
        EXPECT_EQ(int(seen.size()), sends);
        for (int i = 0; i < sends; ++i)
            EXPECT_EQ(seen.count(prefix + QString::number(i)) ? seen.at(prefix + QString::number(i))
                                                              : 0,
                      1)
                << i;
    }
    EXPECT_EQ(int(queued_texts(*install, "DESCRIPTION : sam-").size()), sends);
    EXPECT_EQ(rows("select * from logsend"), 3 * sends);
    EXPECT_EQ(rows("select * from zError"), 0);
}

// Pat and Lee, two supervisors at two workstations, each take away the other: Pat deletes Lee
// or takes Lee's right while Lee takes Pat's. In every order (one after the other, or one
// inside its write transaction while the other acts) a supervisor stays, and the one refused
// is told why.
TEST_P(Workstations, TheLastSupervisorStaysWhateverTheOrder) {
    enum class Order { PatFirst, LeeFirst, PatHoldingTheLock, LeeHoldingTheLock };
    const Order orders[] = {Order::PatFirst, Order::LeeFirst, Order::PatHoldingTheLock,
                            Order::LeeHoldingTheLock};
    for (const bool pat_deletes : {true, false}) {
        for (const Order order : orders) {
            SCOPED_TRACE(std::string(pat_deletes ? "delete" : "untick") + " order " +
                         std::to_string(int(order)));
            TearDown();
            SetUp();
            install->exec("update people set supervisor = 0 where id = '103'");
            auto pat = start_as("Pat Smith", "1111");
            auto lee = start_as("Lee Jones", "2222");
            ASSERT_TRUE(pat->run({"show-title", "102"}).ok);
            ASSERT_TRUE(lee->run({"show-title", "101"}).ok);
            const QStringList pats_act =
                pat_deletes ? QStringList{"delete-user", "102"} : QStringList{"untick", "102"};
            const QStringList lees_act{"untick", "101"};
            Reply pats, lees;
            // The second one acts while the first is inside its write transaction, and waits.
            const auto holding = [&](Workstation& first, const QStringList& first_act,
                                     Reply& first_reply, Workstation& second,
                                     const QStringList& second_act, Reply& second_reply) {
                ASSERT_TRUE(first.run({"begin"}).ok);
                first_reply = first.run(first_act);
                second.post(second_act);
                // Long enough for it to meet the lock, well within its wait for it.
                QThread::msleep(1500);
                ASSERT_TRUE(first.run({"commit"}).ok);
                second_reply = second.answer();
            };
            switch (order) {
            case Order::PatFirst:
                pats = pat->run(pats_act);
                lees = lee->run(lees_act);
                break;
            case Order::LeeFirst:
                lees = lee->run(lees_act);
                pats = pat->run(pats_act);
                break;
            case Order::PatHoldingTheLock:
                holding(*pat, pats_act, pats, *lee, lees_act, lees);
                break;
            case Order::LeeHoldingTheLock:
                holding(*lee, lees_act, lees, *pat, pats_act, pats);
                break;
            }
            const bool pat_first = order == Order::PatFirst || order == Order::PatHoldingTheLock;
            const Reply& done = pat_first ? pats : lees;
            const Reply& refused = pat_first ? lees : pats;
            EXPECT_TRUE(done.ok) << show(done);
            EXPECT_FALSE(refused.ok) << show(refused);
            const QString told =
                !pat_first && pat_deletes
                    ? "This user is the last one with supervisor rights and cannot be deleted."
                    : "You cannot remove yourself as administrator unless there is another "
                      "administrator on your system.";
            EXPECT_TRUE(refused.boxes.join('\n').contains(told)) << show(refused);
            EXPECT_EQ(rows("select * from people where supervisor <> 0"), 1);
            EXPECT_EQ(rows("select * from people"), pat_deletes && pat_first ? 2 : 3);
            EXPECT_EQ(rows("select * from zError"), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, Workstations, ::testing::ValuesIn(both_engines), engine_name);

// The server stopped in the middle of a session: the workstation is told, nothing it did then
// is claimed or half-stored, and the next action reconnects and goes on.
TEST(WorkstationOnServer, TheServerStoppedMidSessionIsToldAndTheNextActionReconnects) {
    PgServer server; // stopped and started by this test alone
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    const QString conninfo = server.create_database();
    ASSERT_FALSE(conninfo.isEmpty());
    TempInstall install(100, users, false, Engine::SQLite);
    {
        QProcess maker;
        maker.start(NOTAVO_NEWDATA,
                    {"--postgres", conninfo, "--product", "100", "--user", "Pat Smith", "101",
                     "1111", "--supervisor", "--user", "Sam Ray", "103", "3333"});
        ASSERT_TRUE(maker.waitForFinished(60000));
        ASSERT_EQ(maker.exitCode(), 0) << maker.readAll().toStdString();
    }
    install.append_install_settings("[Database]\nEngine=postgresql\nConnection=" + conninfo + "\n");
    const QString database = server.last_database();
    server.exec(database, "update system set sysgofax = -1; update people set faxsendenable = "
                          "-1, fax = '555-0100', phone = '555-0199'");

    Workstation pat(install.folder());
    Reply r = pat.run({"login", "Pat Smith", "1111"});
    ASSERT_TRUE(r.ok) << show(r);
    r = pat.run({"compose", "Sam Ray", "before-", "1"});
    ASSERT_TRUE(r.ok) << show(r);

    ASSERT_TRUE(server.stop());
    r = pat.run({"compose", "Sam Ray", "during-", "1"});
    EXPECT_FALSE(r.ok) << show(r);
    ASSERT_FALSE(r.boxes.isEmpty()) << show(r);
    EXPECT_TRUE(r.boxes.join('\n').contains("The connection to the database server was lost."))
        << show(r);
    EXPECT_FALSE(r.boxes.join('\n').contains("Your message has been sent!")) << show(r);

    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    r = pat.run({"compose", "Sam Ray", "after-", "1"});
    EXPECT_TRUE(r.ok) << show(r);
    EXPECT_EQ(r.result, "1") << show(r);
    r = pat.run({"edit-title", "103", "Back again"});
    EXPECT_TRUE(r.ok) << show(r);
    pat.quit();

    EXPECT_EQ(server.scalar(database, "select string_agg(msgtosend, ',' order by msgtosend) "
                                      "from logsend"),
              "after-0,before-0");
    EXPECT_EQ(server.scalar(database, "select position from people where id = '103'"),
              "Back again");
}

// The workstation itself, run by the tests above in a process of its own.
namespace {

QString one_line(QString s) {
    return s.replace('\n', ' ').replace('\r', ' ').replace('\t', ' ');
}

admin& open_admin() {
    auto& w = forms::form<admin>();
    // Beside the main window; which of them is active does not matter here.
    w.show();
    w.Timer1_Timer();
    QCoreApplication::processEvents();
    return w;
}

// Shows the user of this id in the Administrator Utility, reading the row anew.
bool show_user(admin& w, const QString& id) {
    // As a user does to see a row again: another user first, then this one.
    if (w.shown_id() == id && w.userlist->count() > 1) {
        w.userlist->setCurrentRow(w.userlist->currentRow() == 0 ? 1 : 0);
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < w.userlist->count(); ++i)
        if (w.userlist->item(i)->data(Qt::UserRole).toString() == id) {
            w.userlist->setCurrentRow(i);
            QCoreApplication::processEvents();
            return w.shown_id() == id;
        }
    return false;
}

// Sends messages by fax from the composer, one window each; how many were told as sent.
int compose(const QString& recipient, const QString& prefix, int count, QStringList& boxes) {
    int sent = 0;
    for (int i = 0; i < count; ++i) {
        // A window left by a failure that escaped it is not reused.
        if (forms::loaded<unimsg>()) forms::unload(unimsg::form_name());
        unimsg& w = forms::form<unimsg>();
        w.show();
        const int index = w.combopeople->findText(recipient);
        if (index < 0) {
            boxes << "no recipient " + recipient;
            forms::unload(unimsg::form_name());
            continue;
        }
        w.combopeople->setCurrentIndex(index);
        emit w.combopeople->activated(index);
        w.txtmessage->setPlainText(prefix + QString::number(i));
        w.optionfax->setChecked(true);
        const qsizetype before = boxes.size();
        click(w.Command1);
        for (qsizetype b = before; b < boxes.size(); ++b)
            if (boxes[b] == "Your message has been sent!") ++sent;
        if (forms::loaded<unimsg>()) forms::unload(unimsg::form_name());
    }
    return sent;
}

int support_requests(const QString& prefix, int count, QStringList& boxes) {
    int sent = 0;
    for (int i = 0; i < count; ++i) {
        User::support_mode = "email";
        frmfaxtech& f = forms::form<frmfaxtech>();
        f.txtdescription->setPlainText(prefix + QString::number(i));
        f.combosubject->setCurrentIndex(1);
        const qsizetype before = boxes.size();
        click(f.emailsend);
        for (qsizetype b = before; b < boxes.size(); ++b)
            if (boxes[b].startsWith("Your message has been submitted.")) ++sent;
        if (forms::loaded<frmfaxtech>()) forms::unload(frmfaxtech::form_name());
    }
    return sent;
}

} // namespace

// One command of the workstation; false when it gave no answer.
bool serve(const QStringList& cmd, const std::function<void(bool, const QString&)>& reply,
           QStringList& boxes) {
    const QString& what = cmd.value(0);
    if (what == "login") {
        auto& box = forms::form<titlebox>();
        box.username->setText(cmd.value(1));
        box.password->setText(cmd.value(2));
        click(box.okbutton);
        reply(!forms::loaded<titlebox>() && !User::cur_user_id.isEmpty(), User::data_path);
    } else if (what == "edit-title") {
        admin& w = open_admin();
        const bool shown = show_user(w, cmd.value(1));
        w.usertitle->setText(cmd.value(2));
        const bool stored = shown && w.commit_row("workstation ");
        reply(stored, w.usertitle->text());
    } else if (what == "show-title") {
        admin& w = open_admin();
        const bool shown = show_user(w, cmd.value(1));
        reply(shown, w.usertitle->text());
    } else if (what == "compose") {
        const int sent = compose(cmd.value(1), cmd.value(2), cmd.value(3).toInt(), boxes);
        reply(sent == cmd.value(3).toInt(), QString::number(sent));
    } else if (what == "support") {
        const int sent = support_requests(cmd.value(1), cmd.value(2).toInt(), boxes);
        reply(sent == cmd.value(2).toInt(), QString::number(sent));
    } else if (what == "delete-user") {
        admin& w = open_admin();
        const bool shown = show_user(w, cmd.value(1));
        w.Toolbar1_ButtonClick(2);
        reply(shown && w.shown_id() != cmd.value(1), w.shown_id());
    } else if (what == "untick") {
        // Takes the supervisor right of the user of this id.
        admin& w = open_admin();
        const bool shown = show_user(w, cmd.value(1));
        w.supervisor->setChecked(false);
        reply(shown && !w.supervisor->isChecked(), w.username->text());
    } else if (what == "begin") {
        // The commands up to "commit" run inside one write transaction, holding the lock.
        Database::open(User::data_path)->begin();
        reply(true, {});
    } else if (what == "commit") {
        Database::open(User::data_path)->commit();
        reply(true, {});
    } else {
        reply(false, "unknown command " + what);
    }
    return true;
}

TEST(Workstation, DISABLED_Serve) {
    forms::unload_all();
    User::reset_all();
    register_forms();
    program::set_end_hook([] {});
    ASSERT_TRUE(QDir::setCurrent(qEnvironmentVariable("NOTAVO_WORKSTATION_FOLDER")));
    // This workstation has seen the wizard's offer.
    profile::WritePrivateProfileString("User Info", "firsttime", "False", "notavo.ini");
    QStringList boxes;
    ui::set_message_box_hook([&](const ui::MessageBoxCall& call) {
        boxes << one_line(call.text);
        if (call.buttons & QMessageBox::Yes) return QMessageBox::Yes;
        return QMessageBox::Ok;
    });
    ui::set_modal_hook([&](QWidget* form) {
        boxes << "modal " + form->objectName();
        form->close();
    });
    auto reply = [&](bool ok, const QString& result) {
        std::cout << reply_mark << (ok ? "ok" : "fail") << '\t' << one_line(result).toStdString();
        for (const QString& b : boxes)
            std::cout << '\t' << b.toStdString();
        std::cout << std::endl;
        boxes.clear();
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList cmd = QString::fromStdString(line).split('\t');
        if (cmd.value(0) == "quit") break;
        // Each command runs as a handler of a window event does, so that a failure escaping it
        // meets the program's failure guard (logged and shown) as a user's action would.
        bool handled = false, answered = false;
        QTimer::singleShot(0, qApp, [&] {
            struct Done {
                bool& flag;
                ~Done() { flag = true; }
            } done{handled};
            answered = serve(cmd, reply, boxes);
        });
        while (!handled)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!answered) reply(false, "the command ended in a failure");
    }
    forms::unload_all();
    basCommon::app_db.reset();
}
