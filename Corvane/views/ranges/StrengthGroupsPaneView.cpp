/*
 * Shows the stored strength groups and lets the user pick a preset for them. Data travels in a
 * circle: choosePreset() writes to the preferences, their change signal leads to follow(), and
 * follow() rebuilds mContent and hands its parts to the pop-up, the grid and the list. The menu is
 * filled from mContent too. The card layout sets the list beside or under the grid, and one
 * calculation, place(), serves both the height it reports and the geometry it applies, so the two
 * agree.
 */
#include "Corvane/views/ranges/StrengthGroupsPaneView.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/StrengthColors.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/ThemedText.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/ranges/StrengthGroupsGridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Shared by the list's header and its lines, so that the column titles keep the same outer insets
// as the text below them.
constexpr int listLead = 6;
constexpr int listTrail = 8;
constexpr int lineHeight = 28;
constexpr int swatchSide = 12;
constexpr int lineGap = 7;

const TypeStyle comboStyle{.size = 11.5, .lineHeight = 14, .weight = QFont::Normal, .monospacedDigit = true};

// One group's line: its swatch, its name and its combinations; the range is its tooltip.
class GroupLineRow final : public QWidget {
public:
    GroupLineRow(const StrengthGroupsPaneContent::Row& row, const Theme& theme, QWidget* parent)
        : QWidget(parent), mRow(row), mTheme(theme)
    {
        // The height matches the one in sizeHint(); just the width depends on the texts.
        setFixedHeight(lineHeight);
        setPlainToolTip(*this, row.range);
        setAccessibleName(row.name);
        setAccessibleDescription(row.range);
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF name(TypeStyle::body.font());
        const QFontMetricsF combos(comboStyle.font(1, std::nullopt, true));
        // Adds up the same insets and gaps that paintEvent() uses, so at this width the name is
        // not meant to be shortened. The two sums must be changed together.
        const double width = listLead + 8 + lineGap + swatchSide + lineGap + name.horizontalAdvance(mRow.name) +
                             lineGap + combos.horizontalAdvance(combosText()) + listTrail;
        return {int(std::ceil(width)), lineHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Appearance appearance = mTheme.appearance();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The left edge is 6 + 8 + 7 = 21, and in a 28 high line the top is (28 - 12) / 2 = 8.
        const QRectF swatch(listLead + 8 + lineGap, (height() - swatchSide) / 2.0, swatchSide, swatchSide);
        QPainterPath rounded;
        rounded.addRoundedRect(swatch, 3, 3);
        painter.fillPath(rounded,
                         StrengthColors::step(mRow.swatch.index, mRow.swatch.groupCount).fill.resolve(appearance));
        painter.setPen(QPen(Palette::textTertiary.resolve(appearance), 1));
        // A pen one wide straddles its path, so the outline moves in by half a unit to stay within
        // the swatch. The radius drops from 3 to 2.5 by the same half, which keeps the corners
        // concentric.
        painter.drawRoundedRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);

        const QString combos = combosText();
        painter.setFont(comboStyle.font(1, std::nullopt, true));
        // The combinations are measured first because they keep their full width; the name gets
        // what is left.
        const double combosWidth = painter.fontMetrics().horizontalAdvance(combos);
        const QRectF combosRect(width() - listTrail - combosWidth, 0, combosWidth, height());
        painter.setPen(Palette::textSecondary.resolve(appearance));
        painter.drawText(combosRect, Qt::AlignRight | Qt::AlignVCenter, combos);

        painter.setFont(TypeStyle::body.font());
        painter.setPen(Palette::textPrimary.resolve(appearance));
        const double nameLeft = swatch.right() + lineGap;
        const QRectF nameRect(nameLeft, 0, std::max(0.0, combosRect.left() - lineGap - nameLeft), height());
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(mRow.name, Qt::ElideRight, int(nameRect.width())));
    }

private:
    QString combosText() const { return NumberFormat::grouped(mRow.combos).toQString(); }

    StrengthGroupsPaneContent::Row mRow;
    const Theme& mTheme;
};

// The Preset row, on the settings search's match colour while one is given.
class PresetRow final : public QWidget {
public:
    PresetRow(std::optional<NamedColor> wash, const Theme& theme, QWidget* parent)
        : QWidget(parent), mWash(std::move(wash)), mTheme(theme)
    {
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Without a wash nothing is painted and the parent's background shows through.
        if (!mWash)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), mWash->resolve(mTheme.appearance()));
    }

private:
    std::optional<NamedColor> mWash;
    const Theme& mTheme;
};

} // namespace

StrengthGroupsCardLayout::~StrengthGroupsCardLayout()
{
    // QLayout leaves its items to the subclass that stores them. Deleting an item does not delete
    // the widget in it, which belongs to its parent widget.
    for (QLayoutItem* item : mItems)
        delete item;
}

// Works in coordinates without margins, with the grid at the origin; setGeometry() moves the
// result into place. It reads no members, so the choice depends on the arguments alone.
StrengthGroupsCardLayout::Placement StrengthGroupsCardLayout::place(QSize grid, int listIdeal, int width,
                                                                    const std::function<int(int)>& listHeight)
{
    // With an ideal width of 200 the list needs 200 + 349 + 14 = 563: an offered width of 600 puts
    // it beside the grid, 500 puts it under.
    if (listIdeal + besideFrom <= width) {
        // The list takes all the remaining width, not just its ideal: 600 offered and a grid 349
        // wide leave 600 - 349 - 14 = 237. The total height is that of the taller of the two.
        const int listWidth = width - grid.width() - gap;
        const int height = listHeight(listWidth);
        return {{grid.width() + gap, 0, listWidth, height}, std::max(grid.height(), height)};
    }
    // Under the grid the list is at least 349 wide, but never wider than the offer: an ideal of
    // 200 gives 349 at a width of 500, and 300 at a width of 300.
    const int listWidth = std::min(std::max(listIdeal, 349), width);
    const int height = listHeight(listWidth);
    return {{0, grid.height() + gap, listWidth, height}, grid.height() + gap + height};
}

void StrengthGroupsCardLayout::addItem(QLayoutItem* item)
{
    // The order of adding gives the items their roles: placeAt() treats the first as the grid and
    // the second as the list column.
    mItems.push_back(item);
}

QLayoutItem* StrengthGroupsCardLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets null, so an index past the end has to
    // answer null.
    return index >= 0 && index < count() ? mItems[std::size_t(index)] : nullptr;
}

QLayoutItem* StrengthGroupsCardLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = mItems[std::size_t(index)];
    // The item leaves mItems, so the destructor no longer deletes it; from here on it belongs to
    // the caller.
    mItems.erase(mItems.begin() + index);
    return item;
}

std::optional<StrengthGroupsCardLayout::Placement> StrengthGroupsCardLayout::placeAt(int width) const
{
    // A placement exists only for exactly two items. While the card is being filled the callers
    // get nothing, and they answer with a zero size or leave the geometry alone.
    if (mItems.size() != 2)
        return std::nullopt;
    QLayoutItem* list = mItems[1];
    // The list's height is asked for at the width that place() settles on, because text that wraps
    // or lines that reflow can make it depend on that width.
    return place(mItems[0]->sizeHint(), list->sizeHint().width(), width, [list](int at) {
        return list->hasHeightForWidth() ? list->heightForWidth(at) : list->sizeHint().height();
    });
}

QSize StrengthGroupsCardLayout::sizeHint() const
{
    if (mItems.size() != 2)
        return {0, 0};
    const QMargins margins = contentsMargins();
    // This is the width for both items side by side. For a grid 349 wide and a list of 200 it is
    // 563, exactly the point at which place() chooses the beside arrangement.
    const int width = mItems[0]->sizeHint().width() + gap + mItems[1]->sizeHint().width();
    // The margins go into the argument because heightForWidth() takes an outer width and removes
    // them itself.
    return {width + margins.left() + margins.right(), heightForWidth(width + margins.left() + margins.right())};
}

QSize StrengthGroupsCardLayout::minimumSize() const
{
    if (mItems.size() != 2)
        return {0, 0};
    const QMargins margins = contentsMargins();
    // The minimum covers the grid alone, so the card may shrink to a width where the list drops
    // below; the extra height then comes from heightForWidth().
    return {mItems[0]->sizeHint().width() + margins.left() + margins.right(),
            mItems[0]->sizeHint().height() + margins.top() + margins.bottom()};
}

int StrengthGroupsCardLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // place() knows nothing of margins, so they are taken off the width before it and added to the
    // height after it. With margins of 14, an outer width of 628 is placed as 600.
    const std::optional<Placement> placement = placeAt(width - margins.left() - margins.right());
    return placement ? placement->height + margins.top() + margins.bottom() : 0;
}

void StrengthGroupsCardLayout::setGeometry(const QRect& rect)
{
    // The base class records the rectangle, which geometry() then reports.
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const std::optional<Placement> placement = placeAt(inner.width());
    if (!placement)
        return;
    // The grid stays at its own size in the top left corner however large the card becomes; just
    // the list takes up spare width.
    mItems[0]->setGeometry({inner.topLeft(), mItems[0]->sizeHint()});
    mItems[1]->setGeometry(placement->list.translated(inner.topLeft()));
}

StrengthGroupsList::StrengthGroupsList(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* header = new QWidget(this);
    header->setFixedHeight(16);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(listLead, 0, listTrail, 0);
    headerRow->setSpacing(8);
    headerRow->addWidget(themedText(u"GROUP"_s, TypeStyle::eyebrow, Palette::textSecondary, theme, header), 0,
                         Qt::AlignTop);
    headerRow->addStretch();
    headerRow->addWidget(themedText(u"COMBOS"_s, TypeStyle::eyebrow, Palette::textSecondary, theme, header), 0,
                         Qt::AlignTop);
    // The header is the first item of the column and is not kept in mLines, so setRows() can drop
    // the lines and append new ones under it.
    column->addWidget(header);
}

void StrengthGroupsList::setRows(const std::vector<StrengthGroupsPaneContent::Row>& rows)
{
    // Destroying a child widget also takes it out of its parent's layout, so the column needs no
    // separate cleanup. Pointers obtained earlier through lines() are invalid after this.
    for (QWidget* line : mLines)
        delete line;
    mLines.clear();
    for (const StrengthGroupsPaneContent::Row& row : rows) {
        auto* line = new GroupLineRow(row, mTheme, this);
        layout()->addWidget(line);
        mLines.push_back(line);
    }
}

StrengthGroupsPaneView::StrengthGroupsPaneView(Preferences& defaults, std::function<void()> editGroups,
                                               const Theme& theme, std::optional<NamedColor> foundWash, QWidget* parent)
    : QWidget(parent), mDefaults(defaults), mTheme(theme)
{
    // The pane is in points: its controls keep scale 1 whatever window hosts it.
    new WorkspaceContext(this);
    // The settings window frames the pane; it adds no margins of its own.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* presetRow = new PresetRow(std::move(foundWash), theme, this);
    auto* presetLine = new QHBoxLayout(presetRow);
    presetLine->setContentsMargins(8, 4, 8, 4);
    presetLine->addWidget(themedText(u"Preset"_s, TypeStyle::body, Palette::textPrimary, theme, presetRow));
    presetLine->addStretch();
    // The callback reads mContent when it is called, so a menu filled later lists the presets of
    // that moment.
    mPreset = new PopUpButton([this](QMenu& menu) { fillMenu(menu); },
                              {QString(), MacControlSize::regular, false, true, std::nullopt, std::nullopt}, theme,
                              presetRow);
    mPreset->setAccessibleName(u"Preset"_s);
    presetLine->addWidget(mPreset);
    column->addWidget(presetRow);

    column->addWidget(themedText(u"Groups"_s, TypeStyle::bodyStrong, Palette::textPrimary, theme, this));
    auto* card = new QWidget(this);
    auto* cardLayout = new StrengthGroupsCardLayout(card);
    cardLayout->setContentsMargins(14, 14, 14, 14);
    mGrid = new StrengthGroupsGridView(theme, StrengthGroupsMatrix::settingsPaneMetrics, card);
    // The grid must be added before the list column, since the card layout tells them apart by
    // position.
    cardLayout->addWidget(mGrid);
    mListColumn = new QWidget(card);
    auto* listColumn = new QVBoxLayout(mListColumn);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    mList = new StrengthGroupsList(theme, mListColumn);
    listColumn->addWidget(mList);
    mEdit = new PushButton(
        {u"Edit Groups…"_s, MacControlSize::regular, false, true, false, std::nullopt, std::nullopt, std::nullopt},
        std::move(editGroups), theme, mListColumn);
    mEdit->setAccessibleName(u"Edit Groups…"_s);
    auto* editRow = new QHBoxLayout;
    editRow->setContentsMargins(6, 10, 0, 0);
    editRow->addWidget(mEdit);
    editRow->addStretch();
    listColumn->addLayout(editRow);
    listColumn->addStretch();
    cardLayout->addWidget(mListColumn);
    // The card's height depends on whether the list fits beside the grid, so its size policy has
    // to announce that height follows width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    card->setSizePolicy(policy);
    column->addWidget(card);

    // A default state supplies the content from which the footer takes its line; follow() replaces
    // mContent with the stored groups afterwards.
    mContent = StrengthGroupsPaneContent(StrengthGroupsState{});
    auto* footer = themedText(mContent.line, TypeStyle::caption, Palette::textSecondary, theme, this);
    footer->setWordWrap(true);
    column->addWidget(footer);
    column->addStretch();

    // The signal reports changes to other preferences too, so the key is checked before anything
    // is read.
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (key == StrengthGroupsState::storageKey)
            follow();
    });
    // The first call does the initial fill. mReadText is still empty, so the early return in
    // follow() cannot be taken.
    follow();
}

void StrengthGroupsPaneView::follow()
{
    const std::optional<QString> text = mDefaults.string(StrengthGroupsState::storageKey);
    // An unchanged text means the widgets already show these groups, and rebuilding the lines
    // would be wasted work. When nothing is stored mReadText stays empty, so such a call loads the
    // state again.
    if (mReadText && text == mReadText)
        return;
    mState = StrengthGroupsState::load(mDefaults);
    // Read again after load(), so that the text remembered is the one in the preferences once
    // loading is done.
    mReadText = mDefaults.string(StrengthGroupsState::storageKey);
    mContent = StrengthGroupsPaneContent(mState);
    PopUpButton::Options options{mContent.preset, MacControlSize::regular, false, true, std::nullopt, std::nullopt};
    mPreset->setOptions(options);
    mGrid->setCells(mContent.cells);
    mList->setRows(mContent.rows);
    // A different number of lines changes the list's height, and with it the card's, so cached
    // sizes in the column must be dropped.
    if (layout())
        layout()->invalidate();
}

void StrengthGroupsPaneView::fillMenu(QMenu& menu)
{
    menu.addSection(u"Corvane"_s);
    for (const StrengthGroupsState::Preset& preset : StrengthGroupsState::builtInPresets())
        connect(menu.addAction(StrengthGroupsState::displayLabel(preset.name)), &QAction::triggered, this,
                [this, preset] { choosePreset(preset); });
    // Returning here avoids a section heading with nothing beneath it.
    if (mContent.yourPresets.empty())
        return;
    menu.addSection(u"Yours"_s);
    for (const StrengthGroupsState::Preset& preset : mContent.yourPresets)
        connect(menu.addAction(preset.name), &QAction::triggered, this, [this, preset] { choosePreset(preset); });
}

void StrengthGroupsPaneView::choosePreset(const StrengthGroupsState::Preset& preset)
{
    // Starts from the state as stored now and replaces three fields, so whatever else the state
    // holds is written back as loaded. The view is not touched here; it catches up through
    // follow().
    StrengthGroupsState state = StrengthGroupsState::load(mDefaults);
    state.buckets = preset.buckets;
    state.remainderName = preset.remainderName;
    state.activePreset = preset.name;
    state.save(mDefaults);
}

} // namespace corvane
