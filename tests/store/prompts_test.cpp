/*
 * Checks that write_prompts stores two prompt texts, ids 181 and 184 in msgfiles, as a pair, and
 * that read_prompt reads them one by one. RawFile removes rows or refuses an update to bring about
 * the special cases.
 */
#include "store/prompts.h"
#include "store_testing.h"

using storetest::DataDir;
using storetest::error_number;
using storetest::RawFile;

namespace {

STORE_ENGINES(Prompts);

TEST_P(Prompts, ReplacesOrAddsEachPromptAndRefusesNothing) {
    DataDir data;
    auto db = data.open();
    RawFile raw(data.path());
    // With 181 gone and 184 present, one call has to insert the first prompt and update the
    // second.
    raw.exec("DELETE FROM msgfiles WHERE id = 181");
    store::write_prompts(*db, "", "Bye; 'now' \"é\"");
    EXPECT_EQ(raw.column("SELECT id || '=' || text01 FROM msgfiles ORDER BY id"),
              QStringList({"181=", "184=Bye; 'now' \"é\""}));
    store::write_prompts(*db, "Hello", "Bye");
    EXPECT_EQ(raw.column("SELECT id || '=' || text01 FROM msgfiles ORDER BY id"),
              QStringList({"181=Hello", "184=Bye"}));
    EXPECT_EQ(store::read_prompt(*db, 181), QVariant("Hello"));
    raw.exec("DELETE FROM msgfiles");
    // A missing row reads as an invalid value, not as an error.
    EXPECT_FALSE(store::read_prompt(*db, 184).isValid());
}

TEST_P(Prompts, PartOfTheCallersTransactionAndBothOrNeither) {
    DataDir data;
    auto db = data.open();
    RawFile raw(data.path());
    {
        Transaction outer(*db);
        store::write_prompts(*db, "Hello", "Bye");
    } // rolled back
    EXPECT_EQ(raw.one("SELECT text01 FROM msgfiles WHERE id = 181"),
              "Thank you for calling Notavo!  Please leave your message after the tone.");
    // The refusal hits row 184 only, so the old text in 181 shows that neither change is kept when
    // one fails.
    raw.refuse("refuse", "UPDATE", "msgfiles", "new.id = 184");
    EXPECT_NE(error_number([&] { store::write_prompts(*db, "Hello", "Bye"); }), 0);
    EXPECT_EQ(raw.one("SELECT text01 FROM msgfiles WHERE id = 181"),
              "Thank you for calling Notavo!  Please leave your message after the tone.");
}

} // namespace
