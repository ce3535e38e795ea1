/*
 * Draws the settings panes into PNG files under CORVANE_RENDER_DIR, in light and dark and at
 * workspace scales 1.0 and 1.5. Each round builds its own preferences, theme, settings and host
 * window, then grabs the host once for each of four panes and once with a query set, which makes 5
 * pictures a round and 20 in all. The pictures are not compared with anything; the test checks
 * that they save and that the rows stay inside the column.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/SettingsPane.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

using SettingsPanesRender = GuiTest;

TEST_F(SettingsPanesRender, TheFourPanesAWashedRowAndADisabledRowInLightAndDarkAtBothScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    // The requests object is shared across the process, so one left pending by an earlier test is
    // cleared first.
    SettingsPaneRequests::shared().setPending(std::nullopt);
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        for (double scale : {1.0, 1.5}) {
            preferencestest::PreferencesFile file;
            const std::unique_ptr<Preferences> defaults = file.open();
            defaults->setBoolean(u"analysisBoardPlays"_s, false);
            Theme theme(mode);
            AppSettings settings(*defaults, [](std::optional<AppSettings::Appearance>) {});
            // The window inside a workspace of another scale draws alike.
            QWidget host;
            WorkspaceContext context(&host);
            context.setScale(scale);
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            // The layout makes the view a child of host. host is declared after the preferences,
            // theme and settings, so the view is destroyed before the objects it was built on.
            auto* view = new CorvaneSettingsView({*defaults, theme, {}});
            layout->addWidget(view);
            installSettingsPanes(*view, settings);
            host.resize(760, 700);
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            const auto save = [&](const QString& what) {
                QCoreApplication::processEvents();
                const QString path = folder.filePath(
                    u"settings-panes-%1-%2@%3.png"_s.arg(what).arg(QString::fromLatin1(name)).arg(scale));
                EXPECT_TRUE(host.grab().toImage().save(path)) << path.toStdString();
            };
            for (SettingsPane pane :
                 {SettingsPane::appearance, SettingsPane::spot, SettingsPane::analysis, SettingsPane::preflop}) {
                view->choosePane(pane);
                save(QString::fromUtf8(rawValue(pane)).toLower());
                // Every row lies inside the pane's column, whatever the scale around it.
                for (SettingsRow* row : view->paneFrame()->column()->findChildren<SettingsRow*>()) {
                    // A row's own position is relative to its parent, so it is mapped into the
                    // column before the two rectangles are compared.
                    const QRect inColumn(row->mapTo(view->paneFrame()->column(), QPoint()), row->size());
                    EXPECT_TRUE(view->paneFrame()->column()->rect().contains(inColumn));
                }
            }
            // The loop ends on another pane, so the view goes back to the one whose row matches
            // the query.
            view->setPane(SettingsPane::appearance);
            view->setQuery(u"gray"_s);
            save(u"washed"_s);
            view->setQuery(QString());
        }
    }
}
