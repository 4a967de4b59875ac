#include "startup/rowwrite.h"
#include "startup/basCommon.h"
#include "store/datasource.h"

bool write_field(Trap& trap, DataSource& source, const QString& field, const QVariant& value) {
    const int before = trap.failures();
    trap([&] { source.recordset().edit(); });
    trap([&] { source.recordset().set(field, value); });
    trap([&] {
        Recordset& rs = source.recordset();
        // Not opened for editing: this fails as the update of an unedited row does.
        if (!rs.editing()) rs.update();
        // The changed bound controls go into the same update.
        source.update_record();
        if (rs.editing()) rs.update();
    });
    if (trap.failures() == before) return true;
    try {
        source.recordset().cancel_update();
    } catch (...) {
    }
    return false;
}
