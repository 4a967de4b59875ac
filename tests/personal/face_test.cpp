// The main window as the other windows reach it: through the form registry, by its face.
#include "personal/setup.h"
#include "platform/forms.h"
#include "startup/mainwindowface.h"
#include "support/session.h"

using namespace testsupport;

namespace {

class FaceTest : public UserSessionTest {
  protected:
    FaceTest() : UserSessionTest({{"Pat Smith", "101", "1234", true}}, "101", "Pat Smith") {}
};

TEST_F(FaceTest, IsTheLoadedMainWindowAndAskingLoadsNothing) {
    EXPECT_EQ(MainWindowFace::if_loaded(), nullptr);
    EXPECT_FALSE(forms::is_loaded(setup::form_name()));

    MainWindowFace& face = MainWindowFace::load();
    EXPECT_TRUE(forms::is_loaded(setup::form_name()));
    EXPECT_EQ(face.as_widget(), &forms::form<setup>());
    EXPECT_EQ(MainWindowFace::if_loaded(), &face);

    forms::unload(setup::form_name());
    EXPECT_EQ(MainWindowFace::if_loaded(), nullptr);
}

} // namespace
