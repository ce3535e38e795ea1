#pragma once

#include "Corvane/spots/AnalysisPipeline.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <QCoreApplication>

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane::test {

using Board = BoardAnalyzer::Board;

// Background jobs and what they post wait until the test runs them, in order.
class SteppedExecutor final : public Executor {
public:
    void runInBackground(Job job) override { mBackground.push_back(std::move(job)); }
    void postToMain(Job job) override { mMain.push_back(std::move(job)); }

    // Runs the background jobs, then what they posted.
    void finishJobs()
    {
        runAll(mBackground);
        runAll(mMain);
    }
    std::size_t waitingJobs() const { return mBackground.size(); }

private:
    static void runAll(std::deque<Job>& jobs)
    {
        while (!jobs.empty()) {
            Job job = std::move(jobs.front());
            jobs.pop_front();
            job();
        }
    }

    std::deque<Job> mBackground;
    std::deque<Job> mMain;
};

// A debounce wait that ends when the test says so.
struct FakeWait {
    struct Entry {
        std::function<void()> resume;
        bool cancelled = false;
    };

    AnalysisPipeline::Wait function()
    {
        return [this](std::function<void()> resume) {
            auto entry = std::make_shared<Entry>(Entry{std::move(resume)});
            entries.push_back(entry);
            return [entry] { entry->cancelled = true; };
        };
    }

    // Ends every wait not yet over or cancelled.
    void elapse()
    {
        const auto waiting = std::exchange(entries, {});
        for (const auto& entry : waiting)
            if (!entry->cancelled)
                entry->resume();
    }
    int cancelled() const
    {
        return int(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e->cancelled; }));
    }

    std::vector<std::shared_ptr<Entry>> entries;
};

// A computation that answers with the number of combinations it was given as the total.
struct FakeCompute {
    AnalysisPipeline::Compute function()
    {
        return [this](const AnalysisInputs& inputs, ThreadPool*, std::stop_token) {
            seen.push_back(inputs);
            HandStats stats;
            stats.totalCombos = double(inputs.combos.size());
            return AnalysisAnswer{stats, withCore ? std::optional<FilterContext>(FilterContext{}) : std::nullopt};
        };
    }

    std::vector<AnalysisInputs> seen;
    bool withCore = true;
};

inline Board board(std::initializer_list<const char*> texts)
{
    Board result;
    for (const char* text : texts)
        result.push_back(std::string_view(text) == "?" ? std::nullopt : std::optional<Card>(card(text)));
    return result;
}

inline void runEventLoopTurns()
{
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::sendPostedEvents();
}

// A host for the active tab or for another one, whose section map holds no rows.
inline AnalysisPipeline::Host host(bool active)
{
    AnalysisPipeline::Host result([] { return AnalysisCatalog::SectionKeyMap{}; });
    result.isActive = active;
    return result;
}

} // namespace corvane::test
