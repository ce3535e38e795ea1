#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QPointer>
#include <QWidget>
// clang-format on

#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/SymbolButton.h"
#include "CorvaneCore/base/Signal.h"

#include <functional>

namespace corvane {

class InWindowPanelAnchor;
class SpotSession;

// A gear of the Analysis block's tools that opens one of a spot's override popovers: it shows
// only on the boards its owner names, and carries a dot while the spot differs from Settings.
// Its label is its accessible name, with ", differs from Settings" while the dot shows. Its
// popup's "Open Settings…" asks for the gear's pane before the settings window is shown.
class SpotOverrideGear : public SymbolButton {
    Q_OBJECT

public:
    static constexpr double dotSide = 6;

    ~SpotOverrideGear() override;

    // The dot over the symbol's top trailing corner, while the spot differs.
    QRectF dotRect() const;
    // The symbol, with room for the dot above and beside it.
    QRectF symbolRect() const override;
    bool isPopupShown() const;
    void setPopupShown(bool shown);

    QSize sizeHint() const override;

protected:
    SpotOverrideGear(QString label, SettingsPane pane, SpotSession& session, std::function<void()> openSettings,
                     const Theme& theme, QWidget* parent);

    virtual bool showsOnBoard() const = 0;
    virtual bool differs() const = 0;
    virtual QWidget* makePopup() = 0;

    // Brings visibility, dot and label up to date; owners call it when what they read changed.
    void follow();
    SpotSession* session() const { return mSession; }
    // Sets the pending pane, sends the request, then shows the settings window.
    std::function<void()> openSettingsAction() const;
    const Theme& theme() const { return mTheme; }

    void paintEvent(QPaintEvent* event) override;

private:
    double dotRoomRight() const;
    double dotRoomTop() const;

    QString mLabel;
    SettingsPane mPane;
    std::function<void()> mOpenSettings;
    QPointer<SpotSession> mSession;
    const Theme& mTheme;
    InWindowPanelAnchor* mAnchor = nullptr;
    Signal<>::Connection mBoardWatch;
};

} // namespace corvane
