/*
 * Turns clicks, hovers and menu choices on the Analysis tree into filter modes, highlights and the
 * stored set of open folds. Small functions without side effects work out the next state; the ones
 * given a model or the preferences read the current state, ask for the next and write it back. Row
 * clicks and menu choices set a mode through one shared helper that also informs a running tour,
 * while section headers set it directly and inform no tour.
 */
#include "Corvane/views/analysis/AnalysisGestures.h"

#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/HighlightModel.h"
#include "Corvane/onboarding/TourStepHook.h"
#include "Corvane/platform/Preferences.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// These titles also identify the items: chooseFromMenu compares the chosen title with them, so the
// menu must be built from the same constants.
const QString keepTitle = u"Keep"_s;
const QString deleteTitle = u"Delete"_s;
const QString clearTitle = u"Clear"_s;

// Sets the mode and tells a running tour when the row has just become kept. The key is a copy:
// the new mode rebuilds the rows that the caller's key may belong to.
void setModeTellingTour(StatFilterMode mode, std::string key, FilterModel& filter, TourStepHook* tour)
{
    // The old mode has to be read before the change. The new one is read back from the filter
    // instead of assumed, so the tour hears only of a keep that took hold, and not of a row that
    // was kept already.
    const StatFilterMode old = filter.mode(key);
    filter.setMode(mode, key);
    if (filter.mode(key) == StatFilterMode::keep && old != StatFilterMode::keep && tour && tour->isRunning())
        tour->applyStep(key);
}

} // namespace

AnalysisModifiers AnalysisModifiers::from(Qt::KeyboardModifiers modifiers)
{
    return {modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::ControlModifier)};
}

namespace AnalysisGestures {

StatFilterMode cycled(StatFilterMode mode)
{
    switch (mode) {
    case StatFilterMode::none: return StatFilterMode::keep;
    case StatFilterMode::keep: return StatFilterMode::delete_;
    case StatFilterMode::delete_: break;
    }
    return StatFilterMode::none;
}

StatFilterMode optionToggled(StatFilterMode mode)
{
    return mode == StatFilterMode::delete_ ? StatFilterMode::none : StatFilterMode::delete_;
}

void select(const AnalysisRowClick& click, AnalysisModifiers modifiers, FilterModel& filter, HighlightModel& highlight,
            TourStepHook* tour)
{
    if (!click.key)
        return;
    if (modifiers.command) {
        highlight.toggleSticky(*click.key);
        return;
    }
    if (!filter.filterAvailable())
        return;
    const StatFilterMode old = filter.mode(*click.key);
    // The two clicks differ only from none, where a plain click gives keep and Option gives
    // delete. From keep both give delete, and from delete both give none.
    setModeTellingTour(modifiers.option ? optionToggled(old) : cycled(old), *click.key, filter, tour);
}

void cycleSection(const std::string& key, FilterModel& filter)
{
    if (filter.filterAvailable())
        filter.setMode(cycled(filter.mode(key)), key);
}

void hover(const std::string& key, bool inside, FilterModel& filter, HighlightModel& highlight)
{
    if (filter.filterAvailable())
        highlight.hover(inside, key);
}

void clearHover(HighlightModel& highlight)
{
    // The key is held by value, so it stays valid while the model drops its own. Unlike hover(),
    // this does not ask whether filters are available, so a highlight from before they became
    // unavailable can still go.
    if (const std::optional<std::string> hovered = highlight.hoverKey())
        highlight.hover(false, *hovered);
}

std::vector<AnalysisMenuItem> menu(const std::optional<std::string>& key, const FilterModel& filter)
{
    if (!key || !filter.filterAvailable())
        return {};
    const StatFilterMode mode = filter.mode(*key);
    // Both ticks come from one mode, so at most one is set. The empty item is the divider.
    return {
        {keepTitle, true, mode == StatFilterMode::keep},
        {deleteTitle, true, mode == StatFilterMode::delete_},
        {},
        {clearTitle, false, false},
    };
}

void chooseFromMenu(const QString& title, bool checked, const std::string& key, FilterModel& filter, TourStepHook* tour)
{
    if (!filter.filterAvailable())
        return;
    // None is the result for "Clear" and for a toggle turned off: choosing a ticked "Keep" arrives
    // with checked false and matches no branch. The last branch turns away other titles, such as
    // the divider's empty one.
    StatFilterMode mode = StatFilterMode::none;
    if (title == keepTitle && checked)
        mode = StatFilterMode::keep;
    else if (title == deleteTitle && checked)
        mode = StatFilterMode::delete_;
    else if (title != keepTitle && title != deleteTitle && title != clearTitle)
        return;
    setModeTellingTour(mode, key, filter, tour);
}

} // namespace AnalysisGestures

namespace AnalysisFolding {

std::set<std::string> removeIDs(const std::vector<std::string>& ids, std::set<std::string> open)
{
    for (const std::string& id : ids)
        open.erase(id);
    return open;
}

std::set<std::string> toggled(const AnalysisRowClick& click, AnalysisModifiers modifiers, std::set<std::string> open)
{
    if (!click.foldID)
        return open;
    const bool isOpen = open.contains(*click.foldID);
    if (modifiers.option) {
        // Closing relies on the subtree holding the row's own id, since foldID is not erased
        // separately. Opening adds it explicitly, which a set takes without a duplicate.
        if (isOpen)
            return removeIDs(click.subtree, std::move(open));
        open.insert(click.subtree.begin(), click.subtree.end());
        open.insert(*click.foldID);
        return open;
    }
    if (isOpen)
        open.erase(*click.foldID);
    else
        open.insert(*click.foldID);
    return open;
}

void toggleFold(const AnalysisRowClick& click, AnalysisModifiers modifiers, Preferences& defaults)
{
    if (click.foldID)
        storeOpenIDs(defaults, toggled(click, modifiers, openIDs(defaults)));
}

bool allClosed(const std::vector<std::string>& parents, const std::set<std::string>& open)
{
    return std::ranges::none_of(parents, [&open](const std::string& id) { return open.contains(id); });
}

std::set<std::string> toggledAll(const std::vector<std::string>& parents, std::set<std::string> open)
{
    // A mixed state closes first: with parents a and b and open ids a and x, one click leaves x,
    // and the next gives a, b and x.
    if (!allClosed(parents, open))
        return removeIDs(parents, std::move(open));
    open.insert(parents.begin(), parents.end());
    return open;
}

} // namespace AnalysisFolding

} // namespace corvane
