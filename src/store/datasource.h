#pragma once
// A window's data source: a data-file path, a query text and a current row, with controls
// bound to fields of that row. What the user types into a bound control is stored into the
// row when the code stores it and before the source leaves the row (move, refresh, close,
// or the window going away).
#include "store/recordset.h"
#include <QObject>
#include <QPointer>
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
    // Drops the changes typed into the bound controls and shows the row as stored.
    void update_controls();
    // Stores the row it is on and closes the row set.
    void close();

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
    };
    void add_binding(QWidget* control, const QString& field,
                     std::function<void(const QVariant&)> show, std::function<QVariant()> value);
    void mark_dirty(QWidget* control);
    // Stores the changed fields; on failure drops them and, when asked, shows the row as stored.
    void store_pending(bool reshow_on_failure = true,
                       const std::vector<std::pair<QString, QVariant>>& fields = {});
    void show_current();

    std::unique_ptr<Recordset> rs_;
    std::vector<Binding> bindings_;
    bool loading_ = false;
};
