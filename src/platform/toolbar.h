#pragma once
// A toolbar of numbered positions (from 1), each a button or a separator, that reports a click
// by position.
#include <QToolBar>
#include <vector>

class QAction;

class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);
    // Adds the next position: a button with a tooltip and picture, or a separator.
    QAction* add_button(const QString& tooltip, const QIcon& picture, const QString& name);
    QAction* add_separator();
    // The action at a position (1 to count()); separators are actions too.
    QAction* button(int position) const;
    int count() const { return static_cast<int>(positions_.size()); }

signals:
    void ButtonClick(int position);

private:
    std::vector<QAction*> positions_;
};
