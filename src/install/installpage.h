#pragma once
// The frame every installation page but the splash shares: a window without caption bar or
// close box, the heading "Notavo!" over "First Time User Setup", the page's own content, and the
// button bar of OK (or "&Done"), "&Cancel" and "&Help". A page is left only through its
// buttons: Escape, Alt+F4 and the window manager's close do nothing.
#include "platform/forms.h"
#include <QDialog>
#include <QPushButton>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class DataSource;
class QFrame;
class QLabel;

class InstallPage : public QDialog, public FormBase {
    Q_OBJECT
  public:
    enum class CancelButton { First, Second }; // SSCommand1 or SSCommand2 is Cancel

    // height in twips (the pages differ in height, never in width)
    InstallPage(int help_topic, double height_twips, CancelButton cancel,
                const QString& ok_caption = QStringLiteral("&OK"));
    // A page stores only through its buttons and handlers: what is still typed is dropped.
    ~InstallPage() override;

    void Form_Load() override; // centres the page, normal pointer
    virtual void nextbutton_Click() = 0;
    void SSCommand1_Click();
    void SSCommand2_Click();

    QPushButton* cancel_button() const;
    QPushButton* help_button() const;
    int help_topic() const { return help_topic_; }

    QFrame* Frame1; // the heading
    QLabel* title_name;
    QLabel* title_setup;
    QPushButton* nextbutton;
    QPushButton* SSCommand1;
    QPushButton* SSCommand2;

    // An OK button's check: its message and the box it puts the focus into.
    struct Check {
        bool fails;
        const char* message;
        QWidget* focus;
    };
    // The first failing check shows its message (titled "Notavo!", OK only) and takes the focus
    // into its box; true when one failed.
    static bool first_refusal(std::initializer_list<Check> checks);

    static constexpr double width_twips = 5775;
    // Where the page's content begins and ends, in twips from the top.
    static constexpr double content_top = 1080;
    double content_bottom() const;

  protected:
    void reject() override {}
    // Each page takes the keyboard when it shows: it is the one window of the installation.
    void showEvent(QShowEvent* event) override;
    // Runs a read of the page's load; a failure is logged and told, and the page stays.
    bool load_step(const QString& label, const std::function<void()>& step);
    // Opens a data source on the installation user's people row.
    void open_user_row(DataSource* source);
    // Stores the source's row inside the installation: the fields given and what was typed
    // into its bound boxes. On failure (told by the installation) the boxes show what is
    // stored and false is returned.
    using Fields = std::vector<std::pair<QString, QVariant>>;
    bool store_row(DataSource* source, const QString& label, const Fields& fields = {});
    // Runs Cancel: asks, and on OK ends the installation and the program.
    void cancel_Click();
    void help_Click();

  private:
    int help_topic_;
    double height_;
    CancelButton cancel_;
};

// A label of a page, word-wrapped where it is long.
QLabel* page_label(QWidget* parent, const char* name, const QString& text, bool bold = false);
