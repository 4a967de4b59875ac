// The System-wide parameters dialog.
#include "platform/ui.h"
#include "settings/frmsysparams.h"
#include "settings_fixture.h"
#include "startup/titlebox.h"
#include "support/printserver.h"
#include "support/workstation.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using namespace settingstest;

namespace {

// Clicks a switch on its box, as a user does.
void tick(QCheckBox* box) {
    // A check box answers clicks only over its indicator and text, so the click goes 8 pixels in
    // from the left; the centre of a wide box could miss both and switch nothing.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

class SysParamsTest : public SettingsTest {
  protected:
    frmsysparams& dialog() { return opened<frmsysparams>(); }
    bool closed() const { return !forms::is_loaded("frmsysparams"); }
};

TEST_F(SysParamsTest, OneUserShowsOnlyThePrinterThePhoneAndOk) {
    // The second user is deleted before the dialog loads, and the dialog is unloaded before that
    // user returns, so each layout comes from a fresh load.
    install->exec("delete from people where id = '012'");
    frmsysparams& d = dialog();
    EXPECT_FALSE(d.frame_modalities->isVisible());
    EXPECT_FALSE(d.frame_support->isVisible());
    EXPECT_TRUE(d.SSFrame1->isVisible());
    EXPECT_TRUE(d.SSFrame2->isVisible());
    EXPECT_EQ(d.SSFrame2->geometry(), QRect(ui::twips_to_px(120), ui::twips_to_px(240),
                                            ui::twips_to_px(4575), ui::twips_to_px(1455)));
    EXPECT_EQ(d.SSFrame1->y(), ui::twips_to_px(1800));
    EXPECT_EQ(d.pagerok->pos(), QPoint(ui::twips_to_px(3600), ui::twips_to_px(3360)));
    EXPECT_LT(d.width(), ui::twips_to_px(4905));
    EXPECT_TRUE(d.frame_modalities->isHidden());

    frmsysparams* two = nullptr;
    forms::unload("frmsysparams");
    install->exec("insert into people (id, description) values ('012', 'Lee Jones')");
    two = &dialog();
    EXPECT_TRUE(two->frame_modalities->isVisible());
    EXPECT_TRUE(two->frame_support->isVisible());
}

TEST_F(SysParamsTest, OpeningAndEscapeStoreNothingAndNeverClose) {
    // Any store of the row would be refused, and told.
    refuse("update", "system");
    frmsysparams& d = dialog();
    EXPECT_EQ(d.windowTitle(), "System-wide parameters");
    EXPECT_TRUE(d.optionpage->isChecked());
    EXPECT_EQ(d.Text2->text(), "555-0100");
    EXPECT_EQ(d.Text1->text(), "101");
    EXPECT_EQ(d.DBCombo1->currentText(), "Pat Smith");
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(closed());
    // A refused store leaves a row in zError, so an empty table shows that neither opening nor
    // Escape tried one.
    EXPECT_EQ(install->count("select * from zError"), 0);
}

TEST_F(SysParamsTest, CopiedSwitchesReachTheRunningStateEitherWay) {
    const struct {
        // Pointers to members, not to boxes, because the table outlives the dialogs: each case
        // opens its own.
        QCheckBox* frmsysparams::*box;
        const char* field;
        bool* variable;
    } cases[] = {{&frmsysparams::optionpage, "sysgopager", &User::gets_pager},
                 {&frmsysparams::optionfax, "sysgofax", &User::gets_fax},
                 {&frmsysparams::SSCheck2, "sysgocallfwd", &User::can_send_call},
                 {&frmsysparams::SSCheck3, "sysgoemailfwd", &User::can_send_email}};
    for (bool logged_in : {true, false}) {
        // The round without a user comes second because nothing in the loop logs the user in
        // again.
        if (!logged_in) {
            User::cur_user_id.clear();
            User::cur_user_name.clear();
        }
        for (const auto& c : cases) {
            frmsysparams& d = dialog();
            QCheckBox* box = d.*c.box;
            // The first click has to turn the switch off. Each case ends with -1 stored again, so
            // the second round starts from the same state.
            ASSERT_TRUE(box->isChecked());
            *c.variable = true;
            tick(box);
            EXPECT_FALSE(*c.variable) << c.field;
            // Off is stored as 0 and on as -1, so the number itself is compared, not just its
            // truth.
            EXPECT_EQ(system(c.field).toInt(), 0) << c.field;
            // On again, though the user's own switch is off: the installation's switch wins.
            *c.variable = false;
            tick(box);
            EXPECT_TRUE(*c.variable) << c.field;
            EXPECT_EQ(system(c.field).toInt(), -1) << c.field;
            click(d.pagerok);
            ASSERT_TRUE(closed());
        }
    }
}

TEST_F(SysParamsTest, SchedulesSwitchReachesTheRunningStateOnlyThroughTheLoginBox) {
    User::sys_schedule = true;
    frmsysparams& d = dialog();
    tick(d.optionschedule);
    EXPECT_EQ(system("sysgosch").toInt(), 0);
    // The click has stored 0, yet the running copy keeps its old value until the login form is
    // loaded.
    EXPECT_TRUE(User::sys_schedule);
    click(d.pagerok);
    forms::form<titlebox>();
    EXPECT_FALSE(User::sys_schedule);
}

TEST_F(SysParamsTest, VoiceMailWaitsForTheNextStore) {
    for (bool by_ok : {false, true}) {
        frmsysparams& d = dialog();
        // The first round leaves the switch reversed in the row, so the second starts from the
        // opposite value; reading it here lets one test check both directions.
        const bool was = d.SSCheck4->isChecked();
        tick(d.SSCheck4);
        EXPECT_EQ(system("sysgovmail").toBool(), was);
        if (by_ok)
            click(d.pagerok);
        else
            tick(d.optionschedule);
        EXPECT_EQ(system("sysgovmail").toBool(), !was) << by_ok;
        // The round that stores through optionschedule leaves the dialog open, and the next round
        // needs it loaded anew.
        if (!closed()) click(d.pagerok);
    }
}

TEST_F(SysParamsTest, APhoneTypedIsStoredByOkWithAnEmptyIdBox) {
    install->exec("update system set alertidname = null");
    frmsysparams& d = dialog();
    EXPECT_TRUE(d.Text1->text().isEmpty());
    d.Text2->setText("555-0177; 'quoted' ☎ é");
    click(d.pagerok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(system("sysphonenumber").toString(), "555-0177; 'quoted' ☎ é");
    // The field must still be null: an empty string written from the empty box would give a valid
    // value.
    EXPECT_FALSE(system("alertidname").isValid());
}

TEST_F(SysParamsTest, NamesakesAreKeptApartByTheirIds) {
    install->exec("insert into people (id, description) values ('200', 'Sam Lake')");
    install->exec("insert into people (id, description) values ('201', 'Sam Lake')");
    install->exec("update system set alertidname = '201'");
    {
        frmsysparams& d = dialog();
        EXPECT_EQ(d.Text1->text(), "201");
        // The namesakes stand at indexes 2 (ID 200) and 3 (ID 201). OK without a change must keep
        // 201, where a search by name would find 200 first.
        EXPECT_EQ(d.DBCombo1->currentIndex(), 3);
        click(d.pagerok);
        EXPECT_EQ(system("alertidname").toString(), "201");
    }
    frmsysparams& d = dialog();
    d.DBCombo1->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so it is
    // emitted by hand.
    emit d.DBCombo1->activated(2);
    EXPECT_EQ(d.Text1->text(), "200");
    // Typed, the name gives its first user, without regard to case.
    type_into(d.DBCombo1->lineEdit(), "sam lake");
    EXPECT_EQ(d.Text1->text(), "200");
    type_into(d.DBCombo1->lineEdit(), "Nobody");
    // An unknown name is logged and leaves the last ID found.
    EXPECT_EQ(d.Text1->text(), "200");
    EXPECT_GT(logged("frmsysparams_dbcombo1_change "), 0);
    type_into(d.DBCombo1->lineEdit(), "lee jones");
    EXPECT_EQ(d.Text1->text(), "012");
    click(d.pagerok);
    EXPECT_EQ(system("alertidname").toString(), "012");
}

TEST_F(SysParamsTest, AStoredIdOfNobodyShowsNothingAndOkKeepsIt) {
    install->exec("update system set alertidname = '999'");
    frmsysparams& d = dialog();
    EXPECT_TRUE(d.Text1->text().isEmpty());
    EXPECT_TRUE(d.DBCombo1->currentText().isEmpty());
    click(d.pagerok);
    // An empty ID box is not taken as a wish to clear the field: the stored 999 stays.
    EXPECT_EQ(system("alertidname").toString(), "999");
}

TEST_F(SysParamsTest, APersonDeletedAtAnotherWorkstationIsToldAndTheStoredOneKept) {
    install->exec("update system set alertidname = '101'");
    frmsysparams& d = dialog();
    // The name is typed while Lee Jones still exists, so that the ID is found; the deletion then
    // falls between the choice and OK.
    type_into(d.DBCombo1->lineEdit(), "Lee Jones");
    ASSERT_EQ(d.Text1->text(), "012");
    type_into(d.Text2, "555-0999");
    OtherWorkstation other(install->data_path());
    other.exec("delete from people where id = '012'");
    {
        MessageBoxScript boxes;
        boxes.expect("This user was deleted at another workstation.");
        click(d.pagerok);
        EXPECT_TRUE(boxes.done());
    }
    EXPECT_TRUE(closed());
    // Only the choice of person is dropped; the phone typed with it is stored all the same.
    EXPECT_EQ(system("alertidname").toString(), "101");
    EXPECT_EQ(system("sysphonenumber").toString(), "555-0999");
}

TEST_F(SysParamsTest, ARefusedClickPutsEverythingBackAsStored) {
    frmsysparams& d = dialog();
    // This edit is still unsaved when the switch is clicked. The refusal undoes it too, so the
    // later OK stores 555-0100 and not 555-0999.
    type_into(d.Text2, "555-0999");
    refuse("update", "system");
    User::gets_fax = true;
    {
        MessageBoxScript boxes;
        boxes.expect("The setting could not be saved.");
        tick(d.optionfax);
    }
    EXPECT_TRUE(d.optionfax->isChecked());
    EXPECT_TRUE(User::gets_fax);
    EXPECT_EQ(d.Text2->text(), "555-0100");
    // The logged label ends in a space, and logged() compares it whole.
    EXPECT_EQ(logged("frmsysparams_optionfax_click "), 1);
    EXPECT_EQ(system("sysgofax").toInt(), -1);
    allow("update", "system");
    click(d.pagerok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(system("sysphonenumber").toString(), "555-0100");
}

TEST_F(SysParamsTest, ARefusedOkIsToldAndTheNextOkCloses) {
    frmsysparams& d = dialog();
    type_into(d.DBCombo1->lineEdit(), "Lee Jones");
    type_into(d.Text2, "555-0999");
    refuse("update", "system");
    {
        MessageBoxScript boxes;
        boxes.expect("The settings could not be saved.");
        click(d.pagerok);
    }
    ASSERT_FALSE(closed());
    EXPECT_EQ(d.Text1->text(), "101");
    EXPECT_EQ(d.Text2->text(), "555-0100");
    EXPECT_EQ(logged("frmsysparams_pagerok_click "), 1);
    // A fresh edit gives the second OK something to store. It is refused as well, but this time
    // the dialog closes and the edit is lost.
    type_into(d.Text2, "555-0998");
    {
        MessageBoxScript boxes;
        boxes.expect("The settings could not be saved.");
        click(d.pagerok);
    }
    EXPECT_TRUE(closed());
    EXPECT_EQ(system("sysphonenumber").toString(), "555-0100");
    EXPECT_EQ(system("alertidname").toString(), "101");
}

TEST_F(SysParamsTest, TheFaxPrinterButtonWithoutAPrintServer) {
    PrintServer none(PrintServer::Kind::Absent);
    frmsysparams& d = dialog();
    MessageBoxScript boxes;
    boxes.expect("Printer Driver Installation Failed\n\nNo print server answered");
    click(d.Command1);
    EXPECT_FALSE(closed());
}

} // namespace
