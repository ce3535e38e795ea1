#pragma once

#include "Corvane/views/settings/SettingsPaneContent.h"

#include <functional>
#include <memory>
#include <utility>

namespace corvane {

// A pane made of one function, for the tests of the window that hosts it.
class SettingsPaneFill final : public SettingsPaneContent {
public:
    using Fill = std::function<void(SettingsPaneFrame&, SettingsPaneContext&)>;

    static std::unique_ptr<SettingsPaneContent> of(Fill fill)
    {
        return std::make_unique<SettingsPaneFill>(std::move(fill));
    }

    explicit SettingsPaneFill(Fill fill) : mFill(std::move(fill)) {}

    void fill(SettingsPaneFrame& frame, SettingsPaneContext& context) override { mFill(frame, context); }

private:
    Fill mFill;
};

} // namespace corvane
