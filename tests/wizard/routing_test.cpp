// The page chain: what each page's Next, Back and Cancel leave open and showing.
#include "wizard/wizard.h"
#include "wizard/wizard12.h"
#include "wizard/wizard2.h"
#include "wizard/wizard3.h"
#include "wizard/wizard4.h"
#include "wizard/wizard5.h"
#include "wizard/wizard6.h"
#include "wizard_fixture.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace wizardtest;
using testsupport::click;

namespace {

class RoutingTest : public WizardTest {
  protected:
    // Opens the pages given, the last on top, as the chain would have them.
    void open(const QStringList& names) {
        for (const QString& n : names)
            wizardchain::show_page(n);
        settle();
    }
    // Buttons are found by object name, so one helper serves every page. A missing button ends the
    // helper before the click, but not the test that called it.
    void press(const QString& name, const char* button) {
        QWidget* page = forms::get(name);
        auto* b = page->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        click(b);
        settle();
    }
};

TEST_F(RoutingTest, BackAndCancelFollowTheChain) {
    struct Case {
        QStringList before;
        QString page;
        const char* button;
        QStringList after;
    };
    // Back shows the page before, making it when it is not open: wizard3 alone leads to wizard2.
    // From wizard10 with wizard6 beneath, Back adds wizard9 and keeps wizard6. Cancel may take
    // neighbouring pages along: wizard3 closes wizard2 and wizard5 too, while wizard2 over an open
    // welcome page closes only those two and leaves wizard3. The page pressed need not be the one
    // on top.
    const Case cases[] = {
        {{"wizard"}, "wizard", "backbutton", {"wizard"}},
        {{"wizard2", "wizard"}, "wizard", "cancelbutton", {"wizard2"}},
        {{"wizard", "wizard2"}, "wizard2", "backbutton", {"wizard"}},
        {{"wizard2", "wizard3"}, "wizard3", "backbutton", {"wizard2"}},
        {{"wizard3"}, "wizard3", "backbutton", {"wizard2"}},
        {{"wizard2", "wizard3", "wizard5"}, "wizard3", "cancelbutton", {}},
        {{"wizard", "wizard2", "wizard3"}, "wizard2", "cancelbutton", {"wizard3"}},
        {{"wizard2", "wizard3"}, "wizard2", "cancelbutton", {}},
        {{"wizard3", "wizard4"}, "wizard4", "cancelbutton", {}},
        {{"wizard4", "wizard5", "wizard6"}, "wizard5", "cancelbutton", {"wizard6"}},
        {{"wizard5"}, "wizard5", "cancelbutton", {}},
        {{"wizard5", "wizard6"}, "wizard5", "cancelbutton", {}},
        {{"wizard5", "wizard6"}, "wizard6", "backbutton", {"wizard5"}},
        {{"wizard6"}, "wizard6", "backbutton", {"wizard5"}},
        {{"wizard6", "wizard10", "wizard11"}, "wizard11", "cancelbutton", {"wizard6"}},
        {{"wizard6", "wizard10"}, "wizard10", "backbutton", {"wizard6", "wizard9"}},
        {{"wizard9", "wizard10"}, "wizard10", "cancelbutton", {}},
        {{"wizard11", "wizard12"}, "wizard12", "backbutton", {"wizard11"}},
        {{"wizard11", "wizard12"}, "wizard12", "cancelbutton", {}},
        {{"wizard12"}, "wizard12", "backbutton", {"wizard11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.page + " " + c.button + " after " + c.before.join(",")).toStdString());
        open(c.before);
        press(c.page, c.button);
        // Both lists are compared, so a page that was only hidden and is still loaded makes the
        // case fail.
        EXPECT_EQ(open_pages(), c.after);
        EXPECT_EQ(showing_pages(), c.after);
        // The cases share one test, so pages left by one would count as open in the next.
        forms::unload_all();
        settle();
    }
}

TEST_F(RoutingTest, BackShowsTheEarlierPageAsItWasLeft) {
    open({"wizard", "wizard2"});
    // The address is kept to tell the same page from a new one of the same name.
    QWidget* welcome = forms::get("wizard");
    press("wizard2", "backbutton");
    EXPECT_EQ(forms::get("wizard"), welcome); // revealed, not made anew
}

TEST_F(RoutingTest, NextWalksTheChainWithTwoPagesOpen) {
    testsupport::MessageBoxScript boxes;
    open({"wizard"});
    press("wizard", "nextbutton");
    EXPECT_EQ(open_pages(), (QStringList{"wizard", "wizard2"}));
    auto& w2 = page<wizard2>();
    // Only the email password and its repetition are filled in; the four-digit fields keep what
    // the page took from the user's row.
    for (QLineEdit* b : {w2.ipasswordbox, w2.Text4})
        b->setText("secret");
    press("wizard2", "nextbutton");
    EXPECT_EQ(open_pages(), (QStringList{"wizard2", "wizard3"}));
    page<wizard3>().emaillist->setEditText("boss@example.com");
    press("wizard3", "nextbutton");
    EXPECT_EQ(open_pages(), (QStringList{"wizard3", "wizard4"}));
    // Nothing is chosen on wizard4 for this new sender, and Next still passes, so the page's
    // starting option is enough.
    press("wizard4", "nextbutton");
    EXPECT_EQ(open_pages(), (QStringList{"wizard4", "wizard5"}));
    // Another originator: wizard3 made anew.
    page<wizard5>().addmore->setChecked(true);
    press("wizard5", "nextbutton");
    // wizard4 has closed and wizard5 stays beneath. The lists follow the order of the chain, not
    // of opening, which is why wizard3 comes first although it opened last.
    EXPECT_EQ(open_pages(), (QStringList{"wizard3", "wizard5"}));
    page<wizard3>().emaillist->setEditText("other@example.com");
    press("wizard3", "nextbutton");
    press("wizard4", "nextbutton");
    // addmore is not set again here, and Next goes on to wizard6, so the earlier choice does not
    // carry over to the second originator.
    press("wizard5", "nextbutton");
    EXPECT_EQ(open_pages(), (QStringList{"wizard5", "wizard6"}));
    // No schedule: wizard6 stays beneath the greeting page.
    page<wizard6>().scheduleno->setChecked(true);
    press("wizard6", "nextbutton");
    EXPECT_EQ(open_pages(), (QStringList{"wizard6", "wizard10"}));
    EXPECT_EQ(showing_pages(), (QStringList{"wizard6", "wizard10"}));
}

TEST_F(RoutingTest, TheSchedulePathAndItsQuestionWithoutASchedule) {
    testsupport::MessageBoxScript boxes;
    open({"wizard5", "wizard6"});
    // No option is touched, so having a schedule is wizard6's starting choice and Next leads to
    // wizard7.
    press("wizard6", "nextbutton");
    EXPECT_EQ(open_pages(), (QStringList{"wizard6", "wizard7"}));
    forms::unload_all();
    // Without the user's interval row with schID 0 there is no schedule to edit. The same Next
    // then tells the user and goes on to wizard10, the page that follows when no schedule is
    // wanted.
    install->exec("delete from SchInterval where peopleid = ? and schID = 0", {user_id});
    boxes.expect("Your first delivery schedule could not be found, so the wizard goes on with "
                 "your greeting.");
    open({"wizard5", "wizard6"});
    press("wizard6", "nextbutton");
    EXPECT_EQ(open_pages(), (QStringList{"wizard6", "wizard10"}));
}

TEST_F(RoutingTest, TheToolbarMidWizardShowsTheWelcomePageOnTop) {
    open({"wizard2", "wizard3"});
    forms::get("wizard")->show(); // what the main window's toolbar and menu do
    settle();
    EXPECT_TRUE(wizardchain::showing("wizard"));
    // The welcome page joins the open ones without closing them. It is listed first by its place
    // in the chain, although it was shown last.
    EXPECT_EQ(open_pages(), (QStringList{"wizard", "wizard2", "wizard3"}));
}

TEST_F(RoutingTest, EveryPageHasTheFrameAndEscapeDoesNothing) {
    for (const QString& name : pages) {
        SCOPED_TRACE(name.toStdString());
        open({name});
        // The cast checks that the page made under this name really is a WizardPage, whose shared
        // buttons are read below.
        auto* p = dynamic_cast<WizardPage*>(forms::get(name));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(p->backbutton->text(), "< &Back");
        EXPECT_EQ(p->cancelbutton->text(), "&Cancel");
        EXPECT_EQ(p->addhelpbutton->text(), "&Help");
        // Holds in both directions: wizard12 must have a Finish button, and every other page must
        // leave the pointer null.
        EXPECT_EQ(name == "wizard12", p->finishbutton != nullptr);
        // Escape closes an ordinary QDialog, which would drop a page without going through Cancel
        // and its handling of the chain.
        QTest::keyClick(p, Qt::Key_Escape);
        EXPECT_TRUE(wizardchain::showing(name));
        forms::unload_all();
    }
}

} // namespace
