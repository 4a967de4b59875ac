#pragma once
// The paging services every pager-service list offers.
#include "store/database.h"
#include <QString>
#include <vector>

namespace store {

struct PagerService {
    int id = 0;
    QString description;
};

// Each pagerservice row's ID and description, in the order the rows are stored.
std::vector<PagerService> pager_services(Database& db);

} // namespace store
