#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/hands/HandBlockContent.h"
#include "Corvane/hands/HandBlockDisplay.h"

#include <functional>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace corvane {

class AppSettings;
class HandEntryBar;
class HandFeltV4View;
class PushButton;
class SpotSession;
class SpotStore;

// "entering" in an accent capsule: the Hand block's header while a hand is being entered.
class HandEntryCapsule final : public QWidget {
    Q_OBJECT

public:
    explicit HandEntryCapsule(const Theme& theme, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlEnvironment mEnv;
};

// One element of the entry form's strip: a street mark ("PRE", dashed outline, no fill) or an
// action pill ("BTN (H) Raise 2.5"), accent-filled for a bet or a raise.
class HandStripElementView final : public QWidget {
    Q_OBJECT

public:
    HandStripElementView(HandBlockDisplay::StripElement element, const Theme& theme, QWidget* parent = nullptr);

    const HandBlockDisplay::StripElement& element() const { return mElement; }
    bool isMark() const { return std::holds_alternative<std::string>(mElement); }
    QString text() const { return mText; }
    // What the element is drawn in: the fill (none for a mark) and the text colour.
    std::optional<QColor> fillColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TypeStyle& textStyle() const;
    QMarginsF margins() const;

    HandBlockDisplay::StripElement mElement;
    QString mText;
    ControlEnvironment mEnv;
};

// The Hand block's body while a hand entered by hand is being entered: the felt as the hand
// stands with the player to act marked, the entered actions as a strip of pills, and the bar
// that takes every move. Its accessory, for the block's header, holds the "entering" capsule
// and the finishing button. It shows the content it is handed and keeps no copy of the hand
// beyond the plan the finishing button names the spot after.
class HandEntryForm final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        SpotSession& session;
        SpotStore& store;
        // The deck the bar's cards are drawn in.
        const AppSettings& settings;
    };

    HandEntryForm(Inputs inputs, const Theme& theme, QWidget* parent = nullptr);

    // The felt of the hand as entered so far: the deepest street's felt (the opening felt
    // without streets) with the engine's pot, and the player to act marked.
    static HandBlockDisplay::FeltState feltState(const SpotReplayStore::Plan& plan);
    // Closes the entry, names the spot after the hand and writes it.
    static void finish(const SpotReplayStore::Plan& plan, SpotSession& session, SpotStore& store);

    void setContent(const HandBlockContent& content);

    QWidget* accessory() const { return mAccessory; }
    HandEntryCapsule* capsule() const { return mCapsule; }
    PushButton* finishButton() const { return mFinish; }
    HandFeltV4View* felt() const { return mFelt; }
    QScrollArea* strip() const { return mStrip; }
    const std::vector<HandStripElementView*>& stripElements() const { return mElements; }
    HandEntryBar* bar() const { return mBar; }

private:
    void applyScale();
    void showStrip(const std::vector<HandBlockDisplay::StripElement>& elements);

    Inputs mInputs;
    ControlEnvironment mEnv;
    SpotReplayStore::Plan mPlan;
    std::vector<HandBlockDisplay::StripElement> mShownElements;
    QWidget* mAccessory = nullptr;
    HandEntryCapsule* mCapsule = nullptr;
    PushButton* mFinish = nullptr;
    QVBoxLayout* mColumn = nullptr;
    HandFeltV4View* mFelt = nullptr;
    QScrollArea* mStrip = nullptr;
    QWidget* mStripRow = nullptr;
    std::vector<HandStripElementView*> mElements;
    HandEntryBar* mBar = nullptr;
};

} // namespace corvane
