#pragma once

#include "Corvane/components/design/CastChipPlayer.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"

#include <QAbstractButton>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QMenu;

namespace corvane {

class CastChipAddVillain;
class SymbolButton;

// The chip of one seat in the Hand header: the seat's colour dot, its caption in capitals
// over the size of its range, and for a removable villain a cross. The chip of the seat being
// edited is filled and outlined in the seat's colour. A click anywhere but on the cross asks to
// select the seat, a click on the cross to remove it, a right-click opens the caller's seat
// menu. The chip keeps nothing but its Spec; what the texts say and the actions do is the
// caller's.
class CastChip final : public QAbstractButton {
    Q_OBJECT

public:
    using Player = CastChipPlayer;
    using AddVillain = CastChipAddVillain;

    struct Spec {
        Player player = Player::hero;
        QString role;      // the caption, shown in capitals
        QString count;     // the size line
        QString countHelp; // the size line's tooltip
        bool isActive = false;
        bool canRemove = false;

        bool operator==(const Spec&) const = default;
    };

    // The fill and the border a chip is drawn with.
    struct Look {
        NamedColor fill;
        NamedColor border;

        bool operator==(const Look&) const = default;
    };

    // Points before the workspace scale, but the border, which stays 1.5 pixels.
    static constexpr double paddingX = 11;
    static constexpr double paddingY = 5;
    static constexpr double spacing = 8;
    static constexpr double dotSide = 8;
    static constexpr double radius = 8;
    static constexpr double borderWidth = 1.5;
    static constexpr double activeVillainFillAlpha = 0.12;

    // Seats 0 to 3; none for any other number.
    static std::optional<Player> player(int seat);
    static const NamedColor& seatColor(Player player);
    static Look look(const Spec& spec);

    // fillMenu puts the seat menu into the menu each time it opens; onRemove may be none, and
    // then the cross (when canRemove asks for it) does nothing.
    CastChip(Spec spec, std::function<void()> onSelect, std::function<void()> onRemove,
             std::function<void(QMenu&)> fillMenu, const Theme& theme, QWidget* parent = nullptr);

    const Spec& spec() const { return mSpec; }
    void setSpec(Spec spec);
    void setActions(std::function<void()> onSelect, std::function<void()> onRemove,
                    std::function<void(QMenu&)> fillMenu);

    double ws() const { return mEnv.ws(); }
    // The cross while canRemove holds, else none.
    SymbolButton* removeButton() const { return mRemove; }
    QRectF dotRect() const;
    // The size line, where its own tooltip shows.
    QRectF countRect() const;
    // The size line's help over it, the chip's own elsewhere.
    QString toolTipAt(const QPointF& point) const;
    // A new menu holding the seat menu, its items' help shown as tooltips.
    QMenu* makeMenu(QWidget* parent) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Metrics;
    Metrics metrics() const;
    void apply();
    void placeRemoveButton();

    Spec mSpec;
    std::function<void()> mOnSelect;
    std::function<void()> mOnRemove;
    std::function<void(QMenu&)> mFillMenu;
    ControlEnvironment mEnv;
    SymbolButton* mRemove = nullptr;
};

// The dashed, unfilled chip beside the seat chips that adds a villain: "＋ Villain".
class CastChipAddVillain final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double paddingX = 11;
    static constexpr double paddingY = 6;
    static constexpr double radius = 8;
    static constexpr double borderWidth = 1.5;
    // Pixels on, off, whatever the scale.
    static constexpr double dashOn = 4;
    static constexpr double dashOff = 3;

    CastChipAddVillain(const QString& tooltip, std::function<void()> action, const Theme& theme,
                       QWidget* parent = nullptr);

    double ws() const { return mEnv.ws(); }
    // The text as drawn: with the plain plus on a system without a font that has the
    // full-width one.
    QString label() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> mAction;
    ControlEnvironment mEnv;
};

} // namespace corvane
