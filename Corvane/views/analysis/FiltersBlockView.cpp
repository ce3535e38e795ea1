/*
 * Draws the state of the row filters as up to three stacked lines: the hit line with its Clear
 * Filters button, one pill per filtered row, and a note. Signals from the filter model run
 * refresh, which asks parts() for the lines that apply, rebuilds pills and note only when their
 * content changed, and ends in arrange(), which restacks the column. A scale change goes straight
 * to arrange() because the parts do not depend on it. The hit line and the pills measure and paint
 * themselves from their data and the current scale. Clearing only empties the model's modes; the
 * view follows through the signals.
 */
#include "Corvane/views/analysis/FiltersBlockView.h"

#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/OpacityLayer.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/views/analysis/FlowLayouts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// A text run of the hit line: its text, style, colour and font at a scale.
struct HitRun {
    QString text;
    const TypeStyle* style;
    QFont font;
    const NamedColor* color;
};

std::vector<HitRun> hitRuns(const HitLine& line, double ws)
{
    return {
        {u"Hit:"_s, &TypeStyle::sectionCaps, TypeStyle::sectionCaps.font(ws), &Palette::textSecondary},
        {line.percentText, &TypeStyle::control, TypeStyle::control.font(ws, QFont::DemiBold, true), &Palette::accent},
        {u"· "_s + line.countText, &TypeStyle::row, TypeStyle::row.font(ws, std::nullopt, true),
         &Palette::textSecondary},
    };
}

// The hit line's three texts on one shared baseline, left to right, cut where they reach the
// widget's end. The widget takes the room the Clear Filters button leaves.
class FiltersHitTexts final : public QWidget {
public:
    // Keeps references to the owner's line and environment, so a new line set there shows after a
    // repaint, and the owner has to outlive any painting.
    FiltersHitTexts(const HitLine& line, const ControlEnvironment& env, QWidget* parent)
        : QWidget(parent), mLine(line), mEnv(env)
    {
        // Ignored drops the width hint, so the texts take what the layout gives and are cut,
        // rather than pushing the button out.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    struct Placed {
        QString text;
        double x;
        // Points into the runs passed to placed(), so it is valid only while that vector lives.
        const HitRun* run;
    };

    // The runs as they fit a width, the last shown one cut at its end.
    std::vector<Placed> placed(const std::vector<HitRun>& runs, double width) const
    {
        std::vector<Placed> out;
        double x = 0;
        const double gap = FiltersHitLine::spacing * mEnv.ws();
        // With a gap of 6, a width of 100 and runs 30, 40 and 50 wide, the first starts at 0 and
        // the second at 36. The third starts at 82 and has 18 left, so it is cut there and the
        // loop ends.
        for (const HitRun& run : runs) {
            const QFontMetricsF metrics(run.font);
            const double room = width - x;
            if (room <= 0)
                break;
            const double advance = metrics.horizontalAdvance(run.text);
            // The small tolerance keeps rounding in the sums from cutting a text that just fits.
            if (advance > room + 1e-6) {
                out.push_back({metrics.elidedText(run.text, Qt::ElideRight, room), x, &run});
                break;
            }
            out.push_back({run.text, x, &run});
            x += advance + gap;
        }
        return out;
    }

    QStringList shown() const
    {
        QStringList texts;
        const std::vector<HitRun> runs = hitRuns(mLine, mEnv.ws());
        for (const Placed& piece : placed(runs, width()))
            texts << piece.text;
        return texts;
    }

    // The first baseline below the top, shared by the runs, and the height they take.
    static std::pair<double, double> baselineAndHeight(const std::vector<HitRun>& runs, double ws)
    {
        double baseline = 0;
        for (const HitRun& run : runs)
            baseline = std::max(baseline,
                                centredBaseline(QRectF(0, 0, 1, run.style->lineHeightAt(ws)), QFontMetricsF(run.font)));
        double height = 0;
        for (const HitRun& run : runs) {
            const double line = run.style->lineHeightAt(ws);
            const double drop = centredBaseline(QRectF(0, 0, 1, line), QFontMetricsF(run.font));
            height = std::max(height, baseline - drop + line);
        }
        return {baseline, height};
    }

    QSize sizeHint() const override
    {
        const std::vector<HitRun> runs = hitRuns(mLine, mEnv.ws());
        double width = 0;
        for (const HitRun& run : runs)
            width += QFontMetricsF(run.font).horizontalAdvance(run.text);
        width += FiltersHitLine::spacing * mEnv.ws() * double(runs.size() - 1);
        // toSize rounds to the nearest pixel and can lose up to half of one; the extra pixel makes
        // up for it, so 100.4 becomes 101.
        return QSizeF(width, baselineAndHeight(runs, mEnv.ws()).second).toSize() + QSize(1, 1);
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const std::vector<HitRun> runs = hitRuns(mLine, mEnv.ws());
        const auto [baseline, lineHeight] = baselineAndHeight(runs, mEnv.ws());
        const double y = (height() - lineHeight) / 2 + baseline;
        for (const Placed& piece : placed(runs, width())) {
            painter.setFont(piece.run->font);
            painter.setPen(piece.run->color->resolve(mEnv.appearance()));
            painter.drawText(QPointF(piece.x, y), piece.text);
        }
    }

private:
    const HitLine& mLine;
    const ControlEnvironment& mEnv;
};

// Pills and the hit texts read as plain text.
QAccessibleInterface* filtersBlockAccessible(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // FiltersHitTexts has no Q_OBJECT, so qobject_cast cannot tell it apart and dynamic_cast is
    // used. A null result leaves the object to Qt's other factories.
    if (qobject_cast<FilterPillView*>(object) || dynamic_cast<FiltersHitTexts*>(widget))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    return nullptr;
}

PushButton::Spec clearFiltersSpec()
{
    return {.title = u"Clear Filters"_s,
            .size = MacControlSize::small,
            .isDefault = false,
            .isEnabled = true,
            .isOn = false,
            .whyDisabled = std::nullopt,
            .help = std::nullopt,
            .shortcut = std::nullopt};
}

const NamedColor keepWash = Palette::accentSoft;
const NamedColor keepInk = Palette::accentStrong;
const NamedColor dropWash = Palette::dangerSoft;
const NamedColor dropInk = Palette::danger;

} // namespace

FilterPill FilterPill::make(std::string_view key, StatFilterMode mode)
{
    FilterPill pill;
    pill.name = toQString(AnalysisCatalog::label(key));
    switch (mode) {
    case StatFilterMode::keep:
        pill.wash = keepWash;
        pill.ink = keepInk;
        pill.symbol = Symbol::checkmark;
        pill.stateWord = u"kept"_s;
        break;
    case StatFilterMode::delete_:
        pill.wash = dropWash;
        pill.ink = dropInk;
        pill.symbol = Symbol::xmark;
        pill.isStruck = true;
        pill.stateWord = u"dropped"_s;
        break;
    // Has the kept ink and word but no wash and no symbol, so the pill is bare text.
    case StatFilterMode::none:
        pill.ink = keepInk;
        pill.stateWord = u"kept"_s;
        break;
    }
    return pill;
}

QString FilterPill::spokenLabel() const
{
    // Colour and strike-through say nothing to a screen reader, so the state is added as a word,
    // as in "Name, dropped".
    return name + u", "_s + stateWord;
}

FilterPillView::FilterPillView(FilterPill pill, const Theme& theme, QWidget* parent)
    : QWidget(parent), mPill(std::move(pill)), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(filtersBlockAccessible);
    // Set once, because refresh replaces a pill's view instead of giving it another look.
    setAccessibleName(mPill.spokenLabel());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        updateGeometry();
        update();
    });
}

void FilterPillView::setOpacity(double opacity)
{
    if (opacity == mOpacity)
        return;
    mOpacity = opacity;
    update();
}

QFont FilterPillView::nameFont() const
{
    // Used for both measuring and painting, so the pill's width matches the text drawn in it.
    QFont font = TypeStyle::row.font(mEnv.ws(), QFont::Medium);
    font.setStrikeOut(mPill.isStruck);
    return font;
}

QSize FilterPillView::sizeHint() const
{
    const double ws = mEnv.ws();
    // Must add up the same parts that paintEvent steps through. With paddings of 7 and 7, a symbol
    // of 9, a spacing of 4 and a name 41.3 wide, scale 1 would give 68.3; rounding up to 69 keeps
    // the name from being cut.
    double width = (leadingPadding + trailingPadding) * ws + QFontMetricsF(nameFont()).horizontalAdvance(mPill.name);
    if (mPill.symbol)
        width += (symbolSide + spacing) * ws;
    return {int(std::ceil(width)), int(std::round(pillHeight * ws))};
}

void FilterPillView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    paintAtOpacity(painter, rect(), mOpacity, [&](QPainter& layer) {
        layer.setRenderHint(QPainter::Antialiasing);
        if (mPill.wash) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), cornerRadius * ws, cornerRadius * ws);
            layer.fillPath(path, mPill.wash->resolve(appearance));
        }
        const QColor ink = mPill.ink.resolve(appearance);
        double x = leadingPadding * ws;
        const double centre = height() / 2.0;
        if (mPill.symbol) {
            const double side = symbolSide * ws;
            paintSymbol(layer, *mPill.symbol, QRectF(x, centre - side / 2, side, side), ink);
            x += side + spacing * ws;
        }
        const QFont font = nameFont();
        layer.setFont(font);
        layer.setPen(ink);
        const QFontMetricsF metrics(font);
        const double line = TypeStyle::row.lineHeightAt(ws);
        layer.drawText(QPointF(x, centredBaseline(QRectF(x, centre - line / 2, 1, line), metrics)), mPill.name);
    });
}

FiltersHitLine::FiltersHitLine(HitLine line, std::function<void()> onClear, const Theme& theme, QWidget* parent)
    : QWidget(parent), mLine(std::move(line)), mEnv(this, theme)
{
    QAccessible::installFactory(filtersBlockAccessible);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    mTexts = new FiltersHitTexts(mLine, mEnv, this);
    row->addWidget(mTexts, 1, Qt::AlignVCenter);
    mClear = new PushButton(clearFiltersSpec(), std::move(onClear), theme, this);
    mClear->setAccessibleName(u"Clear Filters"_s);
    row->addWidget(mClear, 0, Qt::AlignVCenter);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &FiltersHitLine::applyScale);
    applyScale();
    // Run once for the accessible name. The argument is passed by value, so handing mLine to its
    // own setter copies it first.
    setLine(mLine);
}

void FiltersHitLine::setLine(HitLine line)
{
    mLine = std::move(line);
    mTexts->setAccessibleName(u"Hit: "_s + mLine.percentText + u" · "_s + mLine.countText);
    mTexts->updateGeometry();
    mTexts->update();
}

QStringList FiltersHitLine::shownTexts() const
{
    return static_cast<FiltersHitTexts*>(mTexts)->shown();
}

void FiltersHitLine::applyScale()
{
    const double ws = mEnv.ws();
    layout()->setSpacing(qRound(spacing * ws));
    setMinimumHeight(int(std::ceil(minimumHeight * ws)));
    mTexts->updateGeometry();
}

FiltersBlockView::FiltersBlockView(FilterModel& filter, const Theme& theme, QWidget* parent)
    : QWidget(parent), mFilter(&filter), mTheme(theme), mEnv(this, theme)
{
    setAccessibleName(u"Filters"_s);
    mColumn = new QVBoxLayout(this);
    mColumn->setContentsMargins(0, 0, 0, 0);
    // arrange() adds each gap itself, so the column must not add its own.
    mColumn->setSpacing(0);

    mHit = new FiltersHitLine(
        HitLine(filter),
        [this] {
            if (mFilter)
                clearFilters(*mFilter);
        },
        theme, this);
    mPillsRow = new QWidget(this);
    mPillsRow->setAccessibleName(u"Filtered rows"_s);
    mFlow = new FlowLayoutLite(mPillsRow);

    connect(&filter, &FilterModel::modesChanged, this, &FiltersBlockView::refresh);
    connect(&filter, &FilterModel::resultsChanged, this, &FiltersBlockView::refresh);
    connect(&filter, &FilterModel::filterAvailableChanged, this, &FiltersBlockView::refresh);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &FiltersBlockView::arrange);
    refresh();
}

std::vector<FiltersBlockView::Part> FiltersBlockView::parts(const FilterModel& filter)
{
    const FilterModel::BlockState state = filter.blockState();
    std::vector<Part> out;
    // Only an active filter has a hit line. The pills depend on the modes alone, so they also
    // appear, dimmed, while the filter is unavailable or waiting.
    if (state == FilterModel::BlockState::active)
        out.emplace_back(HitLine(filter));
    if (!filter.modes().empty())
        out.emplace_back(Pills{orderedKeys(filter.modes())});
    if (const std::optional<QString> message = filtersBlockMessage(state))
        out.emplace_back(NoteLine{*message});
    return out;
}

double FiltersBlockView::pillsOpacity(FilterModel::BlockState state)
{
    switch (state) {
    case FilterModel::BlockState::unavailable:
    case FilterModel::BlockState::waiting: return dimmedOpacity;
    case FilterModel::BlockState::empty:
    case FilterModel::BlockState::active: break;
    }
    return 1;
}

void FiltersBlockView::clearFilters(FilterModel& filter)
{
    filter.setModes({});
}

std::vector<std::string> FiltersBlockView::orderedKeys(const FilterModel::Modes& modes)
{
    const auto& order = AnalysisCatalog::rowOrder();
    // Keys without a place in the catalogue order share this rank and are then sorted by their
    // bytes. With 40 rows, keys x at 7, a at 3 and the unlisted q and k come out as a, x, k, q.
    const int unknown = int(AnalysisCatalog::rows().size());
    std::vector<std::pair<int, std::string>> ranked;
    ranked.reserve(modes.size());
    for (const auto& [key, mode] : modes) {
        const AnalysisCatalog::Row* row = AnalysisCatalog::row(key);
        const auto at = row ? order.find(row->key) : order.end();
        ranked.emplace_back(at != order.end() ? at->second : unknown, key);
    }
    // std::string compares by bytes, which for UTF-8 is code-point order.
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> keys;
    keys.reserve(ranked.size());
    for (auto& [position, key] : ranked)
        keys.push_back(std::move(key));
    return keys;
}

std::vector<FilterPillView*> FiltersBlockView::pills() const
{
    std::vector<FilterPillView*> out;
    for (int i = 0; i < mFlow->count(); ++i)
        if (auto* pill = qobject_cast<FilterPillView*>(mFlow->itemAt(i)->widget()))
            out.push_back(pill);
    return out;
}

void FiltersBlockView::refresh()
{
    if (!mFilter)
        return;
    const FilterModel& filter = *mFilter;
    mParts = parts(filter);

    std::vector<FilterPill> looks;
    for (const Part& part : mParts)
        if (const auto* pills = std::get_if<Pills>(&part))
            for (const std::string& key : pills->keys)
                looks.push_back(FilterPill::make(key, filter.mode(key)));
    // Results can change without touching the pills; equal looks keep the existing widgets.
    if (looks != mPillLooks) {
        while (QLayoutItem* item = mFlow->takeAt(0)) {
            // The item does not own its widget, so both are deleted.
            delete item->widget();
            delete item;
        }
        for (const FilterPill& look : looks)
            mFlow->addWidget(new FilterPillView(look, mTheme, mPillsRow));
        mPillLooks = std::move(looks);
        // Taking and adding items does not ask the layout to place them again.
        mFlow->invalidate();
    }
    // Opacity is not part of the looks, so it is set on kept and new pills alike.
    const double opacity = pillsOpacity(filter.blockState());
    for (FilterPillView* pill : pills())
        pill->setOpacity(opacity);

    std::optional<QString> noteText;
    for (const Part& part : mParts) {
        if (const auto* hit = std::get_if<HitLine>(&part))
            mHit->setLine(*hit);
        else if (const auto* note = std::get_if<NoteLine>(&part))
            noteText = note->text;
    }
    // Covers three cases: no note wanted, none there yet, or another text. Deleting null does
    // nothing, and without a text mNote ends up null, so no old note stays on screen.
    if (!noteText || !mNote || mNote->spec().text != *noteText) {
        delete mNote;
        mNote =
            noteText ? new Note(Note::Spec{*noteText, false}, std::nullopt, {}, u"Dismiss"_s, mTheme, this) : nullptr;
    }
    // Runs even if nothing was rebuilt, because the set of lines may have changed, and comes after
    // the note, whose pointer may be new.
    arrange();
}

// Stacks the lines of the parts in order, each but the first below its gap.
void FiltersBlockView::arrange()
{
    // Takes out spacers as well as lines; the widgets survive, being children of this view.
    while (QLayoutItem* item = mColumn->takeAt(0))
        delete item;
    const double ws = mEnv.ws();
    mFlow->setGap(pillSpacing * ws);
    // Both are hidden first so that a line no longer among the parts stays hidden. The note needs
    // none of this, as refresh deletes it when it is not wanted.
    mHit->hide();
    mPillsRow->hide();
    for (const Part& part : mParts) {
        const bool isPills = std::holds_alternative<Pills>(part);
        QWidget* line = std::holds_alternative<HitLine>(part) ? mHit : isPills ? mPillsRow : mNote;
        if (!line)
            continue;
        // Hit line, pills and note together give the hit line no gap, then pillsGap above the
        // pills and lineGap above the note. If the pills come first, they get no gap.
        if (mColumn->count() > 0)
            mColumn->addSpacing(qRound((isPills ? pillsGap : lineGap) * ws));
        mColumn->addWidget(line);
        line->show();
    }
    // Takes up spare height so the lines stay at the top.
    mColumn->addStretch();
    updateGeometry();
}

} // namespace corvane
