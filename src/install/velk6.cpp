#include "install/velk6.h"
#include "install/installation.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "startup/greeting.h"
#include "startup/titlebox.h"
#include "store/prompts.h"
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {
const QString label_done = QStringLiteral("velk6_nextbutton_click ");
} // namespace

// The extern declaration in velk6.h gives this constant external linkage. Without that header
// included here, a const at namespace scope would be private to this file and other users would
// fail to link.
const QString opening_prompt_instruction = QStringLiteral(
    "Enter the top-level voice mail prompt which callers will hear when they call your place of "
    "work or home.  For example, \"Thank you for calling XYZ corporation.\"");

velk6::velk6() : InstallPage(86000, 6075, CancelButton::First, QStringLiteral("&Done")) {
    Label1 = page_label(this, "Label1", opening_prompt_instruction, true);
    ui::place_twips(Label1, 360, content_top + 120, 5055, 960);
    Text4 = named(new QLineEdit(this), "Text4");
    Text4->setMaxLength(80);
    ui::place_twips(Text4, 360, 2220, 5055, 330);
    Label3 = page_label(this, "Label3",
                        "Enter the closing voice mail prompt which callers will hear if they "
                        "choose to stay on the line after leaving a message.  For example, "
                        "\"Thanks again for calling XYZ corporation. Goodbye.\"",
                        true);
    ui::place_twips(Label3, 360, 2820, 5055, 960);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setMaxLength(80);
    ui::place_twips(Text1, 360, 3900, 5055, 330);
    setTabOrder(Text4, Text1);
    setTabOrder(Text1, nextbutton);
    Text4->setFocus();
}

void velk6::Form_Load() {
    unsetCursor();
    InstallPage::Form_Load();
}

void velk6::nextbutton_Click() {
    if (Text4->text().isEmpty()) {
        ui::msg_box("You must enter the opening prompt for your voice mail setup.");
        Text4->setFocus();
        return;
    }
    unsetCursor();
    const QString opening = Text4->text();
    const QString closing = Text1->text();
    if (!install::save_page(this, label_done,
                            [&] { store::write_prompts(*basCommon::app_db, opening, closing); }))
        return;
    const QString id = install::user_id();
    // Only a saved installation goes on to the login.
    if (!install::commit(this, label_done)) return;
    // The first user's greeting, once the user is stored for good: a file copied earlier would
    // outlive a cancelled or broken installation and pass to a later user of the same name.
    // When the copy fails, the greeting recorder makes the file when it first opens.
    try {
        greeting::give_new_user_greeting(id);
    } catch (const std::exception& e) {
        const ErrorInfo info = error_info(e);
        log_error(label_done, info.number, info.text);
    }
    forms::close_form(this);
    ui::show_modal(&forms::form<titlebox>());
}
