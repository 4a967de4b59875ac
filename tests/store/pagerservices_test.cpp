#include "store/datasource.h"
#include "store/pagerservices.h"
#include "store_testing.h"
#include <QComboBox>
#include <QWidget>

using storetest::DataDir;
using storetest::RawFile;

namespace {

class PagerServicesTest : public storetest::Engines {
  protected:
    PagerServicesTest()
        : data({{"Ann", "101", "1111"}, {"Bob", "102", "2222"}}), server(data.path()) {
        // Stored out of alphabetical order, with a gap in the ids.
        server.exec("INSERT INTO pagerservice (ID, description) VALUES (7, 'Zulu Paging')");
        server.exec("INSERT INTO pagerservice (ID, description) VALUES (3, 'Alpha Paging')");
    }
    DataDir data;
    RawFile server;
};

} // namespace

STORE_ENGINES_FOR(PagerServicesTest);

TEST_P(PagerServicesTest, ListsEveryServiceInStoredOrder) {
    auto db = data.open();
    const auto services = store::pager_services(*db);
    ASSERT_EQ(services.size(), 3u);
    // ID is the row id, so the stored order is the id order.
    EXPECT_EQ(services[0].id, 1);
    EXPECT_EQ(services[0].description, "Demo Paging Service");
    EXPECT_EQ(services[1].id, 3);
    EXPECT_EQ(services[1].description, "Alpha Paging");
    EXPECT_EQ(services[2].id, 7);
}

TEST_P(PagerServicesTest, ABoundListShowsAndStoresTheItemData) {
    server.exec("UPDATE people SET pagerserviceid = 7 WHERE id = '101'");
    server.exec(
        "UPDATE people SET pagerserviceid = 99 WHERE id = '102'"); // a service since removed
    auto db = data.open();
    QWidget window;
    auto* list = new QComboBox(&window);
    for (const auto& s : store::pager_services(*db))
        list->addItem(s.description, s.id);
    DataSource source(&window);
    source.DatabaseName = data.path();
    source.RecordSource = "select * from people order by id";
    source.bind_item_data(list, "pagerserviceid");
    source.refresh();
    EXPECT_EQ(list->currentText(), "Zulu Paging");

    // No item holds 99: no choice, and leaving the row stores nothing.
    source.move_next();
    EXPECT_EQ(list->currentIndex(), -1);
    source.move_first();
    EXPECT_EQ(server.one("select pagerserviceid from people where id = '102'"), "99");

    // Choosing an item stores its data, not its position or text.
    list->setCurrentIndex(1);
    source.update_record();
    EXPECT_EQ(server.one("select pagerserviceid from people where id = '101'"), "3");
    source.move_next();
    list->setCurrentIndex(-1);
    source.move_first();
    EXPECT_EQ(server.one("select pagerserviceid from people where id = '102'"), "99");
}
