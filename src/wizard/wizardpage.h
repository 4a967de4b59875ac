#pragma once
// The frame every page of the personal setup wizard shares: a frameless modeless dialog of the
// main window, a picture panel on the left, the page's content in a frame on the right and the
// button bar of Back, Next (Finish on the last page), Cancel and Help. How the pages follow
// each other is one table (the route of each page) that every button reads.
#include "platform/forms.h"
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

// The pages of the chain, the welcome page first.
namespace wizardchain {

// One page's place in the chain.
struct Route {
    const char* name;
    int help;
    const char* next;     // what Next shows (a page with a choice shows `other` instead)
    const char* other;    // the second page a Next may show, or null
    const char* closes_a; // what Next also closes: a if it is showing, otherwise b;
    const char* closes_b; //   both when closes_both (either may be null)
    bool closes_both;
    const char* back; // what Back shows unless it is showing (null: Back does nothing)
};

const Route& route(const QString& page);
// Loaded and visible.
bool showing(const QString& page);
// Closes a page that is open (its close handlers run); nothing when it is not.
void close_page(const QString& page);
// Centres the page by the welcome page's size (every page has it) and shows it modeless.
QWidget* show_page(const QString& page);
// Cancel on a page: closes it and the neighbours its entry names.
void cancel(const QString& page);

} // namespace wizardchain

class WizardPage : public QDialog, public FormBase {
    Q_OBJECT
  public:
    explicit WizardPage(const QString& name, bool finish = false);

    void Form_Load() override;
    // The page's own checks and writes; the chain goes on only when it returns true. `go`
    // names the page to show when the page chooses (wizard5, wizard6); empty: the route's.
    virtual bool next_checks(QString& go);
    void nextbutton_Click();
    virtual void backbutton_Click();
    void cancelbutton_Click();
    void addhelpbutton_Click();
    // Closes the page (the chain's buttons are the only way a page closes).
    void close_page();

    QLabel* picture;
    QFrame* Frame1; // the page's content
    QFrame* buttonbar;
    QPushButton* backbutton;
    QPushButton* nextbutton; // null on the finish page
    QPushButton* finishbutton = nullptr;
    QPushButton* cancelbutton;
    QPushButton* addhelpbutton;

    static constexpr double width_twips = 7575;
    static constexpr double height_twips = 5790;
    static constexpr double frame_width = 5055;
    static constexpr double frame_height = 4695;

  protected:
    void reject() override {} // Escape does nothing
    void closeEvent(QCloseEvent* event) override;
    // Runs as the page closes through the chain.
    virtual void Form_Unload() {}
    // A label of the content frame, in twips within the frame, word-wrapped.
    QLabel* text(const char* name, const QString& caption, double left, double top, double width,
                 double height, double points = 8.25, bool bold = false);
    // An option whose caption wraps beside its button; a click on the caption chooses it.
    QRadioButton* option(const char* name, const QString& caption, double left, double top,
                         double width, double height);
    // Runs a data-file step of a handler: a failure is logged under the label and the user told
    // that `what` was not saved, or that the row (`row`, `what` when none is named) was deleted
    // at another workstation when the step found it gone; false then, and the page stays.
    bool store_step(const QString& label, const QString& what, const std::function<void()>& step,
                    const QString& row = {});
    // Runs the route after Next: closes what the route names and shows the next page.
    void go_on(const QString& go);
    QString name_;

  private:
    bool closing_ = false;
};
