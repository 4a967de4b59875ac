#pragma once
// The schedule windows' immediate write of one field: open the data source's current row for
// editing, set the field, update the row. The update also stores every changed bound control
// of the source. Each step runs in the handler's trap, so a failing one is logged (or skipped,
// for a silent trap) and the next runs: a row that cannot be opened for editing fails all three.
#include <QString>
#include <QVariant>

class Trap;
class DataSource;

// True when all three steps succeeded. After a failure the row holds no half-made change.
bool write_field(Trap& trap, DataSource& source, const QString& field, const QVariant& value);
