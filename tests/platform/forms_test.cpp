/*
 * Exercises the form registry, which builds a form on first use, keeps one instance per name, runs
 * its Form_Load and lets go of it on close or unload. The tests watch three things separately:
 * whether the registry still counts the form as loaded, whether the object still exists (through
 * QPointer), and how often Form_Load ran. Much of the file concerns forms that close, unload or
 * reload themselves while their own Form_Load is running. The registry is shared by the whole
 * process, so the fixture resets the probe before each test and unloads all forms after it.
 */
#include "platform/error.h"
#include "platform/forms.h"
#include "platform/ui.h"
#include "support/hooks.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A form that counts its loads and can be told what to do in its Form_Load.
class frmprobe : public QWidget, public FormBase {
  public:
    static QString form_name() { return "frmprobe"; }
    // With this attribute an accepted close() only posts a deferred delete, so a closed form stays
    // in memory until run_deferred_deletes() or the registry destroys it.
    frmprobe() { setAttribute(Qt::WA_DeleteOnClose); }
    void Form_Load() override {
        ++loads;
        // The count goes up before the hook runs, so a hook can tell the first load (loads is 1)
        // from a reload.
        if (on_load) on_load(this);
    }
    static inline int loads = 0;
    // Static because the registry constructs the form and loads it in one call, which leaves a
    // test no moment to set up the instance itself.
    static inline std::function<void(frmprobe*)> on_load;
};

class FormRegistry : public ::testing::Test {
  protected:
    void SetUp() override {
        frmprobe::loads = 0;
        frmprobe::on_load = nullptr;
    }
    void TearDown() override {
        // Hooks may capture a test's local variables by reference, so none may outlast its test.
        frmprobe::on_load = nullptr;
        forms::unload_all();
    }
};

void run_deferred_deletes() {
    // These tests run no event loop that would carry out posted deletions. The null receiver makes
    // this cover the pending deletions of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_F(FormRegistry, OneInstanceLoadedOnce) {
    frmprobe& a = forms::form<frmprobe>();
    frmprobe& b = forms::form<frmprobe>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(frmprobe::loads, 1);
    EXPECT_EQ(a.objectName(), "frmprobe");
    EXPECT_TRUE(forms::loaded<frmprobe>());
    EXPECT_EQ(forms::get("frmprobe"), &a);
}

TEST_F(FormRegistry, NothingIsLoadedBeforeUse) {
    forms::form<frmprobe>();
    forms::unload_all();
    EXPECT_FALSE(forms::loaded<frmprobe>());
    // Asking whether a form is loaded must not load it, so the count stays at 1.
    EXPECT_EQ(frmprobe::loads, 1);
}

TEST_F(FormRegistry, AClosedFormIsUnloadedAtOnceAndLoadedAfresh) {
    QPointer<frmprobe> first = &forms::form<frmprobe>();
    first->show();
    first->close();
    EXPECT_FALSE(forms::loaded<frmprobe>()) << "before Qt gets round to deleting it";
    frmprobe* second = &forms::form<frmprobe>();
    // The first form is still alive here, waiting for its deletion, so a differing address really
    // means a second object and not reused memory.
    EXPECT_NE(second, first.data());
    EXPECT_EQ(frmprobe::loads, 2);
    run_deferred_deletes();
    EXPECT_TRUE(first.isNull());
    // The late deletion of the first form must not remove the entry that now belongs to the
    // second.
    EXPECT_EQ(&forms::form<frmprobe>(), second);
}

TEST_F(FormRegistry, AClosedFormThatRefusesToCloseStaysLoaded) {
    class frmstubborn : public QWidget, public FormBase {
      public:
        static QString form_name() { return "frmstubborn"; }
        frmstubborn() { setAttribute(Qt::WA_DeleteOnClose); }

      protected:
        // An ignored close event makes close() fail: the widget stays open and no deletion is
        // posted, so the registry must react to the outcome and not to the attempt.
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    frmstubborn* f = &forms::form<frmstubborn>();
    f->show();
    f->close();
    EXPECT_TRUE(forms::loaded<frmstubborn>());
    EXPECT_EQ(&forms::form<frmstubborn>(), f);
    // A form merely hidden is loaded too.
    f->hide();
    EXPECT_TRUE(forms::loaded<frmstubborn>());
}

TEST_F(FormRegistry, UnloadDestroysTheFormNow) {
    QPointer<frmprobe> first = &forms::form<frmprobe>();
    forms::unload("frmprobe");
    // No deferred deletes are run before this check, so a null pointer proves that unload
    // destroyed the form directly.
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(forms::loaded<frmprobe>());
    forms::form<frmprobe>();
    EXPECT_EQ(frmprobe::loads, 2);
    forms::unload("frmprobe");
    forms::unload("frmprobe"); // not loaded: nothing happens
    forms::unload("no such form");
    EXPECT_FALSE(forms::loaded<frmprobe>());
}

TEST_F(FormRegistry, UnloadAllTakesClosedFormsToo) {
    QPointer<frmprobe> closed = &forms::form<frmprobe>();
    closed->show();
    closed->close();
    // Two instances now exist: the closed one awaiting deletion and this new one. unload_all has
    // to destroy both without help from an event loop.
    QPointer<frmprobe> open = &forms::form<frmprobe>();
    forms::unload_all();
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(open.isNull());
}

TEST_F(FormRegistry, AFormUsingItselfInItsLoadIsLoadedOnce) {
    frmprobe* seen = nullptr;
    // The nested call comes while Form_Load is still running. The form must be registered before
    // its load starts, or each load would build another form without end.
    frmprobe::on_load = [&](frmprobe*) { seen = &forms::form<frmprobe>(); };
    frmprobe* f = &forms::form<frmprobe>();
    EXPECT_EQ(seen, f);
    EXPECT_EQ(frmprobe::loads, 1);
}

TEST_F(FormRegistry, AFormClosingItselfInItsLoadIsNotLoaded) {
    frmprobe::on_load = [](frmprobe* f) { f->close(); };
    QPointer<frmprobe> f = &forms::form<frmprobe>();
    // The caller still receives a live object although the registry has already let go of it; the
    // next request builds another.
    EXPECT_FALSE(f.isNull());
    EXPECT_FALSE(forms::loaded<frmprobe>());
    frmprobe::on_load = nullptr;
    EXPECT_NE(&forms::form<frmprobe>(), f.data());
    EXPECT_EQ(frmprobe::loads, 2);
}

TEST_F(FormRegistry, AFormDeletedInAnEventLoopOfItsOwnLoadComesBackAsNull) {
    // Closing itself, then showing a modal window: the deletion happens inside that loop.
    frmprobe::on_load = [](frmprobe* f) {
        f->close();
        run_deferred_deletes();
    };
    // forms::get has only a name to go by, so it needs a factory to build the form;
    // form<frmprobe>() managed without one in the tests above.
    forms::register_factory(frmprobe::form_name(), [] { return new frmprobe(); });
    EXPECT_EQ(forms::get(frmprobe::form_name()), nullptr);
    EXPECT_FALSE(forms::loaded<frmprobe>());
    // form() returns a reference and so cannot hand back null as get() does; it throws instead.
    // The two attempts account for the two loads.
    EXPECT_THROW(forms::form<frmprobe>(), AppError);
    EXPECT_EQ(frmprobe::loads, 2);
}

TEST_F(FormRegistry, AFormUnloadedInItsLoadIsDeletedLater) {
    // The form's own Form_Load is on the call stack when unload is called, so destroying it at
    // once would leave that function running on a dead object.
    frmprobe::on_load = [](frmprobe*) { forms::unload("frmprobe"); };
    QPointer<frmprobe> f = &forms::form<frmprobe>();
    ASSERT_FALSE(f.isNull()) << "not deleted under its own load";
    EXPECT_FALSE(forms::loaded<frmprobe>());
    EXPECT_TRUE(f->isHidden());
    run_deferred_deletes();
    EXPECT_TRUE(f.isNull());
}

TEST_F(FormRegistry, AFormThatUnloadedOrClosedItselfInItsLoadIsNeverShownModally) {
    const std::function<void(frmprobe*)> ways[] = {
        [](frmprobe*) { forms::unload("frmprobe"); },
        [](frmprobe* f) { f->close(); },
    };
    forms::register_factory(frmprobe::form_name(), [] { return new frmprobe(); });
    for (const auto& way : ways) {
        frmprobe::on_load = way;
        QPointer<QWidget> f = forms::get("frmprobe");
        ASSERT_FALSE(f.isNull());
        // The strict hooks fail any form that is shown.
        EXPECT_EQ(ui::show_modal(f), 0);
        EXPECT_TRUE(f.isNull() || f->isHidden());
        // Clears away the form of this round, so that the next way starts with a fresh one.
        run_deferred_deletes();
    }
}

TEST_F(FormRegistry, AFormReloadedFromItsOwnLoadGivesTheNewInstance) {
    // As when a window closes itself in its load and a chain of windows shows it again.
    frmprobe* first = nullptr;
    frmprobe* second = nullptr;
    frmprobe::on_load = [&](frmprobe* f) {
        // Only the first load closes and reopens. Without this return each reload would start the
        // next one, and the recursion would not end.
        if (frmprobe::loads > 1) return;
        first = f;
        f->close();
        second = &forms::form<frmprobe>();
    };
    frmprobe* got = &forms::form<frmprobe>();
    EXPECT_EQ(frmprobe::loads, 2);
    EXPECT_NE(second, first);
    // The outer call built the first form, yet it must return the one registered by the time the
    // load finishes.
    EXPECT_EQ(got, second);
    EXPECT_TRUE(forms::loaded<frmprobe>());
    EXPECT_EQ(forms::get("frmprobe"), second);
}

// A plain QWidget has no form_name or Form_Load, so its object name can only come from the name it
// was registered under.
TEST_F(FormRegistry, AWidgetThatIsNoFormIsMadeAndNamed) {
    forms::register_factory("plainwidget", [] { return new QWidget; });
    QWidget* w = forms::get("plainwidget");
    EXPECT_EQ(w->objectName(), "plainwidget");
    EXPECT_EQ(forms::get("plainwidget"), w);
}

TEST_F(FormRegistry, AnUnknownNameIsAFailure) {
    try {
        forms::get("nosuchform");
        FAIL() << "no exception";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.text().contains("nosuchform"));
    }
    EXPECT_FALSE(forms::is_loaded("nosuchform"));
}

TEST_F(FormRegistry, ARealFormReplacesItsPlaceholder) {
    forms::register_placeholder("frmlater", "The later window");
    EXPECT_NE(qobject_cast<QDialog*>(forms::get("frmlater")), nullptr);
    // The loaded placeholder has to go first, so that the next get() builds from the newly
    // registered factory. The dialog and label types tell the two apart.
    forms::unload("frmlater");
    forms::register_factory("frmlater", [] { return new QLabel("real"); });
    auto* real = qobject_cast<QLabel*>(forms::get("frmlater"));
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->text(), "real");
}

TEST_F(FormRegistry, APlaceholderLoadedBeforeTheRealFormIsReplacedByIt) {
    class frmreplaced : public QWidget, public FormBase {
      public:
        static QString form_name() { return "frmreplaced"; }
        void Form_Load() override { loaded_real = true; }
        bool loaded_real = false;
    };
    forms::register_placeholder("frmreplaced", "The replaced window");
    QPointer<QWidget> stand_in = forms::get("frmreplaced");
    ASSERT_NE(qobject_cast<QDialog*>(stand_in.data()), nullptr);
    // The slot holds a plain QDialog, which cannot be returned as a frmreplaced, so the typed
    // request has to destroy it and load the real form in its place.
    frmreplaced& real = forms::form<frmreplaced>();
    EXPECT_TRUE(real.loaded_real);
    EXPECT_TRUE(stand_in.isNull());
    EXPECT_EQ(forms::get("frmreplaced"), &real);
}

TEST_F(FormRegistry, APlaceholderSaysInOneLineThatItIsNotBuilt) {
    forms::register_placeholder("frmsample", "The sample window");
    auto* dialog = qobject_cast<QDialog*>(forms::get("frmsample"));
    ASSERT_NE(dialog, nullptr);
    QPointer<QDialog> old = dialog;
    EXPECT_EQ(dialog->windowTitle(), "frmsample");
    const auto labels = dialog->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "The sample window is not built yet.");

    // Neither QDialog::Rejected (0) nor Accepted (1), so a result that was not set cannot pass for
    // an answer.
    int result = -1;
    {
        testsupport::ModalScript modal;
        // The script must be in place before show_modal, which does not return until the dialog is
        // closed; the click inside it is what ends the call.
        modal.expect("frmsample", [](QWidget* form) {
            EXPECT_TRUE(form->isVisible());
            auto* ok = form->findChild<QPushButton*>("okbutton");
            ASSERT_NE(ok, nullptr);
            // The button text may carry an ampersand marking its shortcut key, so "&OK" counts as
            // "OK".
            EXPECT_EQ(ok->text().remove(u'&'), "OK");
            testsupport::click(ok);
            EXPECT_FALSE(form->isVisible());
        });
        result = ui::show_modal(dialog);
    }
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(forms::is_loaded("frmsample")) << "closing it unloads it";
    run_deferred_deletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_NE(qobject_cast<QDialog*>(forms::get("frmsample")), nullptr);
}
