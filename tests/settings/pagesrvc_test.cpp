// The pager services dialog.
#include "settings/pagesrvc.h"
#include "settings_fixture.h"
#include "support/workstation.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using namespace settingstest;

namespace {

QStringList names(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// A change of index made in code does not emit activated(), so the signal a user's choice would
// give is sent here.
void pick(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

class PagerServicesTest : public SettingsTest {
  protected:
    void SetUp() override {
        // The base fixture's set-up comes first, so that the installation is ready when
        // add_service() writes to it.
        SettingsTest::SetUp();
        // The delivered demo service is ID 1; two more, the second of them named like the first.
        add_service(2, "Skytel", "555-0200", "pw2", "1200", "7", "EVEN", "2");
        add_service(3, "Demo Paging Service", "555-0300", "pw3", "300", "8", "ODD", "1");
    }
    void add_service(int id, const char* name, const char* phone, const char* password,
                     const char* baud, const char* bits, const char* parity, const char* stop) {
        install->exec("insert into pagerservice (ID, description, phone, password, baud, "
                      "databits, parity, stopbits, protocal) values (?, ?, ?, ?, ?, ?, ?, ?, '-1')",
                      {id, name, phone, password, baud, bits, parity, stop});
    }
    pagesrvc& dialog() {
        pagesrvc& d = opened<pagesrvc>();
        // Timer1 runs after the dialog is shown, and again after an add or a delete; the fields
        // are read only once it has stopped.
        wait_for_stop(d.Timer1);
        return d;
    }
    bool closed() const { return !forms::is_loaded("pagesrvc"); }
    QVariant field(int id, const char* name) const {
        // A column name cannot be bound as a parameter, so it goes into the text; the ID is bound.
        return install->scalar(QString("select %1 from pagerservice where ID = ?").arg(name), {id});
    }
    int services() const { return install->count("select * from pagerservice"); }
    // What the dialog shows: name, phone, password, baud, data bits, parity, stop bits.
    static QStringList shown(const pagesrvc& d) {
        return {d.Combo1->currentText(), d.Text2->text(),         d.Text3->text(),
                d.Combo3->currentText(), d.Combo4->currentText(), d.Combo5->currentText(),
                d.Combo6->currentText()};
    }
    // Fills all that OK demands. The password is left alone, since OK accepts a service without
    // one.
    static void fill_new(pagesrvc& d, const QString& name, const QString& phone) {
        d.Combo1->setEditText(name);
        d.Text2->setText(phone);
        d.Combo3->setEditText("2400");
        d.Combo4->setEditText("8");
        d.Combo5->setEditText("NONE");
        d.Combo6->setEditText("1");
    }
};

TEST_F(PagerServicesTest, OpensOnTheFirstServiceAndStoresNothing) {
    // Set before the dialog opens, so that a store made while filling the fields would be refused
    // and leave a row in zError.
    refuse("update", "pagerservice");
    pagesrvc& d = dialog();
    EXPECT_EQ(names(d.Combo1), QStringList({"Demo Paging Service", "Skytel", "Demo Paging Service"}));
    EXPECT_EQ(shown(d), QStringList({"Demo Paging Service", "555-0199", "", "2400", "8", "NONE", "1"}));
    EXPECT_EQ(d.Text3->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.shown_id(), 1);
    click(d.cancelpager);
    EXPECT_TRUE(closed());
    EXPECT_EQ(install->count("select * from zError"), 0);
}

TEST_F(PagerServicesTest, NamesakesAreShownAndEditedByTheirIds) {
    pagesrvc& d = dialog();
    // Index 2 is ID 3, which shares its name with ID 1; a search by name would show and change the
    // wrong row.
    pick(d.Combo1, 2);
    EXPECT_EQ(d.shown_id(), 3);
    EXPECT_EQ(shown(d), QStringList({"Demo Paging Service", "555-0300", "pw3", "300", "8", "ODD", "1"}));
    type_into(d.Text2, "555-0333");
    // A typed value is stored when the focus leaves the box, whereas a choice from a list, as with
    // Combo5 below, is stored at once.
    leave_field(d.Text2, d.Text3);
    EXPECT_EQ(field(3, "phone").toString(), "555-0333");
    EXPECT_EQ(field(1, "phone").toString(), "555-0199");
    pick(d.Combo5, 0);
    EXPECT_EQ(field(3, "parity").toString(), "EVEN");
    EXPECT_EQ(d.parity->text(), "EVEN");
    pick(d.Combo1, 0);
    EXPECT_EQ(d.shown_id(), 1);
    EXPECT_EQ(d.Text2->text(), "555-0199");
    click(d.pagerok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(field(3, "phone").toString(), "555-0333");
}

TEST_F(PagerServicesTest, ATypedLineValueIsStoredWhenItsListIsLeft) {
    pagesrvc& d = dialog();
    type_into(d.Combo3, "9600");
    leave_field(d.Combo3, d.Text2);
    EXPECT_EQ(field(1, "baud").toString(), "9600");
}

TEST_F(PagerServicesTest, TheCloseBoxStoresATypedPhone) {
    pagesrvc& d = dialog();
    // The phone box holds the focus and is not left before the close, so closing itself has to
    // store the edit.
    d.Text2->setFocus();
    type_into(d.Text2, "555-0123");
    d.close();
    EXPECT_TRUE(closed());
    EXPECT_EQ(field(1, "phone").toString(), "555-0123");
}

TEST_F(PagerServicesTest, ARefusedEditShowsTheStoredValue) {
    pagesrvc& d = dialog();
    refuse("update", "pagerservice");
    type_into(d.Text2, "555-0999");
    {
        MessageBoxScript boxes;
        boxes.expect("The pager service could not be saved.");
        leave_field(d.Text2, d.Text3);
    }
    // The box goes back to the row's value, so that what is shown and what is stored stay the
    // same.
    EXPECT_EQ(d.Text2->text(), "555-0199");
    EXPECT_EQ(logged("pagesrvc_text2_lostfocus "), 1);
}

TEST_F(PagerServicesTest, AServiceDeletedAtAnotherWorkstationIsToldOnceAndLeavesTheList) {
    pagesrvc& d = dialog();
    OtherWorkstation other(install->data_path());
    // The row goes after the dialog has read it, and the dialog learns of it only when it tries to
    // store the phone.
    other.exec("delete from pagerservice where ID = 1");
    type_into(d.Text2, "555-0998");
    {
        MessageBoxScript boxes;
        boxes.expect("This pager service was deleted at another workstation.");
        leave_field(d.Text2, d.Text3);
        EXPECT_TRUE(boxes.done());
    }
    EXPECT_EQ(logged("pagesrvc_text2_lostfocus "), 1);
    EXPECT_EQ(names(d.Combo1), QStringList({"Skytel", "Demo Paging Service"}));
    // The next service takes the place of the lost one: ID 2 is now at index 0.
    EXPECT_EQ(d.shown_id(), 2);
    EXPECT_EQ(shown(d), QStringList({"Skytel", "555-0200", "pw2", "1200", "7", "EVEN", "2"}));
    // The phone typed for ID 1 must not land in the row that is shown in its place.
    EXPECT_EQ(field(2, "phone").toString(), "555-0200");
    // The service shown now is edited and the dialog closes as usual.
    type_into(d.Text2, "555-0222");
    // The phone box was not left, so OK stores the pending edit before it closes.
    click(d.pagerok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(field(2, "phone").toString(), "555-0222");
}

TEST_F(PagerServicesTest, OkChecksTheFieldsInOrder) {
    pagesrvc& d = dialog();
    click(d.addpager);
    EXPECT_EQ(User::pager_svc_adding, 1);
    EXPECT_TRUE(d.addpager->isHidden());
    EXPECT_TRUE(d.deletepager->isHidden());
    EXPECT_EQ(shown(d), QStringList({"", "", "", "", "", "", ""}));
    // Each step fills one more field and leaves the others, so OK gets one check further each
    // time.
    const struct {
        std::function<void()> fill;
        const char* message;
    } steps[] = {
        {[] {}, "You must give a name to this pager service."},
        {[&] { d.Combo1->setEditText("  "); }, "You must indicate the phone number of this pager service."},
        {[&] { d.Text2->setText("555-0444"); }, "You must indicate the baud rate of this pager service."},
        {[&] { d.Combo3->setEditText("2400"); }, "You must indicate the data bits for this pager service."},
        {[&] { d.Combo4->setEditText("8"); }, "You must indicate the parity of this pager service."},
        {[&] { d.Combo5->setEditText("NONE"); }, "You must indicate the stop bits of this pager service."},
    };
    for (const auto& step : steps) {
        step.fill();
        MessageBoxScript boxes;
        boxes.expect(step.message);
        click(d.pagerok);
        EXPECT_EQ(User::pager_svc_adding, 1);
        EXPECT_TRUE(d.addpager->isHidden());
    }
    EXPECT_EQ(services(), 3);
    d.Combo6->setEditText("2");
    click(d.pagerok);
    wait_for_stop(d.Timer1);
    EXPECT_EQ(services(), 4);
    // The name of two spaces was accepted and is stored untrimmed.
    EXPECT_EQ(install->count("select * from pagerservice where description = '  ' and "
                             "password = '' and protocal = '-1' and stopbits = '2'"),
              1);
    EXPECT_EQ(d.Combo1->currentText(), "  ");
    EXPECT_EQ(names(d.Combo1).last(), "  ");
    EXPECT_EQ(User::pager_svc_adding, 0);
    EXPECT_FALSE(d.addpager->isHidden());
}

TEST_F(PagerServicesTest, ANewNamesakeIsShownAfterOk) {
    pagesrvc& d = dialog();
    click(d.addpager);
    fill_new(d, "Skytel", "555-0555");
    // The quote would end a string early in a statement with the text pasted into it.
    d.Text3->setText("s3cr'et;");
    click(d.pagerok);
    wait_for_stop(d.Timer1);
    const int id = install->scalar("select max(ID) from pagerservice").toInt();
    // ID 2 is called Skytel too; a search for the first service of that name would show 555-0200
    // instead.
    EXPECT_EQ(d.shown_id(), id);
    EXPECT_EQ(d.Text2->text(), "555-0555");
    EXPECT_EQ(field(id, "password").toString(), "s3cr'et;");
    EXPECT_EQ(User::new_pager_svc_name, "");
}

TEST_F(PagerServicesTest, CancelAndClosingInAddingStoreNothing) {
    {
        pagesrvc& d = dialog();
        click(d.addpager);
        fill_new(d, "Unsaved", "555-0666");
        // In adding, Cancel only goes back to the services; a second Cancel closes the dialog.
        click(d.cancelpager);
        EXPECT_FALSE(closed());
        EXPECT_EQ(d.shown_id(), 1);
        EXPECT_FALSE(d.addpager->isHidden());
        click(d.cancelpager);
        EXPECT_TRUE(closed());
    }
    {
        pagesrvc& d = dialog();
        click(d.addpager);
        fill_new(d, "Unsaved", "555-0666");
        d.close();
        EXPECT_TRUE(closed());
        // Closing in the middle of adding leaves the flag at 1. It outlives the dialog, so the
        // next opening has to put it back to 0.
        EXPECT_EQ(User::pager_svc_adding, 1);
    }
    pagesrvc& d = dialog();
    EXPECT_EQ(User::pager_svc_adding, 0);
    EXPECT_EQ(d.shown_id(), 1);
    EXPECT_EQ(services(), 3);
}

TEST_F(PagerServicesTest, AFailedAddStaysInAddingWithItsValues) {
    pagesrvc& d = dialog();
    refuse("insert", "pagerservice");
    click(d.addpager);
    fill_new(d, "Refused", "555-0777");
    {
        MessageBoxScript boxes;
        boxes.expect("The pager service could not be saved.");
        click(d.pagerok);
    }
    // The refusal leaves adding on and the values in place, so OK can be tried again without
    // typing.
    EXPECT_EQ(User::pager_svc_adding, 1);
    EXPECT_EQ(shown(d), QStringList({"Refused", "555-0777", "", "2400", "8", "NONE", "1"}));
    EXPECT_EQ(services(), 3);
    EXPECT_EQ(logged("pagesrvc_pagerok_click "), 1);
}

TEST_F(PagerServicesTest, OkOutsideAddingDropsATypedName) {
    pagesrvc& d = dialog();
    d.Combo1->setEditText("Brand new");
    // Outside adding, OK neither adds a row for a typed name nor lets it hold up the closing.
    click(d.pagerok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(services(), 3);
}

TEST_F(PagerServicesTest, DeleteRemovesTheShownRowOnly) {
    // Every person points at service 3 here, and the delete goes through all the same.
    install->exec("update people set pagerserviceid = 3");
    pagesrvc& d = dialog();
    pick(d.Combo1, 2);
    click(d.deletepager);
    wait_for_stop(d.Timer1);
    EXPECT_EQ(install->count("select * from pagerservice where ID = 3"), 0);
    EXPECT_EQ(install->count("select * from pagerservice where ID = 1"), 1);
    EXPECT_EQ(names(d.Combo1), QStringList({"Demo Paging Service", "Skytel"}));
    EXPECT_EQ(d.shown_id(), 1);
    for (int i = 0; i < 2; ++i) {
        click(d.deletepager);
        // The wait lets the next service be shown before the next click deletes it.
        wait_for_stop(d.Timer1);
    }
    EXPECT_EQ(services(), 0);
    EXPECT_FALSE(d.shown_id());
    EXPECT_EQ(shown(d), QStringList({"", "", "", "", "", "", ""}));
    click(d.deletepager); // nothing shown: logged, nothing else
    // Of the four clicks only the last, with no service shown, leaves a row in zError.
    EXPECT_EQ(logged("pagesrvc_deletepager_click "), 1);
}

} // namespace
