#include "store/datasource.h"
#include "platform/error.h"
#include "store/convert.h"
#include "store/query.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Sets a flag for the time a row is being shown, however the showing ends.
class Loading {
  public:
    // Keeps the earlier value instead of just clearing the flag at the end, so when one Loading
    // runs inside another, the end of the inner one leaves the flag set for the outer.
    explicit Loading(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Loading() { flag_ = was_; }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

  private:
    bool& flag_;
    bool was_;
};

} // namespace

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource() {
    if (manual_) return;
    // The controls may be gone by now; what the user changed was kept when it changed.
    try {
        store_pending(false);
    } catch (const std::exception& e) {
        // The handler may throw too, and an exception that leaves a destructor ends the program,
        // so both levels swallow what they catch.
        try {
            if (on_unload_failure) on_unload_failure(e);
        } catch (...) {
        }
    } catch (...) {
    }
}

// The store comes first because it needs the old row set; if it throws, that row set stays open
// and the query is not run again. If opening fails, rs_ is left empty, so the next recordset()
// call tries again.
void DataSource::refresh() {
    adding_ = false;
    store_pending();
    try {
        rs_.reset();
        rs_ = std::make_unique<Recordset>(DatabaseName, RecordSource, Parameters);
    } catch (...) {
        rs_.reset();
        throw;
    }
    show_current();
}

Recordset& DataSource::recordset() {
    if (!rs_) refresh();
    return *rs_;
}

bool DataSource::has_row() {
    return recordset().has_current_row();
}

// A failed store throws before the move, so the source stays on its row. The same holds for the
// other moves. On a source not yet open, recordset() first opens it and shows its first row.
void DataSource::move_first() {
    Recordset& rs = recordset();
    store_pending();
    rs.move_first();
    show_current();
}

void DataSource::move_next() {
    Recordset& rs = recordset();
    store_pending();
    rs.move_next();
    show_current();
}

void DataSource::move_last() {
    Recordset& rs = recordset();
    store_pending();
    rs.move_last();
    show_current();
}

void DataSource::update_record() {
    store_pending();
}

void DataSource::update_record_with(const std::vector<std::pair<QString, QVariant>>& fields) {
    // Opens the source when needed: store_pending returns without a word when there is no row set,
    // and the given fields would be lost.
    recordset();
    store_pending(true, fields, {}, true);
}

void DataSource::update_controls(const QStringList& keep) {
    show_current(keep);
}

void DataSource::close() {
    adding_ = false;
    try {
        store_pending();
    } catch (...) {
        // Unlike refresh, close lets go of the row set even when the store fails; the caller still
        // gets the failure.
        rs_.reset();
        throw;
    }
    rs_.reset();
}

void DataSource::bind(QLineEdit* box, const QString& field) {
    add_binding(
        box, field,
        [box](const QVariant& v) {
            // The same text again would move the cursor of a box being typed into.
            const QString text = store::text_of(v);
            if (box->text() != text) box->setText(text);
        },
        [box] { return QVariant(box->text()); });
    // This signal also fires for text set by code, so a handler's own setText counts as a change
    // unless a row is being shown.
    connect(box, &QLineEdit::textChanged, this, [this, box] { mark_dirty(box); });
}

void DataSource::bind(QPlainTextEdit* box, const QString& field) {
    add_binding(
        box, field, [box](const QVariant& v) { box->setPlainText(store::text_of(v)); },
        [box] { return QVariant(box->toPlainText()); });
    connect(box, &QPlainTextEdit::textChanged, this, [this, box] { mark_dirty(box); });
}

void DataSource::bind(QCheckBox* box, const QString& field) {
    add_binding(
        box, field,
        [box](const QVariant& v) {
            // Null and text that is not a yes/no value both show as unchecked. That alone stores
            // nothing; the row keeps its value until the box is toggled.
            bool on = false;
            if (v.isValid()) {
                if (v.typeId() == QMetaType::QString)
                    on = store::parse_yes_no(v.toString()).value_or(false);
                else
                    on = v.toBool();
            }
            box->setChecked(on);
        },
        [box] { return QVariant(box->isChecked()); });
    connect(box, &QCheckBox::toggled, this, [this, box] { mark_dirty(box); });
}

void DataSource::bind(QDateEdit* box, const QString& field) {
    // A date box cannot be empty: Null shows its lowest date, which reads back as Null when
    // the box has a text for that value.
    add_binding(
        box, field,
        [box](const QVariant& v) {
            QDate date;
            if (v.typeId() == QMetaType::QDateTime)
                date = v.toDateTime().date();
            else if (v.typeId() == QMetaType::QDate)
                date = v.toDate();
            else if (v.typeId() == QMetaType::QString)
                date = store::parse_date_text(v.toString()).value_or(QDate());
            box->setDate(date.isValid() ? date : box->minimumDate());
        },
        [box] {
            // Without a special value text the lowest date is read back as a real date.
            if (!box->specialValueText().isEmpty() && box->date() == box->minimumDate())
                return QVariant();
            return QVariant(box->date());
        });
    connect(box, &QDateEdit::dateChanged, this, [this, box] { mark_dirty(box); });
}

void DataSource::bind_text(QComboBox* box, const QString& field) {
    add_binding(
        box, field,
        [box](const QVariant& v) {
            const QString text = store::text_of(v);
            // A fixed list without the row's text shows no choice, and the row keeps that text
            // until the user picks an item.
            if (box->isEditable())
                box->setEditText(text);
            else
                box->setCurrentIndex(box->findText(text));
        },
        [box] { return QVariant(box->currentText()); });
    connect(box, &QComboBox::currentTextChanged, this, [this, box] { mark_dirty(box); });
}

void DataSource::bind_item_data(QComboBox* box, const QString& field) {
    add_binding(
        box, field,
        [box](const QVariant& v) {
            int found = -1;
            if (v.isValid()) {
                // Compared as text, so item data and field may differ in type. With duplicate keys
                // the first item wins.
                const QString key = store::text_of(v);
                for (int i = 0; i < box->count(); ++i) {
                    if (store::text_of(box->itemData(i)) == key) {
                        found = i;
                        break;
                    }
                }
            }
            box->setCurrentIndex(found);
        },
        [box] { return box->currentData(); });
    connect(box, &QComboBox::currentIndexChanged, this, [this, box](int index) {
        // Index -1 comes from clearing the list, not from a pick. If the user chose the item with
        // data 5 and the list is then emptied, the copy of 5 taken earlier is still what gets
        // stored.
        if (index >= 0) mark_dirty(box);
    });
}

void DataSource::add_binding(QWidget* control, const QString& field,
                             std::function<void(const QVariant&)> show,
                             std::function<QVariant()> value) {
    // The closures hold the bare control pointer, so test the binding's QPointer before calling
    // show or value; it turns null when the control is destroyed.
    Binding binding;
    binding.control = control;
    binding.field = field;
    binding.show = std::move(show);
    binding.value = std::move(value);
    bindings_.push_back(std::move(binding));
    // A control bound to an open source shows its row at once.
    if (rs_ && rs_->has_current_row()) {
        Loading loading(loading_);
        Binding& b = bindings_.back();
        b.show(rs_->field(field));
    }
}

void DataSource::mark_dirty(QWidget* control) {
    if (loading_) return;
    for (auto& b : bindings_) {
        if (b.control == control) {
            b.dirty = true;
            // Copied now because the store may come from the destructor, when the control can no
            // longer be read.
            b.changed = b.value();
        }
    }
}

void DataSource::drop_changes() {
    for (auto& b : bindings_) {
        b.dirty = false;
        b.changed = QVariant();
    }
}

// Needs an open row set to learn the column's kind; without one the value passes unchanged. For
// example, "" becomes Null for an Integer column but stays "" for a Text one, and "12" is passed
// on as it is.
QVariant DataSource::stored_form(const QString& field, QVariant value) const {
    // An emptied box holds no number, date or yes/no: it stores Null.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty() && rs_) {
        const ColumnKind kind = rs_->database()->column_kind(rs_->table(), field);
        if (kind != ColumnKind::Text && kind != ColumnKind::LongText) value = QVariant();
    }
    return value;
}

void DataSource::commit(const std::vector<std::pair<QString, QVariant>>& fields,
                        const QStringList& keep_out) {
    recordset();
    store_pending(true, fields, keep_out, true);
}

bool DataSource::has_changes(const QStringList& keep_out) const {
    for (const auto& b : bindings_)
        if (b.dirty && !keep_out.contains(b.field, Qt::CaseInsensitive)) return true;
    return false;
}

bool DataSource::changed(const QString& field) const {
    for (const auto& b : bindings_)
        if (b.dirty && b.field.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void DataSource::add_new() {
    if (!manual_) store_pending();
    recordset();
    // Set only after recordset(), which may run refresh, and refresh clears the flag. The row set
    // itself does not move, so cancel_new can show the same row again.
    adding_ = true;
    Loading loading(loading_);
    for (auto& b : bindings_) {
        b.dirty = false;
        b.changed = QVariant();
        if (b.control) b.show(QVariant());
    }
}

void DataSource::cancel_new() {
    adding_ = false;
    drop_changes();
    show_current();
}

// Reads the controls as they are now, changed or not, and leaves out those already destroyed.
std::vector<std::pair<QString, QVariant>> DataSource::control_values() const {
    std::vector<std::pair<QString, QVariant>> values;
    for (const auto& b : bindings_) {
        if (!b.control) continue;
        values.emplace_back(b.field, stored_form(b.field, b.value()));
    }
    return values;
}

void DataSource::store_pending(bool reshow_on_failure,
                               const std::vector<std::pair<QString, QVariant>>& fields,
                               const QStringList& keep_out, bool requested) {
    if (!rs_) return;
    if ((manual_ && !requested) || adding_) {
        drop_changes();
        return;
    }
    auto kept = [&](const QString& field) { return keep_out.contains(field, Qt::CaseInsensitive); };
    if (fields.empty() && !has_changes(keep_out)) return;
    // Kept-out controls stay changed, for a later store.
    auto settle = [&] {
        for (auto& b : bindings_) {
            if (kept(b.field)) continue;
            b.dirty = false;
            b.changed = QVariant();
        }
    };
    try {
        // The caller may have begun an edit through recordset(); the changes then join it, and
        // update() or cancel_update() ends it for both.
        if (!rs_->editing()) rs_->edit();
        for (const auto& b : bindings_)
            if (b.dirty && !kept(b.field))
                rs_->set(b.field, stored_form(b.field, b.changed));
        // Set after the bound controls, so a field named in both gets the caller's value last.
        // keep_out does not filter these.
        for (const auto& [field, value] : fields)
            rs_->set(field, value);
        rs_->update();
        settle();
    } catch (...) {
        // The failed changes are dropped, or the next move would try the same store again and the
        // user could not leave the row. A second failure while reshowing is swallowed so that the
        // caller gets the first.
        rs_->cancel_update();
        settle();
        if (reshow_on_failure) {
            try {
                show_current(keep_out);
            } catch (...) {
            }
        }
        throw;
    }
}

void DataSource::show_current(const QStringList& keep) {
    Loading loading(loading_);
    const bool row = rs_ && rs_->has_current_row();
    const auto columns = row ? rs_->columns() : nullptr;
    std::optional<AppError> failure;
    for (auto& b : bindings_) {
        if (keep.contains(b.field, Qt::CaseInsensitive)) continue;
        b.dirty = false;
        b.changed = QVariant();
        if (!b.control) continue;
        QVariant value;
        if (row) {
            try {
                // The lookup by name is repeated only when the row set hands out another columns
                // object. Holding the shared pointer keeps the old object alive, so a new one
                // cannot turn up at the same address and pass for it.
                if (b.columns != columns) {
                    b.columns = columns;
                    b.column = columns->find(QStringView(b.field));
                }
                value = rs_->field_at(b.column);
            } catch (const AppError& e) {
                // One unreadable field does not stop the others from being shown; its control
                // keeps what it had, and the first failure is thrown after the loop.
                if (!failure) failure = e;
                continue;
            }
        }
        b.show(value);
    }
    if (failure) throw *failure;
}
