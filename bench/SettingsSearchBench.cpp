// One keystroke in the settings window's search: the matching panes are found, the sidebar's
// dots follow, the shown pane is built again with its note and sections, laid out and painted.
// Typing must keep up with a fast typist, well under a 16 ms frame.
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/SettingsPaneContent.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace corvane;

namespace {

// The Analysis pane's nine rows in their sections, each shown while it matches, as a pane
// built from the words would.
class BenchAnalysisPane final : public SettingsPaneContent {
public:
    void fill(SettingsPaneFrame& frame, SettingsPaneContext& view) override;
};

void BenchAnalysisPane::fill(SettingsPaneFrame& frame, SettingsPaneContext& view)
{
    std::vector<QWidget*> rows;
    for (const SettingsWords::KeywordEntry& entry : SettingsWords::paneKeywords()) {
        if (entry.pane != SettingsPane::analysis || !view.rowMatches(entry.keywords))
            continue;
        for (const SettingsWords::Row* words : view.words().rowsByKeywords(entry.keywords)) {
            auto* row = new SettingsRow(words->name, words->captionFor(QString()), true, new QCheckBox, view.theme());
            row->setWash(view.rowWash(entry.keywords));
            rows.push_back(row);
        }
    }
    if (!rows.empty())
        frame.addContent(new SettingsSection(QStringLiteral("Rows"), rows, nullptr, nullptr, view.theme()));
}

void BM_SettingsSearchKeystroke(benchmark::State& state)
{
    QTemporaryDir dir;
    Preferences defaults{dir.path() + QStringLiteral("/bench.conf")};
    Theme theme{ThemeMode::light};
    CorvaneSettingsView view({defaults, theme, QStringLiteral("corvane.example")});
    view.setPaneContent(SettingsPane::analysis, std::make_unique<BenchAnalysisPane>());
    view.setPane(SettingsPane::analysis);
    view.resize(760, 560);
    view.show();
    QApplication::processEvents();
    const std::array<QString, 6> queries{QStringLiteral("d"),    QStringLiteral("dr"),    QStringLiteral("dra"),
                                         QStringLiteral("draw"), QStringLiteral("drawz"), QString()};
    std::size_t count = 0;
    for (auto _ : state) {
        view.setQuery(queries[count++ % queries.size()]);
        QApplication::processEvents();
        view.repaint();
    }
}
BENCHMARK(BM_SettingsSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QApplication>(argc, argv);
}
