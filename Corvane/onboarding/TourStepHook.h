#pragma once

#include <functional>
#include <string>
#include <vector>

namespace corvane {

// What the Analysis tells the guided tour: an Analysis row has just become kept while a tour
// runs. The tour's reaction is its own.
class TourStepHook {
public:
    virtual ~TourStepHook() = default;

    virtual bool isRunning() const = 0;
    virtual void applyStep(const std::string& rowKey) = 0;
};

// A hook for tests: it runs while running says so (always without it) and keeps the keys it
// hears, in order.
class RecordingTourStepHook final : public TourStepHook {
public:
    std::function<bool()> running;
    std::vector<std::string> steps;

    bool isRunning() const override { return !running || running(); }
    void applyStep(const std::string& rowKey) override { steps.push_back(rowKey); }
};

} // namespace corvane
