#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeEntryContent.h"
#include "Corvane/views/home/HomeEntryPixmaps.h"
#include "Corvane/views/home/HomeNameLine.h"

#include <QColor>
#include <QRectF>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QAbstractItemView;
class QHelpEvent;

namespace corvane {

class HomeFittedName;
class StartPageController;

// One spot on Home, as a card in Recent spots and Drafts or as a list row: the mini board, the
// name line over the date line, and the cast's seat dots on a raised rounded surface whose
// fill, wash and border follow the selection. The list rows are painted by this delegate, so a
// long list costs no widget per row; the few cards are HomeSpotCard widgets.
class HomeSpotEntry final : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Layout {
        QRectF card;
        // The leading control's frame; empty without one.
        QRectF star;
        // The same frame while it holds the selection mark, in selection mode only.
        std::optional<QRectF> mark;
        QRectF board;
        QPointF nameLine;
        HomeNameLine::Layout name;
        QRectF date;
        std::vector<QRectF> dots;
    };

    // The surface's colours from the selection: a click selection washes and outlines it, a
    // mark in selection mode fills it with the accent wash.
    struct Look {
        QColor fill;
        QColor wash;
        QColor border;
        double borderWidth = 1.5;
        double opacity = 1;
        bool operator==(const Look&) const = default;
    };

    // Points at scale 1.
    static constexpr double minimumHeight = 58;
    static constexpr double radius = 12;
    static constexpr double leading = 14;
    static constexpr double trailing = 16;
    static constexpr double spacing = 14;
    static constexpr double lineSpacing = 3;
    static constexpr double dotSide = 8;
    static constexpr double dotSpacing = 5;
    static constexpr double dimmedOpacity = 0.55;
    static constexpr double starWidth = 18;

    // "●" for a selected spot, else "○".
    static QString markText(bool isSelected);
    // Accent when selected, else tertiary text.
    static const NamedColor& markColor(bool isSelected);

    static HomeNameLine::Content nameContent(const HomeEntryContent& entry);
    static QFont dateFont(double ws);
    static double height(const HomeEntryContent& entry, double ws);
    // Every list row's height: that of a row with a badge and both kinds of chip, so a long
    // list is measured without building its entries.
    static double listRowHeight(double ws);
    static Look look(const HomeEntryContent& entry, Appearance appearance);
    static Layout layout(const HomeEntryContent& entry, const QRectF& card, double ws);
    // The surface, the board, the date line and the dots; the name line too unless a label
    // shows it, and the date line unless a field's reason stands there. only: just the shadow,
    // or just what stands over it.
    static void paint(QPainter& painter, const HomeEntryContent& entry, const Layout& layout, double ws,
                      Appearance appearance, bool withName, bool withDate = true,
                      std::optional<HomeEntryPixmaps::Part> only = std::nullopt);
    // The room the card's shadow takes around it.
    static QMarginsF shadowRoom();
    // A change of font or style: pictures drawn before it are out of date.
    static bool isRestyle(const QEvent& event);
    // The full name over a cut name, an auto tag's help over its chip, the entry's help elsewhere.
    static QString toolTipAt(const HomeEntryContent& entry, const Layout& layout, const QPointF& point);
    // The name, the date line and the board, for a screen reader.
    static QString accessibleName(const HomeEntryContent& entry);

    HomeSpotEntry(const Theme& theme, StartPageController& page, QAbstractItemView& view);

    // The entry of a spot row of the view; none once the store no longer lists the spot.
    std::optional<HomeEntryContent> entryAt(const QModelIndex& index) const;
    // The entry of one spot of the view, hovered or not.
    std::optional<HomeEntryContent> entry(const Uuid& spotID, bool isListRow, bool inStarred, bool hovering) const;
    // What an entry of the view paints: a field over its name while it is renamed.
    HomeEntryPixmaps::Look pictureLook(HomeEntryContent entry) const;
    void paintEntry(QPainter& painter, const HomeEntryPixmaps::Look& look, const QRectF& card) const;
    const HomeEntryPixmaps& pictures() const { return mPictures; }
    void dropPictures() { mPictures.clear(); }
    void showToolTip(const QHelpEvent& event, const HomeEntryContent& entry, const QRectF& card,
                     const QRect& area) const;
    // The pointer's place over the view, written on its hover moves; none once it left.
    void setHoverPoint(std::optional<QPoint> point) { mHoverAt = point; }
    bool isHovered(const QRect& card) const { return mHoverAt && card.contains(*mHoverAt); }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    double ws() const;

    const Theme& mTheme;
    StartPageController& mPage;
    QAbstractItemView& mView;
    std::optional<QPoint> mHoverAt;
    mutable HomeEntryPixmaps mPictures;
};

// The card form of a spot entry, for the few cards of Recent spots and Drafts. Its name is a
// fitted label, so a cut name shows its full text over the label while the card's help covers
// the rest; a click goes to the page's click handling. It takes the keys by Tab, shows the
// design's ring around its surface then, and Return or Space act as a plain click.
class HomeSpotCard final : public QWidget {
    Q_OBJECT

public:
    HomeSpotCard(HomeEntryContent entry, const Theme& theme, StartPageController& page, QWidget* parent = nullptr);

    const HomeEntryContent& entry() const { return mEntry; }
    HomeFittedName* nameLabel() const { return mName; }
    // The keys came by Tab: the card shows its ring.
    bool hasKeyboardFocus() const { return mEnv.hasKeyboardFocus(); }
    // A plain click: Return, Space and a screen reader's press.
    void press();
    // The page's rename of this card began or ended: the name label gives way to the field, and
    // the card shows the field's reason over its date line.
    void followRename();
    // The surface inside the room the shadow keeps around it.
    QRectF cardRect() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void restyle();
    void place();
    void updateRing();

    HomeEntryContent mEntry;
    const Theme& mTheme;
    ControlEnvironment mEnv;
    StartPageController& mPage;
    HomeFittedName* mName = nullptr;
    HomeEntryPixmaps mPicture;
    // The rename as the card last showed it: under way, and refused.
    std::pair<bool, bool> mRenameShown{false, false};
};

} // namespace corvane
