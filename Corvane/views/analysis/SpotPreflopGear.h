#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
#include <QPointer>
#include <QWidget>

#include "Corvane/components/design/SymbolButton.h"
#include "CorvaneCore/base/Signal.h"

#include <functional>

namespace corvane {

class InWindowPanelAnchor;
class Preferences;
class SpotPopupFrame;
class SpotPreflopEditor;
class SpotSession;

// The Analysis block's gear for one spot's own preflop strength groups. It shows only while
// the Analysis is of an empty board, carries a dot while the spot names a preset of its own,
// and opens the "Preflop in this spot" popover with the preset pop-up. Nothing it changes is
// an undo step.
class SpotPreflopGear final : public SymbolButton {
    Q_OBJECT

public:
    static inline const QString label = QStringLiteral("Preflop in this spot");
    // The pop-up never grows wider than this, in points.
    static constexpr int popUpMaxWidth = 210;
    static constexpr double dotSide = 6;

    SpotPreflopGear(SpotSession& session, Preferences& defaults, std::function<void()> openSettings,
                    const Theme& theme, QWidget* parent = nullptr);
    ~SpotPreflopGear() override;

    SpotPreflopEditor editor() const;
    // The board the Analysis shows holds no card at all.
    bool boardIsEmpty() const;
    // The dot over the symbol's top trailing corner, while the spot overrides.
    QRectF dotRect() const;

    bool isPopupShown() const;
    void setPopupShown(bool shown);
    // The popup's frame while it is open.
    SpotPopupFrame* popupFrame() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    QWidget* makePopup();

    QPointer<SpotSession> mSession;
    Preferences& mDefaults;
    std::function<void()> mOpenSettings;
    const Theme& mTheme;
    InWindowPanelAnchor* mAnchor = nullptr;
    QPointer<QWidget> mPopup;
    Signal<>::Connection mBoardWatch;
};

} // namespace corvane
