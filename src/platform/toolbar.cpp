/*
 * Keeps its own list of the added actions, so that a click or a lookup can go by position, counted
 * from 1.
 */
#include "platform/toolbar.h"
#include <QAction>

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
}

QAction* Toolbar::add_button(const QString& tooltip, const QIcon& picture, const QString& name) {
    QAction* action = addAction(picture, tooltip);
    action->setToolTip(tooltip);
    action->setObjectName(name);
    positions_.push_back(action);
    // Counted after the push, so the first gets 1. The number is fixed here and holds because
    // positions are only appended; separators use one too.
    const int position = count();
    connect(action, &QAction::triggered, this, [this, position] { emit ButtonClick(position); });
    return action;
}

QAction* Toolbar::add_separator() {
    QAction* action = addSeparator();
    positions_.push_back(action);
    return action;
}

QAction* Toolbar::button(int position) const {
    if (position < 1 || position > count()) return nullptr;
    return positions_[static_cast<size_t>(position - 1)];
}
