#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QPointer>
#include <QWidget>
// clang-format on

#include "Corvane/views/analysis/SpotOverrideGear.h"

#include <functional>

namespace corvane {

class Preferences;
class SpotPopupFrame;
class SpotPreflopEditor;
class SpotSession;

// The Analysis block's gear for one spot's own preflop strength groups. It shows only while
// the Analysis is of an empty board, carries a dot while the spot names a preset of its own,
// and opens the "Preflop in this spot" popover with the preset pop-up. Nothing it changes is
// an undo step.
class SpotPreflopGear final : public SpotOverrideGear {
    Q_OBJECT

public:
    static inline const QString label = QStringLiteral("Preflop in this spot");
    // The pop-up never grows wider than this, in points.
    static constexpr int popUpMaxWidth = 210;

    SpotPreflopGear(SpotSession& session, Preferences& defaults, std::function<void()> openSettings, const Theme& theme,
                    QWidget* parent = nullptr);
    SpotPreflopEditor editor() const;
    // The board the Analysis shows holds no card at all.
    bool boardIsEmpty() const;
    // The popup's frame while it is open.
    SpotPopupFrame* popupFrame() const;

protected:
    bool showsOnBoard() const override { return boardIsEmpty(); }
    bool differs() const override;
    QWidget* makePopup() override;

private:
    Preferences& mDefaults;
    QPointer<QWidget> mPopup;
};

} // namespace corvane
