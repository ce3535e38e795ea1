/*
 * Checks that the window's content view connects the checker to its toast slot, its after-update
 * note and its help alert. The fixture stores an earlier run of 1.2 and a release, and that
 * release decides whether presentPendingAfterUpdate leads to a toast or to the note. The tests
 * then follow the checker's state into the view and confirm that it is cleared once shown or
 * dismissed.
 */
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/TitleBarItems.h"
#include "Corvane/views/main/UpdateAfterNote.h"
#include "Corvane/views/main/UpdateHelpAnswer.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"
#include "tests/Corvane/updates/UpdateCheckerRig.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace updatestest;
using namespace Qt::StringLiterals;

namespace {

class UpdateWindowTest : public GuiTest {
protected:
    void TearDown() override
    {
        // The view uses both the checker and the models, so it is destroyed before either of them.
        view.reset();
        rig.destroy();
        models.reset();
        GuiTest::TearDown();
    }

    // The window's content over a checker whose last run was 1.2, with the stored release given.
    ContentView& makeView(const QString& storedRelease, bool presentFirst = false)
    {
        rig.defaults().setString(u"updatesLastRunVersion"_s, u"1.2"_s);
        rig.defaults().setString(u"updatesLastRelease"_s, storedRelease);
        UpdateChecker& checker = rig.make();
        checker.noteRunningVersion();
        // Publishes before the view exists, for the case where the window comes later than the
        // news.
        if (presentFirst)
            checker.presentPendingAfterUpdate();
        models = std::make_unique<windowtest::WindowModels>();
        ContentView::Services services = models->services();
        services.updates = &checker;
        services.checker = &checker;
        view = std::make_unique<ContentView>(std::move(services));
        view->resize(1000, 700);
        return *view;
    }

    UpdateCheckerRig rig;
    std::unique_ptr<windowtest::WindowModels> models;
    std::unique_ptr<ContentView> view;
};

} // namespace

TEST_F(UpdateWindowTest, TheAfterUpdateToastTakesTheNextGenerationOfTheWindowsSlot)
{
    ContentView& content = makeView(uR"({"version":"1.3","notes":[]})"_s);
    content.show();
    // Seven toasts with the same text still count as seven, because the generation rises with each
    // showing and not with each new text. The update's toast must therefore be number 8.
    for (int i = 0; i < 7; ++i)
        content.showToast({u"Saved"_s, true});
    ASSERT_EQ(content.toastSlot().generation, 7);
    rig.checker().presentPendingAfterUpdate();
    EXPECT_EQ(content.toastSlot().generation, 8);
    EXPECT_EQ(content.toastSlot().current, (ToastSpec{u"Updated to Corvane 1.3"_s, true}));
    // Once the window has taken the toast, the checker no longer holds it, so it is not shown
    // twice.
    EXPECT_FALSE(rig.checker().afterUpdateToast());
}

TEST_F(UpdateWindowTest, AToastPublishedBeforeTheWindowShowedStillShows)
{
    // The stored release is 1.4 but 1.3 is running, so its notes do not belong to this update and
    // a toast is published instead.
    ContentView& content = makeView(uR"({"version":"1.4","notes":["Later news"]})"_s, true);
    ASSERT_TRUE(rig.checker().afterUpdateToast());
    // Building the view is not enough: the toast stays with the checker until the window is shown.
    EXPECT_FALSE(content.toastSlot().current);
    content.show();
    EXPECT_EQ(content.toastSlot().current, (ToastSpec{u"Updated to Corvane 1.3"_s, true}));
    EXPECT_FALSE(rig.checker().afterUpdateToast());
}

TEST_F(UpdateWindowTest, TheWindowAnswersTheHelpCheckAndOpensTheNoteFromItsLockup)
{
    ContentView& content = makeView(uR"({"version":"1.3","notes":["Faster"]})"_s);
    content.show();
    ASSERT_TRUE(content.updateHelpAnswer() && content.updateAfterNote());
    rig.checker().presentPendingAfterUpdate();
    InWindowPanelAnchor* note = content.updateAfterNote()->anchor();
    ASSERT_TRUE(QTest::qWaitFor([note] { return note->panel().isShown(); }));
    // The note has to be anchored to the header's own lockup.
    EXPECT_EQ(note->presenting(), content.header()->lockup());
    EXPECT_EQ(note->panel().label(), u"Corvane is now 1.3"_s);
    note->panel().dismiss();
    EXPECT_FALSE(rig.checker().afterUpdateNote());

    // The note is dismissed before this check, so the alert comes up with no panel open.
    rig.checker().checkNow();
    rig.answer(updatesRelease(u"1.3"_s));
    ConfirmationAlert& alert = content.updateHelpAnswer()->alert();
    ASSERT_TRUE(QTest::qWaitFor([&alert] { return alert.box() && alert.box()->isVisible(); }));
    EXPECT_EQ(alert.box()->text(), u"You\u2019re up to date"_s);
    EXPECT_EQ(alert.box()->informativeText(), u"Corvane 1.3 is the newest version."_s);
}
