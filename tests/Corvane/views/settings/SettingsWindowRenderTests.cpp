#include "Corvane/app/SettingsPane.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/views/settings/SettingsPaneFill.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using SettingsWindowRender = GuiTest;

// Appearance's words on two cards, so the blocks show: captions, a dimmed row, a header with an
// accessory, a footer and a search wash.
void settingsRenderBlocks(SettingsPaneFrame& frame, SettingsPaneContext& view)
{
    const SettingsWords& words = view.words();
    std::vector<QWidget*> rows;
    for (const SettingsWords::KeywordEntry& entry : SettingsWords::paneKeywords()) {
        if (entry.pane != SettingsPane::appearance || !view.rowMatches(entry.keywords))
            continue;
        for (const SettingsWords::Row* row : words.rowsByKeywords(entry.keywords)) {
            auto* shown = new SettingsRow(row->name, row->captionFor(QString()), row->name != u"Card colors",
                                          new QCheckBox, view.theme());
            shown->setWash(view.rowWash(entry.keywords));
            rows.push_back(shown);
        }
    }
    if (!rows.empty())
        frame.addContent(new SettingsSection(std::nullopt, rows, nullptr, nullptr, view.theme()));
    if (view.rowMatches(u"round top whole hands")) {
        const SettingsWords::Row* round = words.row(u"Round Top % to whole hands");
        frame.addContent(new SettingsSection(
            round->section,
            {new SettingsRow(round->name, round->captionForSwitch(true), true, new QCheckBox, view.theme())},
            new QPushButton(u"Reset"_s), SettingsSection::footerText(*round->captionForSwitch(false), view.theme()),
            view.theme()));
    }
}

} // namespace

TEST_F(SettingsWindowRender, EachPaneTheDotsAndTheNoteInLightAndDarkAtBothScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    preferencestest::PreferencesFile file;
    const std::unique_ptr<Preferences> defaults = file.open();
    SettingsPaneRequests::shared().setPending(std::nullopt);
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        Theme theme(mode);
        std::optional<QRect> firstSection;
        for (double scale : {1.0, 1.5}) {
            // The window inside a workspace of another scale draws alike.
            QWidget host;
            WorkspaceContext context(&host);
            context.setScale(scale);
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* view = new CorvaneSettingsView({*defaults, theme, u"corvane.example"_s});
            layout->addWidget(view);
            view->setPaneContent(SettingsPane::appearance, SettingsPaneFill::of(settingsRenderBlocks));
            host.resize(760, 560);
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            const auto save = [&](const QString& what) {
                QCoreApplication::processEvents();
                const QString path =
                    folder.filePath(u"settings-%1-%2@%3.png"_s.arg(what).arg(QString::fromLatin1(name)).arg(scale));
                EXPECT_TRUE(host.grab().toImage().save(path)) << path.toStdString();
            };
            for (SettingsPane pane : settingsPaneTexts.cases()) {
                view->choosePane(pane);
                save(u"pane-"_s + QString::fromUtf8(rawValue(pane)).replace(u' ', u'-').replace(u'&', u"and"_s));
            }
            view->setPane(SettingsPane::spot);
            view->setQuery(u"color"_s);
            save(u"dots"_s);
            view->setPane(SettingsPane::appearance);
            view->setQuery(u"theme"_s);
            save(u"wash"_s);
            view->setQuery(u"Zebra"_s);
            save(u"note"_s);
            view->setQuery(QString());
            QCoreApplication::processEvents();
            const auto sections = view->paneFrame()->column()->findChildren<SettingsSection*>();
            ASSERT_FALSE(sections.isEmpty());
            const QRect section = sections.front()->geometry();
            if (firstSection) {
                EXPECT_EQ(section, *firstSection);
            }
            firstSection = section;
        }
    }
}
