/*
 * Runs the update check from application launch to the button in the header, over real HTTP to a
 * loopback server. The server answers with release 1.4 while the checker is told that 1.3 is
 * running. The launch calls on the delegate start the read, and the header, which shares the same
 * checker, then shows the button. The checker, the header and the delegate have to exist before
 * the launch calls, since the test relies on them being connected by then.
 */
#include "Corvane/AppDelegate.h"
#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/UnsavedEdits.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/TitleBarItems.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/LoopbackHttpServer.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class UpdateLaunchTest : public GuiTest {
protected:
    void TearDown() override
    {
        // Users go before what they use: the window's header and the delegate hold pointers to the
        // checker, the checker was built on the preferences, and the header borrows the theme.
        window.reset();
        delegate.reset();
        checker.reset();
        defaults.reset();
        theme.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<Theme> theme = std::make_unique<Theme>(ThemeMode::light);
    // Must stay above defaults, whose initialiser opens this file; members are initialised in the
    // order of declaration.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    std::unique_ptr<UpdateChecker> checker;
    UnsavedEdits edits;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<QWidget> window;
    CommandBus bus;
};

} // namespace

TEST_F(UpdateLaunchTest, TheLaunchReadsTheFeedOnceAndTheHeaderOffersTheNewerRelease)
{
    // The handler ignores the request and gives the same answer to whatever is asked, so the path
    // has to be checked separately at the end.
    LoopbackHttpServer server([](const SeenHttpRequest&) {
        return HttpAnswer::status(200, R"({"version":"1.4","notes":["Faster imports"]})");
    });
    ASSERT_TRUE(server.isListening());
    const Endpoint site = Endpoint::loopback(server.port());
    checker = std::make_unique<UpdateChecker>(UpdateChecker::Services{
        .feed = ReleaseFeed(site.at(u"release.json"_s), 10s),
        .runningVersion = u"1.3"_s,
        .defaults = *defaults,
        .now = [] { return QDateTime::currentDateTimeUtc(); },
        .analytics = {},
        .open = {},
        .site = site,
    });
    window = std::make_unique<QWidget>();
    new WorkspaceContext(window.get());
    auto* header = new HeaderBar(
        HeaderBar::Services{
            .theme = *theme, .label = AppVersionLabel::from(u"1.3"_s, {}), .bus = bus, .updates = checker.get()},
        window.get());
    header->resize(1240, HeaderBar::barHeight);
    window->show();

    delegate = std::make_unique<AppDelegate>(AppDelegate::Services{
        .analytics = nullptr, .updates = checker.get(), .unsavedEdits = &edits, .startTimer = {}, .terminate = {}});
    delegate->willFinishLaunching();
    delegate->didFinishLaunching();
    // The answer arrives through the event loop, so the test polls for the button for up to 20
    // seconds and goes on as soon as it appears.
    ASSERT_TRUE(QTest::qWaitFor([header] { return header->trailing()->updateButton() != nullptr; }, 20000));
    EXPECT_EQ(header->trailing()->updateButton()->text(), u"Update 1.4"_s);
    // What is stored is the version that is running, 1.3, not the 1.4 on offer.
    EXPECT_EQ(defaults->string(u"updatesLastRunVersion"_s), u"1.3"_s);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/release.json");
    // The hourly wake finds the read fresh and asks nothing more.
    QTest::qWait(50);
    EXPECT_EQ(server.requests().size(), 1u);
}
