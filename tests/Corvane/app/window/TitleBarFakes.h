#pragma once

// An update checker as the title bar sees it: a release on offer or none, put off or not, and
// the offer panel's flag.

#include "Corvane/app/window/TitleBar.h"

namespace titlebartest {

class FakeUpdateOffer final : public corvane::UpdateOffer {
public:
    std::optional<corvane::ReleaseInfo> newer() const override { return release; }
    bool isNewerDeferred() const override { return release && deferred; }
    bool isOfferShown() const override { return shown; }
    void setOfferShown(bool value) override
    {
        shown = value;
        emit offerChanged();
    }

    void offer(std::optional<corvane::ReleaseInfo> next, bool putOff = false)
    {
        release = std::move(next);
        deferred = putOff;
        emit offerChanged();
    }

    std::optional<corvane::ReleaseInfo> release;
    bool deferred = false;
    bool shown = false;
};

inline corvane::ReleaseInfo release13()
{
    return {QStringLiteral("1.3"),
            {QStringLiteral("Faster equity on paired boards."), QStringLiteral("<b>Notes</b> stay plain text.")}};
}

} // namespace titlebartest
