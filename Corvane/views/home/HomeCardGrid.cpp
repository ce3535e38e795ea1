/*
 * Shows the page's recent spots and drafts as two titled groups of card widgets, one above the
 * other. refresh() reads the page's content and rebuilds both card lists, while restyle() renews
 * the titles' font and colour when scale or appearance changes. Both end in place(), which holds
 * all the layout arithmetic: it moves the widgets when told to apply, and otherwise only measures.
 * heightForWidth() uses the measuring pass, so the height promised to the parent layout follows
 * from the same sums as the real positions.
 */
#include "Corvane/views/home/HomeCardGrid.h"

#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeEntryContent.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Rounds to the nearest pixel, halves away from zero: 10.5 becomes 11.
int gridPx(double points)
{
    return int(std::lround(points));
}

QLabel* sectionHeader(const QString& title, QWidget* parent)
{
    // Only the visible text is in capitals; the accessible name keeps the title as passed in.
    auto* label = new QLabel(title.toUpper(), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(title);
    return label;
}

} // namespace

HomeCardGrid::HomeCardGrid(StartPageController& page, const Theme& theme, QWidget* parent)
    : QWidget(parent), mPage(page), mTheme(theme), mEnv(this, theme)
{
    setAccessibleName(u"Recent spots and Drafts"_s);
    mRecentsTitle = sectionHeader(u"Recent spots"_s, this);
    mDraftsTitle = sectionHeader(u"Drafts"_s, this);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeCardGrid::restyle);
    connect(&mTheme, &Theme::appearanceChanged, this, &HomeCardGrid::restyle);
    restyle();
    refresh();
}

void HomeCardGrid::refresh()
{
    // A card that shows what it showed stays as it is, picture and keys and all; the others are
    // made again. The card that held the keys hands them to its successor, ring and all.
    std::optional<HomeCardProbe::Key> focused;
    bool byKeyboard = false;
    std::vector<HomeSpotCard*> old;
    for (auto* cards : {&mRecents, &mDrafts})
        for (HomeSpotCard* card : std::exchange(*cards, {})) {
            if (card->hasFocus()) {
                focused = card->entry().key;
                byKeyboard = card->hasKeyboardFocus();
            }
            old.push_back(card);
        }
    const HomeSearch::Result& content = mPage.content();
    // One moment serves the whole pass, so all entries are built against the same time.
    const auto now = std::chrono::system_clock::now();
    std::vector<HomeSpotCard*> made;
    auto build = [&](const auto& spots, std::vector<HomeSpotCard*>& cards) {
        for (const auto& spot : spots)
            if (auto entry = HomeEntryContent::build(mPage, spot->id(), false, false, now)) {
                // A reused card leaves a null in its place, so it can't be matched twice, and
                // whatever is not null at the end is to be disposed of.
                const auto same = std::ranges::find_if(
                    old, [&](const HomeSpotCard* card) { return card && card->entry() == *entry; });
                if (same != old.end()) {
                    (*same)->followRename();
                    cards.push_back(std::exchange(*same, nullptr));
                    continue;
                }
                auto* card = new HomeSpotCard(std::move(*entry), mTheme, mPage, this);
                card->show();
                cards.push_back(card);
                made.push_back(card);
            }
    };
    build(content.recents, mRecents);
    build(content.drafts, mDrafts);
    // Only new cards need the focus handed over, since a reused one never lost it. This comes
    // before the old cards are hidden, as hiding the focused widget would make Qt move the focus
    // elsewhere.
    for (HomeSpotCard* card : made)
        if (focused && card->entry().key == *focused)
            card->setFocus(byKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
    for (HomeSpotCard* card : old) {
        if (!card)
            continue;
        // Deletion waits for the event loop, so the card is hidden now to keep it from standing
        // among its successors.
        card->hide();
        card->deleteLater();
    }
    mRecentsTitle->setVisible(!mRecents.empty());
    mDraftsTitle->setVisible(!mDrafts.empty());
    updateGeometry();
    // Placed directly, because new cards need positions even when the grid's own size stays the
    // same and no resize event comes.
    place(width(), true);
}

QRect HomeCardGrid::cardGeometry(const HomeSpotCard& card) const
{
    // Undoes the margins that place() adds around each surface.
    return card.geometry().marginsRemoved(LiftedSurface::margins(Shadow::card()).toMargins());
}

void HomeCardGrid::restyle()
{
    const double ws = mEnv.ws();
    for (QLabel* title : {mRecentsTitle, mDraftsTitle}) {
        title->setFont(TypeStyle::eyebrow.font(ws));
        QPalette colours = title->palette();
        colours.setColor(QPalette::WindowText, Palette::textSecondary.resolve(mTheme.appearance()));
        title->setPalette(colours);
    }
    updateGeometry();
    place(width(), true);
}

int HomeCardGrid::heightForWidth(int width) const
{
    return place(width, false);
}

QSize HomeCardGrid::sizeHint() const
{
    return {width(), heightForWidth(width())};
}

void HomeCardGrid::resizeEvent(QResizeEvent*)
{
    place(width(), true);
}

int HomeCardGrid::place(int width, bool apply) const
{
    const double ws = mEnv.ws();
    const double z = mPage.cardZoom();
    // At least one column: zero would divide by zero below and keep the row loop from advancing.
    const int columns = std::max(1, mPage.cardColumns());
    const double spacing = cardSpacing * z;
    // A width of 616 with three columns at zoom 1 leaves (616 - 16) / 3 = 200 for each card, with
    // left edges at 0, 208 and 416.
    const double cardWidth = std::max(0.0, (width - spacing * (columns - 1)) / columns);
    const QMargins room = LiftedSurface::margins(Shadow::card()).toMargins();
    double y = 0;
    bool first = true;
    auto section = [&](QLabel* title, const std::vector<HomeSpotCard*>& cards, double top) {
        if (cards.empty())
            return;
        // Only a second group gets a gap above it. At scale 1, drafts below recents start 8 + 18 =
        // 26 further down; drafts alone start at 0.
        if (!first)
            y += stackSpacing * ws + top;
        first = false;
        const double titleHeight = TypeStyle::eyebrow.lineHeightAt(ws);
        if (apply)
            title->setGeometry(0, gridPx(y), width, gridPx(titleHeight));
        y += titleHeight + titleBottom * ws + stackSpacing * ws;
        for (std::size_t start = 0; start < cards.size(); start += std::size_t(columns)) {
            double rowHeight = 0;
            // The last row may be short: seven cards in three columns give rows of 3, 3 and 1.
            const std::size_t end = std::min(cards.size(), start + std::size_t(columns));
            for (std::size_t i = start; i < end; ++i)
                rowHeight = std::max(rowHeight, HomeSpotEntry::height(cards[i]->entry(), ws));
            if (apply)
                for (std::size_t i = start; i < end; ++i) {
                    const double left = double(i - start) * (cardWidth + spacing);
                    // The width is the difference of two rounded edges, so rounding errors don't
                    // add up across a row. With cards 100.4 wide and a spacing of 8, the second
                    // runs from 108.4 to 208.8, which gives 108 to 209 and a width of 101.
                    const QRect surface(gridPx(left), gridPx(y), gridPx(left + cardWidth) - gridPx(left),
                                        gridPx(rowHeight));
                    // The widget is larger than the visible surface by the shadow's room, so
                    // neighbouring widgets may overlap though their surfaces don't.
                    cards[i]->setGeometry(surface.marginsAdded(room));
                }
            y += rowHeight + (end < cards.size() ? spacing : 0);
        }
    };
    section(mRecentsTitle, mRecents, 0);
    section(mDraftsTitle, mDrafts, mRecents.empty() ? 0 : draftsTop * ws);
    return gridPx(y);
}

} // namespace corvane
