// The address-book suffix and the administrator's device switches.
#include "startup/User.h"
#include "startup/booksuffix.h"
#include "startup/devicegate.h"
#include <gtest/gtest.h>

// Checks is_entry and name_of on the same texts. The marker counts only at the end and in its
// exact case, and name_of returns a text that is no entry unchanged, so callers need not test
// first.
TEST(BookSuffix, MarksAnEntryAndGivesItsNameBack) {
    struct Case {
        QString text;
        bool entry;
        QString name;
    };
    // One blank belongs to the suffix and any further one to the name: "Bob" with two blanks
    // before the marker comes back as "Bob ".
    const Case cases[] = {
        {"Bob (address book)", true, "Bob"},
        {" (address book)", true, ""},
        // Without the blank only the marker goes, never the name's last letter.
        {"Bob(address book)", true, "Bob"},
        {"Bob  (address book)", true, "Bob "},
        {"SMITH", false, "SMITH"},
        {"(address book) Bob", false, "(address book) Bob"},
        {"Bob (Address Book)", false, "Bob (Address Book)"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(booksuffix::is_entry(c.text), c.entry) << c.text.toStdString();
        EXPECT_EQ(booksuffix::name_of(c.text), c.name) << c.text.toStdString();
    }
    EXPECT_EQ(booksuffix::add("Émile O'Brien; x"), "Émile O'Brien; x (address book)");
    // The suffix is 15 characters long because its leading blank counts too.
    EXPECT_EQ(booksuffix::add("Bob").size(), 3 + 15);
    EXPECT_EQ(booksuffix::name_of(booksuffix::add("Émile O'Brien; x")), "Émile O'Brien; x");
}

TEST(DeviceGate, EachSwitchClosesItsOwnDeviceOnly) {
    struct Case {
        Device device;
        // Points at the static member itself, so writing through it changes what device_gate sees.
        bool* flag;
        // True for the pager alone, whose box stays visible when its switch is off.
        bool box_visible_when_closed;
        QString text;
    };
    const Case cases[] = {
        {Device::Pager, &User::gets_pager, true,
         "Your paging options have been disabled by the administrator."},
        {Device::Fax, &User::gets_fax, false,
         "Your faxing options have been disabled by the adminstrator."},
        {Device::Telephone, &User::can_send_call, false,
         "Your phone options have been disabled by the adminstrator."},
        {Device::Email, &User::can_send_email, false,
         "Your email options have been disabled by the adminstrator."},
    };
    for (const Case& closed : cases) {
        // Reopens the device closed in the previous round, so exactly one is closed at a time.
        for (const Case& c : cases)
            *c.flag = true;
        *closed.flag = false;
        for (const Case& c : cases) {
            const DeviceGate gate = device_gate(c.device);
            // Comparing addresses works because both loops take references into the same array.
            const bool is_closed = &c == &closed;
            EXPECT_EQ(gate.open, !is_closed) << closed.text.toStdString();
            EXPECT_EQ(gate.box_visible, is_closed ? c.box_visible_when_closed : true);
            EXPECT_EQ(gate.text, is_closed ? c.text : QString());
        }
    }
    // The switches are static and would otherwise stay changed for later tests in the process.
    User::reset_all();
}
