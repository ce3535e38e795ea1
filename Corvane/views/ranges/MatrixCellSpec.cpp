/*
 * Works out what one grid cell shows, as a value the grid can compare with the one it drew last
 * and repaint on a difference. spec is the main entry: it asks the model for the cell's weights,
 * settles the filter look first because the fade depends on it, then fills in count, colour, rings
 * and fade. The same order of precedence runs through the helpers: a peeked combination comes
 * before a pinned one, and a dead cell has neither a filter look nor a count. No state is kept
 * between calls. The filter's sets are dereferenced only where filterActive has been tested, so
 * they may be null while the filter is off.
 */
#include "Corvane/views/ranges/MatrixCellSpec.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/ranges/ClassMeta.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeGroup.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/cards/Suit.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::MatrixCellSpec {

namespace {

// One shared combo is enough: a class with a single combo in the set counts as a match and keeps
// full opacity.
bool anyComboIn(int row, int col, const ComboSet& set)
{
    const ClassCombos& combos = ClassMeta::cellCombos(row, col);
    return std::any_of(combos.begin(), combos.end(),
                       [&](int index) { return set.contains(HandCombo::fromIndex(index)); });
}

CellKind kindOf(int row, int col)
{
    if (row == col)
        return CellKind::pair;
    // With ranks running from the ace down, row 0, column 1 is AKs above the diagonal, and row 1,
    // column 0 is AKo below it.
    return row < col ? CellKind::suited : CellKind::offsuit;
}

// Groups store cells as row-major indexes, so row 1, column 2 of the 13-wide grid is looked up as
// 15. Callers treat null as a cell without an owner.
const RangeGroup* ownerOf(const MatrixModel& model, int row, int col)
{
    return RangeGroup::groups(row * GRID_SIZE + col, model.groups());
}

// Dead means in range but with nothing left once the blocked cards are taken out. A cell outside
// the range is not dead, even when its combos are blocked.
bool isDead(const MatrixModel& model, int row, int col, CardMask blocked)
{
    return model.cellWeights(row, col).weightedCount > 0 && !(model.frequency(row, col, blocked) > 0);
}

double filterFade(const std::optional<GridCell::FilterLook>& look)
{
    return look && look->kind == GridCell::FilterLook::Kind::deleted ? deletedFade : 1.0;
}

// A peek overrides everything, the filter's fade included. Pinned rows fade cells only while no
// filter is active; with one active, the fade comes from the filter look alone.
double fadeOf(int row, int col, const Surroundings& around, const std::optional<GridCell::FilterLook>& look)
{
    if (around.peek)
        return anyComboIn(row, col, *around.peek) ? 1.0 : highlightFade;
    if (around.sticky && !around.filterActive)
        return anyComboIn(row, col, *around.sticky) ? 1.0 : highlightFade;
    return around.filterActive ? filterFade(look) : 1.0;
}

QString suitSymbols(SuitSet suits)
{
    QString text;
    for (const Suit suit : allSuits)
        if (suits.contains(suit))
            text += QString::fromUtf8(symbol(suit).data(), qsizetype(symbol(suit).size()));
    return text;
}

} // namespace

GridCell::Spec spec(const MatrixModel& model, int row, int col, const Surroundings& around, bool hovered)
{
    const MatrixModel::CellWeights composed = model.cellWeights(row, col);
    const RangeGroup* owner = ownerOf(model, row, col);
    const std::optional<GridCell::FilterLook> look = filterLook(model, row, col, around);
    const int index = row * GRID_SIZE + col;

    GridCell::Spec spec;
    spec.label = ClassMeta::label(row, col);
    spec.kind = kindOf(row, col);
    spec.count = countText(model, row, col, around);
    spec.weight = composed.mean;
    spec.inRange = composed.weightedCount > 0;
    spec.isDead = isDead(model, row, col, around.blocked);
    spec.tone = around.colorMode == MatrixCellColorMode::soft ? GridCell::Tone::soft : GridCell::Tone::strong;
    spec.display = GridCell::Display::range();
    // A highlighted group's colour wins over the colour mode, so such a cell stays coloured even
    // in neutral mode.
    if (owner && owner->isHighlighted)
        spec.hue = GridCell::Hue::group(owner->colorIndex);
    else if (around.colorMode == MatrixCellColorMode::neutral)
        spec.hue = GridCell::Hue::neutral();
    else
        spec.hue = GridCell::Hue::byType();
    spec.filter = look;
    spec.isHovered = hovered;
    spec.isSelected = model.selectedCells().contains(index);
    // The ring marks membership in the group being edited, which need not be the group that gives
    // the hue. An active id that matches no group leaves the ring unset.
    if (const std::optional<Uuid>& active = model.activeGroupID()) {
        const auto& groups = model.groups();
        const auto group =
            std::find_if(groups.begin(), groups.end(), [&](const RangeGroup& g) { return g.id == *active; });
        if (group != groups.end() && group->cells.contains(index))
            spec.groupRing = group->colorIndex;
    }
    // Unlike the pinned fade, this ring also shows while a filter is active. A peek hides it.
    spec.stickyRing = !around.peek && around.sticky && anyComboIn(row, col, *around.sticky);
    spec.fade = fadeOf(row, col, around, look);
    spec.cellHeight = around.cellHeight;
    spec.scale = around.ws;
    return spec;
}

std::optional<GridCell::FilterLook> filterLook(const MatrixModel& model, int row, int col, const Surroundings& around)
{
    if (!around.filterActive || around.peek || isDead(model, row, col, around.blocked))
        return std::nullopt;
    using Status = MatrixModel::FilterStatus;
    switch (model.cellStatus(row, col, *around.passing, *around.deleted, around.blocked)) {
    case Status::notInRange: return GridCell::FilterLook::outOfRange();
    case Status::blocked:
    case Status::allPass: return std::nullopt;
    case Status::partial: {
        const MatrixModel::LiveWeight weight = model.liveWeight(row, col, *around.passing, around.blocked);
        // The share of the live weight that passes: 3 passing out of 12 live gives 0.25.
        return GridCell::FilterLook::partial(weight.passing / weight.live);
    }
    case Status::ghost: return GridCell::FilterLook::ghost();
    case Status::deleted: return GridCell::FilterLook::deleted();
    }
    return std::nullopt;
}

std::optional<QString> countText(const MatrixModel& model, int row, int col, const Surroundings& around)
{
    if (model.cellWeights(row, col).weightedCount == 0 || isDead(model, row, col, around.blocked))
        return std::nullopt;
    const double live = model.frequency(row, col, around.blocked);
    if (around.filterActive && !around.peek && live > 0)
        return model.cellHelp(row, col, *around.passing, around.blocked);
    // While a peek is on, its set is summarised and the filter's is ignored, matching the order in
    // fadeOf. If the model has no summary for the set, the plain live count below is used.
    const ComboSet* highlight = around.peek     ? around.peek
                                : around.sticky ? around.sticky
                                                : (around.filterActive ? around.passing : nullptr);
    if (highlight)
        if (std::optional<QString> summary = model.liveCombos(row, col, *highlight, around.blocked))
            return summary;
    if (!(live > 0))
        return std::nullopt;
    return NumberFormat::number(live).toQString() + suitSuffix(ownerOf(model, row, col), row, col, around.blocked);
}

QString suitSuffix(const RangeGroup* owner, int row, int col, CardMask blocked)
{
    if (!owner || !owner->isHighlighted || owner->suitRule.isEmpty())
        return {};
    const ClassCombos& indexes = ClassMeta::cellCombos(row, col);
    std::vector<HandCombo> combos;
    combos.reserve(std::size_t(indexes.size));
    for (const int index : indexes)
        combos.push_back(HandCombo::fromIndex(index));
    const SuitRule& rule = owner->suitRule;
    const SuitRule::AdmittedCount admitted = rule.admittedCombos(combos, blocked);
    // A rule that admits the whole class says nothing about this cell: 4 admitted of 4 gives no
    // suffix, 2 of 4 gives one.
    if (admitted.admitted >= indexes.size)
        return {};
    // An excluding rule lists just the suits it avoids, after the minus sign. Other scopes list
    // the chosen suits first, then the avoided ones if there are some.
    const QString chosen = rule.scope == SuitRuleScope::excludes ? QString() : suitSymbols(rule.suits);
    const QString avoided = rule.avoidedSuits().isEmpty() ? QString() : u"\u2212"_s + suitSymbols(rule.avoidedSuits());
    const QString suffix = chosen + avoided;
    return suffix.isEmpty() ? suffix : u' ' + suffix;
}

QString help(const MatrixModel& model, int row, int col, CardMask blocked)
{
    if (isDead(model, row, col, blocked))
        return u"Every combo is blocked by the board or dead cards"_s;
    if (model.activeGroupID())
        return u"Click or drag to add or remove this hand \u00B7 Esc when done"_s;
    return u"Click: toggle \u00B7 Ctrl-click: this hand & stronger \u00B7 Shift-click: select for batch \u00B7 "
           u"Right-click: frequency"_s;
}

QString accessibleName(const GridCell::Spec& spec)
{
    QString name = spec.label + u", "_s + GridCell::accessibleValue(spec);
    if (!spec.count)
        return name;
    // A plain count reads with its noun; a filter's or highlight's summary reads as drawn.
    bool plain = false;
    // Grouping commas are removed so that "1,024" parses as 1024. Text with a suit suffix or a
    // summary fails to parse and is read out unchanged.
    const double count = QString(*spec.count).remove(u',').toDouble(&plain);
    return name + u", "_s + (plain ? countNoun(u"combo", count) : *spec.count);
}

} // namespace corvane::MatrixCellSpec
