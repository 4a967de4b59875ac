#pragma once
// A tab control whose strip of tab captions has the height its window sets (the window makes it
// follow the control's own height), and whose choosing of a tab, by the user or from code,
// reports the tab that was current before.
#include <QTabWidget>

class TabControl : public QTabWidget {
    Q_OBJECT
  public:
    explicit TabControl(QWidget* parent = nullptr);

    // The caption strip's height in pixels; negative: the style's own.
    void set_tab_height(int px);
    int tab_height() const;

  signals:
    void Click(int previous_tab);

  private:
    int previous_ = -1;
};
