#pragma once
// The logged-in user's own people row, found by the stored id text (names may be shared).
class DataSource;

// Points the data source at the user's row and reads it; throws AppError when it cannot.
void open_own_row(DataSource* source);
