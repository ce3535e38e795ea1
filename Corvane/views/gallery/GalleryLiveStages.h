#pragma once

#include "Corvane/components/design/CoachMark.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/onboarding/OnboardingTour.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <set>

namespace corvane {

class AppSettings;
class Block;
class ConfirmationAlert;
class MacTextField;
class PopUpButton;
class SegmentedControl;
class Theme;

// The gallery's stages that can be operated: each keeps the little state its control needs
// while its cell lives, starts from the same values every time it is made, and reaches no
// model, no library and no preferences. Actions not named here do nothing.

// The stage of a live entry's state; none for any other entry.
QWidget* galleryLiveStage(const QString& entryName, const QString& state, const Theme& theme,
                          const AppSettings& settings, QWidget* parent);

// A pop-up at its own size: a choice of villain or of placement, or a menu of commands that
// do nothing.
class GalleryPopUpButton final : public QWidget {
    Q_OBJECT

public:
    GalleryPopUpButton(const QString& state, const Theme& theme, QWidget* parent);

private:
    int mVillain = 1;
    QString mPlacement = QStringLiteral("own");
    PopUpButton* mButton = nullptr;
};

// Segments that choose one value, several streets at once, or nothing while disabled.
class GallerySegmentedControl final : public QWidget {
    Q_OBJECT

public:
    GallerySegmentedControl(const QString& state, const Theme& theme, QWidget* parent);

    // The streets after a click on a segment: the last street on stays on, any other on
    // street goes off, an off one comes on.
    static std::set<int> toggled(std::set<int> streets, int street);

private:
    int mView = 0;
    std::set<int> mStreets{1, 2, 3};
    SegmentedControl* mControl = nullptr;
};

// A text field 150 wide; the "focused" state takes the keyboard focus each time it shows.
class GalleryTextField final : public QWidget {
    Q_OBJECT

public:
    GalleryTextField(const QString& state, const Theme& theme, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString mState;
    QString mText;
    MacTextField* mField = nullptr;
};

// The top-percent slider with its value as a share; only the disabled state refuses drags.
class GallerySlider final : public QWidget {
    Q_OBJECT

public:
    GallerySlider(const QString& state, const Theme& theme, QWidget* parent);

    double percent() const { return mPercent; }

private:
    MacSlider::Options options() const;

    QString mState;
    double mPercent = 25;
    MacSlider* mSlider = nullptr;
};

// A checkbox or a switch that flips.
class GalleryToggle final : public QWidget {
    Q_OBJECT

public:
    GalleryToggle(const QString& state, const Theme& theme, QWidget* parent);

private:
    bool mOn = false;
};

// A block 340 wide that folds in place, over a note, a row, the Filters lines or a notes well
// whose first line is the block's summary.
class GalleryBlock final : public QWidget {
    Q_OBJECT

public:
    GalleryBlock(const QString& state, const Theme& theme, QWidget* parent);

    // The Filters lines' summary: "2 active · 175.5 combos hit".
    static QString filtersSummary();

private:
    QWidget* filtersBody(const Theme& theme) const;
    QWidget* notesWell(const Theme& theme);

    bool mFolded = false;
    QString mNote;
    Block* mBlock = nullptr;
};

// A confirmation's question and message over "Ask…", which shows it as the standard alert;
// every answer only closes it.
class GalleryConfirmation final : public QWidget {
    Q_OBJECT

public:
    GalleryConfirmation(const QString& state, const Theme& theme, QWidget* parent);

private:
    bool mAsking = false;
    ConfirmationAlert* mAlert = nullptr;
};

// A step of the sample tour over a likeness of its target: "Show Coach Mark" shows the coach
// mark, and its button, "Skip Tour" or a click on the Top Pair row hides it again.
class GalleryCoachMark final : public QWidget {
    Q_OBJECT

public:
    GalleryCoachMark(const QString& state, const Theme& theme, const AppSettings& settings, QWidget* parent);

    // Room under the target for the coach mark while it shows, and without it.
    static constexpr double shownRoom = 176;
    static constexpr double padding = 8;

    bool isShowing() const { return mShowing; }
    void setShowing(bool showing);
    QWidget* target() const { return mTarget; }
    CoachMark* mark() const { return mMark; }

private:
    class Area;

    CoachMark::Spec markSpec();

    const Theme& mTheme;
    OnboardingTour::Step mStep;
    bool mShowing = false;
    Area* mArea = nullptr;
    QWidget* mTarget = nullptr;
    QPointer<CoachMark> mMark;
};

} // namespace corvane
