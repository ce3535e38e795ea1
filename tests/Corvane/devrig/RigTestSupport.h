#pragma once

#include "Corvane/app/CommandBus.h"
#include "Corvane/app/RigRun.h"
#include "Corvane/spots/RigsHoldWrites.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QProcessEnvironment>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace corvane::rigtest {

// A process environment holding just these variables.
inline QProcessEnvironment environment(std::initializer_list<std::pair<QString, QString>> variables)
{
    QProcessEnvironment made;
    for (const auto& [name, value] : variables)
        made.insert(name, value);
    return made;
}

// A window's tabs over a library of their own in an isolated run, with the lines the rigs
// print kept instead of written.
class RigTabsTest : public spotstoretest::SpotStoreTest {
protected:
    RigTabsTest()
    {
        tabs->setStore(store.get());
        RigRun::setIsolated(true);
        RigRun::forgetIgnoredLine();
        RigRun::setLineSink([this](const QString& line) { lines.push_back(line); });
    }
    ~RigTabsTest() override
    {
        RigRun::setLineSink({});
        RigRun::setIsolated(false);
        RigRun::forgetIgnoredLine();
        setRigsHoldWrites(false);
    }
    void TearDown() override
    {
        tabs.reset();
        SpotStoreTest::TearDown();
    }

    InlineExecutor executor;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    std::unique_ptr<TabManager> tabs =
        std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    CommandBus bus;
    std::vector<QString> lines;
};

} // namespace corvane::rigtest
