// The Filter tab's originators and subjects, and the Communications tab's call subjects.
#include "personal/AddOriginatorDialog.h"
#include "personal/frmcallsubjects.h"
#include "personal/newsubject.h"
#include "personal/quiet.h"
#include "personal/setup.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/tabcontrol.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/filterrow.h"
#include "startup/subjectlist.h"
#include "store/convert.h"
#include "store/datasource.h"
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

const QString filter_row_query = QStringLiteral("select * from peoplefilter where id = ?");

const QString subject_row_query =
    QStringLiteral("select * from peoplesubject where rowid = ? and peopleid = ?");

QString selected_text(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// The record id kept with the selected entry; Null when nothing is selected.
QVariant selected_id(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QVariant() : items.first()->data(setup::RecordId);
}

int selected_row(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

// An option of an exclusive pair cannot be set off by itself; setting it off runs nothing.
void set_off(QRadioButton* option) {
    if (!option->isChecked()) return;
    const QSignalBlocker quiet(option);
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

QString cell_text(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

bool blank_row(const QTableWidget* grid, int row) {
    return cell_text(grid, row, 0).isEmpty();
}

void enable(std::initializer_list<QWidget*> controls, bool on) {
    for (QWidget* c : controls)
        c->setEnabled(on);
}

// A window that is not built yet stands in by a placeholder, placed where the window will
// place itself.

} // namespace

void setup::connect_filters() {
    subjectdata = named(new DataSource(this), "subjectdata");
    datsubjects = named(new DataSource(this), "datsubjects");
    datsubjlist = named(new DataSource(this), "datsubjlist");

    // Nothing is selected until the loader has run: the frame's controls wait for an originator.
    enable({deloriginator, allemailbox, somemailbox, subjectlist, addsubjects, delsubjects}, false);
    paint_subject_list(false);

    connect(originatorlist, &QListWidget::itemSelectionChanged, this, [this] {
        if (!quiet_lists_) originatorlist_Click();
    });
    events::on_got_focus(originatorlist, [this] { originatorlist_GotFocus(); });
    connect(allemailbox, &QRadioButton::toggled, this, [this](bool on) {
        if (on) allemailbox_Click();
    });
    connect(somemailbox, &QRadioButton::toggled, this, [this](bool on) {
        if (on) somemailbox_Click();
    });
    connect(addoriginator, &QPushButton::clicked, this, &setup::addoriginator_Click);
    connect(deloriginator, &QPushButton::clicked, this, &setup::deloriginator_Click);
    connect(addsubjects, &QPushButton::clicked, this, &setup::addsubjects_Click);
    connect(delsubjects, &QPushButton::clicked, this, &setup::delsubjects_Click);
    connect(subjectlist, &QListWidget::itemSelectionChanged, this, [this] {
        if (!quiet_lists_) subjectlist_Click();
    });
    events::on_got_focus(subjectlist, [this] { subjectlist_GotFocus(); });

    // The call-subject grid is read-only; its selection is kept to one row's two columns.
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Rows of one text line; the empty third column takes what room is left, and the two
    // columns fit the grid's width as they are laid out, so it scrolls only up and down.
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 4);
    Grid1->horizontalHeader()->setMinimumSectionSize(0);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    connect(Grid1, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!quiet_grid_) Grid1_SelChange();
    });
    // The current cell is parked in the empty third column, and a view scrolls to its current
    // cell: while the two columns fit, the grid stays at its left edge so they stay in view.
    connect(Grid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int at) {
        const int columns = Grid1->columnWidth(0) + Grid1->columnWidth(1);
        if (at != 0 && columns <= Grid1->viewport()->width())
            Grid1->horizontalScrollBar()->setValue(0);
    });
    // The row under the pointer is the current row when the double-click's handler runs.
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        grid_set_current(row, 0);
        Grid1_DblClick();
    });
    connect(SSCommand4, &QPushButton::clicked, this, &setup::SSCommand4_Click);
    connect(SSCommand5, &QPushButton::clicked, this, &setup::SSCommand5_Click);
    connect(SSCommand6, &QPushButton::clicked, this, &setup::SSCommand6_Click);
}

QString setup::selected_originator() const {
    return selected_text(originatorlist);
}

void setup::paint_subject_list(bool enabled) {
    QPalette p = subjectlist->palette();
    p.setColor(QPalette::Base, enabled ? QColor(Qt::white) : QColor(192, 192, 192));
    subjectlist->setPalette(p);
}

void setup::select_allemailbox() {
    if (allemailbox->isChecked())
        allemailbox_Click();
    else
        allemailbox->setChecked(true);
}

// ---------------------------------------------------------------------------------------------
// Originators and subjects

void setup::originatorlist_Click() {
    Trap trap("setup_originatorlist_click ");
    const QString sender = selected_originator();
    if (!sender.isEmpty()) {
        trap([&] {
            enable({deloriginator, allemailbox, somemailbox, addsubjects, delsubjects}, true);
            origlabel->setText(sender);
            const auto quiet = hold(quiet_lists_);
            subjectlist->clear();
        });
        trap([&] {
            datsubjects->DatabaseName = User::data_path;
            datsubjects->RecordSource = filter_row_query;
            datsubjects->Parameters = {selected_id(originatorlist)};
            datsubjects->refresh();
        });
        trap([&] {
            const Recordset& row = datsubjects->recordset();
            const QStringList entries = subjectlist::read(row.field("subjects"));
            if (!entries.isEmpty()) {
                const auto quiet = hold(quiet_lists_);
                subjectlist->addItems(entries);
            } else if (row.field("allemails").toBool()) {
                // The row is stored again with its empty list, also when the option shows
                // already from the originator before.
                select_allemailbox();
            }
        });
    }
    trap([&] {
        const bool any = subjectlist->count() > 0;
        subjectlist->setEnabled(any);
        paint_subject_list(any);
        addsubjects->setEnabled(any);
        if (any)
            somemailbox->setChecked(true);
        else
            delsubjects->setEnabled(false);
    });
}

void setup::originatorlist_GotFocus() {
    if (usertab->currentIndex() != 0) usertab->setCurrentIndex(0);
}

void setup::allemailbox_Click() {
    Trap trap("setup_allemailbox_click ");
    if (selected_originator().isEmpty()) return;
    const bool stored = trap([&] {
        Recordset& row = datsubjects->recordset();
        row.edit();
        row.set("allemails", true);
        row.set("subjects", QString(""));
        row.update_or_cancel();
    });
    if (!stored) {
        // The frame goes back to the row as it is stored.
        ui::tell_not_saved("change");
        show_stored_subjects();
        return;
    }
    trap([&] {
        const auto quiet = hold(quiet_lists_);
        subjectlist->clear();
    });
    trap([&] {
        subjectlist->setEnabled(false);
        paint_subject_list(false);
        addsubjects->setEnabled(false);
        delsubjects->setEnabled(false);
    });
}

// Shows the selected originator's row as it is stored, running no option handler.
void setup::show_stored_subjects() {
    Trap trap = Trap::silent();
    QStringList entries;
    bool all = false;
    trap([&] {
        datsubjects->refresh();
        const Recordset& row = datsubjects->recordset();
        entries = subjectlist::read(row.field("subjects"));
        all = row.field("allemails").toBool();
    });
    {
        const auto quiet = hold(quiet_lists_);
        subjectlist->clear();
        subjectlist->addItems(entries);
    }
    const QSignalBlocker a(allemailbox), s(somemailbox);
    if (!entries.isEmpty())
        somemailbox->setChecked(true);
    else if (all)
        allemailbox->setChecked(true);
    const bool any = !entries.isEmpty();
    subjectlist->setEnabled(any);
    paint_subject_list(any);
    addsubjects->setEnabled(any);
    delsubjects->setEnabled(any && selected_row(subjectlist) >= 0);
}

void setup::somemailbox_Click() {
    Trap trap("setup_somemailbox_click ");
    if (selected_originator().isEmpty()) return;
    trap([&] {
        addsubjects->setEnabled(true);
        paint_subject_list(true);
        subjectlist->setEnabled(true);
        set_off(allemailbox);
    });
    // The row keeps all e-mails until a subject is added.
    if (subjectlist->count() == 0) trap([&] { ui::show_modal(&forms::form<newsubject>()); });
}

void setup::addoriginator_Click() {
    Trap trap("setup_addoriginator_click ");
    trap([&] { ui::show_modal(&forms::form<AddOriginatorDialog>()); });
}

void setup::addsubjects_Click() {
    Trap trap("setup_addsubjects_click ");
    if (selected_originator().isEmpty()) return;
    trap([&] { ui::show_modal(&forms::form<newsubject>()); });
}

void setup::deloriginator_Click() {
    Trap trap("setup_deloriginator_click ");
    const QString sender = selected_originator();
    if (sender.isEmpty()) return;
    const int row = selected_row(originatorlist);
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    trap([&] {
        answer = ui::msg_box("Are you sure you want to delete this originator?",
                             QMessageBox::Ok | QMessageBox::Cancel);
    });
    if (answer != QMessageBox::Ok) return;

    trap([&] { originatorlist->setFocus(); });
    // A row that is gone already is logged and its entry leaves the list; a row that the data
    // file will not delete keeps its entry.
    bool refused = false;
    trap([&] {
        Recordset rs(User::data_path, filter_row_query, {selected_id(originatorlist)});
        if (rs.at_end()) throw AppError(err::NoCurrentRecord, "No current record.");
        try {
            rs.remove();
        } catch (...) {
            refused = true;
            throw;
        }
    });
    if (refused) {
        ui::tell_not_deleted("originator");
        return;
    }

    trap([&] {
        const auto quiet = hold(quiet_lists_);
        delete originatorlist->takeItem(row);
        originatorlist->setCurrentRow(-1);
        originatorlist->clearSelection();
    });
    trap([&] { subjectdata->refresh(); });
    trap([&] {
        const auto quiet = hold(quiet_lists_);
        subjectlist->clear();
    });
    trap([&] {
        origlabel->setText(QString());
        set_off(allemailbox);
        enable({deloriginator, allemailbox, somemailbox, addsubjects, delsubjects, subjectlist},
               false);
        paint_subject_list(false);
    });
    if (originatorlist->count() > 0) trap([&] { originatorlist->setCurrentRow(0); });
}

void setup::delsubjects_Click() {
    Trap trap("setup_delsubjects_click ");
    const int row = selected_row(subjectlist);
    if (row < 0) return;
    const int next = row > 0 ? row - 1 : 0;
    const QString entry = subjectlist->item(row)->text();
    if (entry == "ALL EMAILS") {
        set_off(allemailbox);
        return;
    }

    const bool last = subjectlist->count() == 1;
    bool found = true;
    const bool stored = trap([&] {
        Recordset& rs = datsubjects->recordset();
        std::optional<QString> rest;
        if (!last) {
            rest = subjectlist::cut(rs.text("subjects"), entry);
            // An entry the stored text does not hold as a whole leaves it as it is.
            if (!rest) {
                found = false;
                return;
            }
        }
        rs.edit();
        rs.set("subjects", rest.value_or(QString("")));
        // The last subject gone, the row is all e-mails in the same store, so that it is never
        // left with an empty subject list.
        if (last) rs.set("allemails", true);
        rs.update_or_cancel();
    });
    if (!stored) {
        ui::tell_not_saved("change");
        show_stored_subjects();
        return;
    }
    if (!found) {
        ui::msg_box("The subject " + entry +
                    " was not found in the stored list; nothing was "
                    "deleted.");
        show_stored_subjects();
        return;
    }

    trap([&] {
        const auto quiet = hold(quiet_lists_);
        delete subjectlist->takeItem(row);
        subjectlist->setCurrentRow(-1);
        subjectlist->clearSelection();
    });
    if (subjectlist->count() > 0)
        trap([&] { subjectlist->setCurrentRow(next); });
    else
        trap([&] { select_allemailbox(); });
}

void setup::subjectlist_Click() {
    delsubjects->setEnabled(subjectlist->count() > 0 && selected_row(subjectlist) >= 0);
}

void setup::subjectlist_GotFocus() {
    subjectlist_Click();
}

// ---------------------------------------------------------------------------------------------
// Call subjects

void setup::grid_set_current(int row, int column) {
    const QModelIndex index = Grid1->model()->index(row, column);
    Grid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void setup::grid_select(int row, int first_column, int last_column) {
    const auto quiet = hold(quiet_grid_);
    QAbstractItemModel* model = Grid1->model();
    const QItemSelection range(model->index(row, first_column), model->index(row, last_column));
    Grid1->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
}

void setup::Grid1_DblClick() {
    Trap trap("setup_grid1_dblclick ");
    int row = Grid1->currentRow();
    trap([&] { grid_set_current(row, 0); });
    if (blank_row(Grid1, row)) {
        row = 0;
        trap([&] { grid_set_current(0, 0); });
    } else {
        trap([&] {
            User::edit_call_subject = cell_text(Grid1, row, 0);
            User::edit_call_subject_row = Grid1->item(row, 0)->data(RecordId).toLongLong();
            grid_set_current(row, 1);
            User::edit_call_subject_id = cell_text(Grid1, row, 1);
        });
        trap([&] { ui::show_modal(&forms::form<frmcallsubjects>()); });
    }
    trap([&] { grid_set_current(Grid1->currentRow(), 2); });
}

void setup::Grid1_SelChange() {
    Trap trap("setup_grid1_selchange ");
    int row = Grid1->currentRow();
    trap([&] {
        if (row < 0 || blank_row(Grid1, row)) row = 0;
        grid_set_current(row, 0);
    });
    trap([&] { grid_select(row, 0, 1); });
    trap([&] { grid_set_current(row, 2); });
}

void setup::SSCommand4_Click() {
    Trap trap("setup_sscommand4_click ");
    trap([&] { ui::show_modal(&forms::form<frmcallsubjects>()); });
}

void setup::SSCommand5_Click() {
    Trap trap("setup_sscommand5_click ");
    const int row = Grid1->currentRow();
    trap([&] { grid_set_current(row, 0); });
    if (row < 0 || blank_row(Grid1, row)) {
        trap([&] { grid_set_current(std::max(row, 0), 2); });
        return;
    }
    // No row of that record id: the grid row goes all the same. A row the data file will not
    // delete keeps its grid row.
    const bool deleted = trap([&] {
        Recordset rs(User::data_path, subject_row_query,
                     {Grid1->item(row, 0)->data(RecordId), User::cur_user_id});
        if (!rs.at_end()) rs.remove();
    });
    if (!deleted) {
        ui::tell_not_deleted("call subject");
        trap([&] { grid_set_current(row, 2); });
        return;
    }
    trap([&] {
        Grid1->setFocus();
        const auto quiet = hold(quiet_grid_);
        Grid1->removeRow(row);
        grid_set_current(row, 0);
    });
    trap([&] { ui::do_events(); });
    trap([&] {
        const int current = std::max(Grid1->currentRow(), 0);
        if (blank_row(Grid1, current) && current != 0) {
            grid_set_current(current - 1, 0);
            grid_select(current - 1, 0, 2);
        } else {
            grid_select(current, 0, 1);
        }
    });
    trap([&] { grid_set_current(std::max(Grid1->currentRow(), 0), 2); });
}

void setup::SSCommand6_Click() {
    Trap trap("setup_sscommand6_click ");
    trap([&] { ui::show_modal(form_at("frmttstest", 500, 300)); });
}
