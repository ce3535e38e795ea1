#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QPointer>
#include <QWidget>
// clang-format on

#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/SpotOverrideEditor.h"
#include "Corvane/views/analysis/SpotOverrideGear.h"
#include "CorvaneCore/board/BoardAnalyzer.h"

#include <functional>
#include <vector>

namespace corvane {

class Preferences;
class SpotPopupFrame;
class SpotPopupRow;
class SpotSession;

// The popover "Analysis in this spot": a row per Analysis setting of the board's street, each
// with the spot's own control, its dot and its arrow back to Settings. Rows, marks and controls
// follow the spot's map, the board and the Settings values while it is open; an edit writes the
// spot's map at once and is no undo step.
class SpotAnalysisOverridePopup final : public QWidget {
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("Analysis in this spot");

    SpotAnalysisOverridePopup(SpotSession& session, Preferences& defaults, std::function<void()> close,
                              std::function<void()> openSettings, const Theme& theme, QWidget* parent = nullptr);
    ~SpotAnalysisOverridePopup() override;

    // The nine Settings values as text; a switch reads "true" or "false".
    static SpotOverrideEditor::Globals settingsValues(const Preferences& defaults);
    SpotOverrideEditor editor() const;
    // The board's card count when its flop is known, else at most 2.
    int street() const;

    SpotPopupFrame* frame() const { return mFrame; }
    const std::vector<SpotPopupRow*>& rows() const { return mRows; }
    SpotPopupRow* row(std::string_view key) const;

private:
    void build();
    void follow();
    QWidget* makeControl(const SpotOverrideRow& row);

    QPointer<SpotSession> mSession;
    Preferences& mDefaults;
    std::function<void()> mClose;
    std::function<void()> mOpenSettings;
    const Theme& mTheme;
    int mStreet = 0;
    std::vector<SpotOverrideRow> mRowSpecs;
    std::vector<SpotPopupRow*> mRows;
    std::vector<std::function<void()>> mRefreshes;
    SpotPopupFrame* mFrame = nullptr;
    Signal<>::Connection mBoardWatch;
};

// The Analysis block's gear for one spot's own Analysis settings. It shows once the board on
// show holds a known flop and carries a dot while the spot differs from Settings.
class SpotAnalysisGear final : public SpotOverrideGear {
    Q_OBJECT

public:
    static inline const QString label = SpotAnalysisOverridePopup::title;

    SpotAnalysisGear(SpotSession& session, Preferences& defaults, std::function<void()> openSettings,
                     const Theme& theme, QWidget* parent = nullptr);

    // The board of the Analysis on show, else the analyzer's.
    static BoardAnalyzer::Board shownBoard(const SpotSession& session);
    SpotOverrideEditor editor() const;
    // The popup while it is open.
    SpotAnalysisOverridePopup* popup() const { return mPopup; }

protected:
    bool showsOnBoard() const override;
    bool differs() const override;
    QWidget* makePopup() override;

private:
    // Reads the stored groups again only when their text changed.
    void readGroups();

    Preferences& mDefaults;
    std::optional<QString> mGroupsText;
    StrengthGroupsState mGroups;
    QPointer<SpotAnalysisOverridePopup> mPopup;
};

} // namespace corvane
