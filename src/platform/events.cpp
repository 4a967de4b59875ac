#include "platform/events.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace {

// One per control, a child of it, holding the control's handlers.
class ControlEvents : public QObject {
  public:
    explicit ControlEvents(QWidget* control) : QObject(control), control_(control) {
        // A control that already has the focus when its handlers come counts as given it.
        focused_ = control->hasFocus();
        control->installEventFilter(this);
    }

    static ControlEvents* of(QWidget* control) {
        // No meta-object of its own, so findChild() would not tell it from other children.
        for (QObject* child : control->children())
            if (auto* e = dynamic_cast<ControlEvents*>(child)) return e;
        return new ControlEvents(control);
    }

    void watch_viewport() {
        auto* area = qobject_cast<QAbstractScrollArea*>(control_);
        if (!area || viewport_) return;
        viewport_ = area->viewport();
        viewport_->installEventFilter(this);
    }

    std::vector<std::function<void()>> lost_focus, got_focus, double_click, click;
    std::vector<std::function<void(QKeyEvent*)>> key_up;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (watched == control_) focus_in(static_cast<QFocusEvent*>(e));
            break;
        case QEvent::FocusOut:
            if (watched == control_) focus_out(static_cast<QFocusEvent*>(e));
            break;
        case QEvent::KeyRelease:
            if (watched == control_ && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
                run(key_up, static_cast<QKeyEvent*>(e));
            break;
        case QEvent::MouseButtonRelease:
            if (watched == (viewport_ ? viewport_.data() : control_) &&
                static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                run(click);
            break;
        case QEvent::MouseButtonDblClick:
            // A scroll area's clicks land on its viewport, and may come on to it as well.
            if (watched == (viewport_ ? viewport_.data() : control_)) run(double_click);
            break;
        default:
            break;
        }
        return false;
    }

  private:
    // The control keeps the focus, as far as its handlers are concerned, while another window
    // or a popup has it; coming back is no new focus.
    void focus_in(QFocusEvent*) {
        if (focused_) return;
        focused_ = true;
        run(got_focus);
    }

    void focus_out(QFocusEvent* e) {
        if (!focused_) return; // never had it: a change of mind before the focus arrived
        if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
            return;
        QWidget* next = QApplication::focusWidget();
        if (!next) {
            focused_ = false;
            return;
        }
        if (next == control_ || control_->isAncestorOf(next)) return;
        if (next->window() != control_->window()) return;
        focused_ = false;
        run(lost_focus);
    }

    // A handler may delete the control (and so this object) or add handlers.
    template <class... A> void run(const std::vector<std::function<void(A...)>>& list, A... a) {
        auto handlers = list;
        QPointer<QObject> self = this;
        for (auto& h : handlers) {
            h(a...);
            if (!self) return;
        }
    }

    QWidget* control_;
    QPointer<QWidget> viewport_;
    bool focused_ = false;
};

} // namespace

namespace events {

void on_lost_focus(QWidget* control, std::function<void()> handler) {
    if (control && handler) ControlEvents::of(control)->lost_focus.push_back(std::move(handler));
}

void on_got_focus(QWidget* control, std::function<void()> handler) {
    if (control && handler) ControlEvents::of(control)->got_focus.push_back(std::move(handler));
}

void on_key_up(QWidget* control, std::function<void(QKeyEvent*)> handler) {
    if (control && handler) ControlEvents::of(control)->key_up.push_back(std::move(handler));
}

void on_click(QWidget* control, std::function<void()> handler) {
    if (!control || !handler) return;
    ControlEvents* e = ControlEvents::of(control);
    e->watch_viewport();
    e->click.push_back(std::move(handler));
}

void on_double_click(QWidget* control, std::function<void()> handler) {
    if (!control || !handler) return;
    ControlEvents* e = ControlEvents::of(control);
    e->watch_viewport();
    e->double_click.push_back(std::move(handler));
}

} // namespace events

namespace events {

void select_all_on_entry(QLineEdit* box) {
    on_click(box, [box] { box->selectAll(); });
    // After the focus arrives: a click's own cursor placement would undo it.
    on_got_focus(box, [box] { QTimer::singleShot(0, box, &QLineEdit::selectAll); });
}

} // namespace events
