/*
 * Keeps a button's symbol, help text and visibility in step with the tree's parent ids and the
 * stored open ids. A change in either source leads to the same refresh, which reads both afresh. A
 * click only stores new open ids and leaves the redraw to the preferences' change signal.
 */
#include "Corvane/views/analysis/AnalysisFoldButton.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/analysis/AnalysisGestures.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

void AnalysisFoldScope::setIDs(AnalysisFoldIDs ids)
{
    // Order counts in this comparison: the same ids in another order are a new list and are
    // announced.
    if (ids == mIDs)
        return;
    mIDs = std::move(ids);
    emit idsChanged();
}

namespace {

// The symbol shows what a click will do, not the present state: all closed gives the expand
// symbol.
SymbolButton::Look foldLook(bool allClosed)
{
    return {allClosed ? Symbol::rectangleExpandVertical : Symbol::rectangleCompressVertical,
            Palette::textTertiary,
            [](double ws) { return SymbolButton::side(TypeStyle::caption, ws); },
            {}};
}

} // namespace

// The base class needs a look before mScope and mDefaults are set, so it starts as all closed;
// follow() at the end puts in the real state.
AnalysisFoldButton::AnalysisFoldButton(AnalysisFoldScope& scope, Preferences& defaults, const Theme& theme,
                                       QWidget* parent)
    : SymbolButton(foldLook(true), theme, parent), mScope(&scope), mDefaults(defaults)
{
    setObjectName(u"analysis-fold-button"_s);
    connect(&scope, &AnalysisFoldScope::idsChanged, this, &AnalysisFoldButton::follow);
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (key == AnalysisFolding::openedKey)
            follow();
    });
    connect(this, &QAbstractButton::clicked, this, &AnalysisFoldButton::toggleAll);
    follow();
}

bool AnalysisFoldButton::allClosed() const
{
    // A scope that is gone counts as all closed, and so does an empty parent list.
    return !mScope || AnalysisFolding::allClosed(mScope->ids().parents, AnalysisFolding::openIDs(mDefaults));
}

QString AnalysisFoldButton::helpText() const
{
    return allClosed() ? u"Expand all rows"_s : u"Collapse all rows (parents only — the flat list)"_s;
}

void AnalysisFoldButton::follow()
{
    const bool closed = allClosed();
    setLook(foldLook(closed));
    setHelp(helpText(), closed ? u"Expand all rows"_s : u"Collapse all rows"_s);
    // Hidden, it takes no room among the block's tools; without a parent showing it would make
    // it a window.
    const bool shown = mScope && !mScope->ids().parents.empty();
    if (!shown || parentWidget())
        setVisible(shown);
    update();
}

void AnalysisFoldButton::toggleAll()
{
    // The QPointer turns null when the scope is destroyed, so a later click stores nothing.
    if (!mScope)
        return;
    AnalysisFolding::storeOpenIDs(
        mDefaults, AnalysisFolding::toggledAll(mScope->ids().parents, AnalysisFolding::openIDs(mDefaults)));
}

} // namespace corvane
