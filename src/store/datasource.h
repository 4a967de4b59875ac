#pragma once
// A window's data source: a data-file path, a query text and a current row, with controls
// bound to fields of that row. What the user types into a bound control is stored into the
// row when the code stores it and before the source leaves the row (move, refresh, close,
// or the window going away).
#include "store/recordset.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QLineEdit;
class QTextEdit;
class QPlainTextEdit;
class QCheckBox;
class QDateEdit;
class QComboBox;

class DataSource : public QObject {
    Q_OBJECT
  public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    QString DatabaseName; // the data file's path
    QString RecordSource; // a query text or a table's name
    QVariantList Parameters;

    // Re-runs the query and makes the first row current (storing the row it leaves).
    void refresh();
    // The open row set (refreshing first when none is open).
    Recordset& recordset();
    bool has_row();

    void move_first();
    void move_next();
    void move_last();
    // Stores what the user changed in the bound controls into the current row now.
    void update_record();
    // Stores fields a handler sets together with the pending bound edits, in one statement.
    // On failure nothing is stored and the controls show the row as stored.
    void update_record_with(const std::vector<std::pair<QString, QVariant>>& fields);
    // Drops the changes typed into the bound controls and shows the row as stored (the
    // controls of the fields in keep excepted).
    void update_controls(const QStringList& keep = {});
    // Stores the row it is on and closes the row set.
    void close();

    // A source that never stores by itself: leaving the row, refreshing, closing and going
    // away drop what was not committed; commit() alone writes.
    void set_manual_store(bool manual) { manual_ = manual; }
    bool manual_store() const { return manual_; }
    // One write of the current row: the given fields, then every bound control changed since
    // the row was shown or last stored, except those of the fields in keep_out (they stay
    // changed, for a later commit). A failure drops the changes, shows the row as stored
    // (keep_out's controls excepted) and goes on to the caller.
    void commit(const std::vector<std::pair<QString, QVariant>>& fields,
                const QStringList& keep_out = {});
    // Whether a commit with no extra fields would store anything.
    bool has_changes(const QStringList& keep_out = {}) const;
    // Whether a control bound to the field changed since the row was shown or last stored.
    bool changed(const QString& field) const;

    // A pending new row: the bound controls show an empty row and nothing reaches the data
    // file until the caller writes the values itself; refresh, close and cancel_new drop it.
    void add_new();
    bool adding() const { return adding_; }
    void cancel_new();
    // Every bound control's value as its field would store it (an emptied box of a number,
    // date or yes/no field as Null).
    std::vector<std::pair<QString, QVariant>> control_values() const;

    // Bind a control to a field of the current row.
    void bind(QLineEdit* box, const QString& field);
    void bind(QPlainTextEdit* box, const QString& field);
    void bind(QCheckBox* box, const QString& field);
    void bind(QDateEdit* box, const QString& field);
    void bind_text(QComboBox* box, const QString& field); // the combo box's text
    // An id-keyed list: shows the item whose data equals the field (no choice when none does)
    // and stores the chosen item's data; leaving it with no choice stores nothing.
    void bind_item_data(QComboBox* box, const QString& field);

    // Called with a failure of the store made when the source goes away (it cannot throw there).
    static inline std::function<void(const std::exception&)> on_unload_failure;

  private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        bool dirty = false;
        QVariant changed; // the control's value when the user last changed it
        std::function<void(const QVariant&)> show;
        std::function<QVariant()> value;
        // The field's position in `columns`, looked up once for each set of columns shown.
        std::shared_ptr<const store::detail::Columns> columns;
        int column = -1;
    };
    void add_binding(QWidget* control, const QString& field,
                     std::function<void(const QVariant&)> show, std::function<QVariant()> value);
    void mark_dirty(QWidget* control);
    // Stores the changed fields; on failure drops them and, when asked, shows the row as stored.
    // Fields in keep_out are neither stored nor reshown. A manual source stores only when
    // requested (an explicit store of the caller's).
    void store_pending(bool reshow_on_failure = true,
                       const std::vector<std::pair<QString, QVariant>>& fields = {},
                       const QStringList& keep_out = {}, bool requested = false);
    void show_current(const QStringList& keep = {});
    QVariant stored_form(const QString& field, QVariant value) const;
    void drop_changes();

    std::unique_ptr<Recordset> rs_;
    std::vector<Binding> bindings_;
    bool loading_ = false;
    bool manual_ = false;
    bool adding_ = false;
};
