#include "platform/tabcontrol.h"
#include <QCoreApplication>
#include <QEvent>
#include <QTabBar>

namespace {

class CaptionStrip : public QTabBar {
  public:
    using QTabBar::QTabBar;
    int height_px = -1;

  protected:
    QSize tabSizeHint(int index) const override { return fixed(QTabBar::tabSizeHint(index)); }
    QSize minimumTabSizeHint(int index) const override {
        return fixed(QTabBar::minimumTabSizeHint(index));
    }

  private:
    QSize fixed(QSize s) const {
        if (height_px >= 0) s.setHeight(height_px);
        return s;
    }
};

} // namespace

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new CaptionStrip(this));
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = previous_;
        previous_ = index;
        emit Click(previous);
    });
}

void TabControl::set_tab_height(int px) {
    auto* strip = static_cast<CaptionStrip*>(tabBar());
    if (strip->height_px == px) return;
    strip->height_px = px;
    // Makes the strip measure its tabs again, and the control place the strip at once rather
    // than when control returns to the event loop.
    strip->setIconSize(strip->iconSize());
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &relayout);
}

int TabControl::tab_height() const {
    return tabBar()->height();
}
