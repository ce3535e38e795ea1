/*
 * Shows one value as a titled panel that holds either a note or rows with bars and an optional
 * closing line. A different value or a new scale goes through rebuild, which replaces the whole
 * body widget, so no piece is updated in place. rebuild makes the title, and addNote or addRows
 * then puts it into the body's layout. Pointers to the pieces hold only until the next rebuild,
 * and those the chosen branch does not set stay null.
 */
#include "Corvane/views/equity/EquityInsideRangeView.h"

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/EquityResultView.h"
#include "Corvane/views/equity/EquityTexts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

} // namespace

EquityInsideRangeView::EquityInsideRangeView(EquityInsideRange model, const Theme& theme, QWidget* parent)
    : QWidget(parent), mModel(std::move(model)), mTheme(theme), mEnv(this, theme)
{
    setAccessibleName(u"Inside his range"_s);
    mColumn = new QVBoxLayout(this);
    mColumn->setSpacing(0);
    // Sizes become pixels while the pieces are built, so a new scale needs a new body.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { rebuild(); });
    rebuild();
}

void EquityInsideRangeView::setModel(const EquityInsideRange& model)
{
    // A rebuild replaces the widgets handed out by the accessors, so an equal value leaves them in
    // place.
    if (model == mModel)
        return;
    mModel = model;
    rebuild();
}

void EquityInsideRangeView::rebuild()
{
    const double ws = mEnv.ws();
    // The column outlives the bodies, so its scaled margin has to be set again each time.
    mColumn->setContentsMargins(0, scaledPixels(topPadding, ws), 0, 0);
    if (mBody) {
        // deleteLater keeps the old body alive until the event loop gets to it; hiding it takes it
        // off the screen at once, so it does not show beside the new one.
        mBody->hide();
        mBody->deleteLater();
    }
    // These point into the old body. Without the reset, the closing line's pointers would dangle
    // when the next value has no such line. mTitle needs no reset, as it is assigned below in
    // either case.
    mBands.clear();
    mSubtitle = mBeatLabel = mBeatHands = mBeatCombos = nullptr;
    mNote = nullptr;
    mBody = new QWidget(this);
    auto* body = new QVBoxLayout(mBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(scaledPixels(spacing, ws));
    mTitle = new EquityText({.style = TypeStyle::eyebrow, .color = Palette::textSecondary}, mTheme, mBody);
    mTitle->setText(title);
    // A body that is not a Note must hold Rows, or std::get throws.
    if (const auto* note = std::get_if<EquityInsideRange::Note>(&mModel.body))
        addNote(*note);
    else
        addRows(std::get<EquityInsideRange::Rows>(mModel.body));
    mColumn->addWidget(mBody);
    // A child added to a parent that is already visible starts hidden, so the new body is shown
    // explicitly.
    mBody->show();
}

void EquityInsideRangeView::addNote(const EquityInsideRange::Note& note)
{
    // The cast relies on rebuild having just given mBody a QVBoxLayout.
    auto* body = static_cast<QVBoxLayout*>(mBody->layout());
    body->addWidget(mTitle, 0, Qt::AlignLeft);
    mNote = new Note({note.text, true}, std::nullopt, {}, u"Dismiss"_s, mTheme, mBody);
    body->addWidget(mNote, 0, Qt::AlignLeft);
}

void EquityInsideRangeView::addRows(const EquityInsideRange::Rows& rows)
{
    const double ws = mEnv.ws();
    auto* body = static_cast<QVBoxLayout*>(mBody->layout());

    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(scaledPixels(cellSpacing, ws));
    titleLine->addWidget(mTitle, 0, Qt::AlignBottom);
    mSubtitle = new EquityText({.style = TypeStyle::caption,
                                .digits = true,
                                .color = Palette::textSecondary,
                                .flow = EquityText::Flow::cutLine},
                               mTheme, mBody);
    mSubtitle->setText(rows.subtitle);
    // Only the subtitle has a stretch factor, so it takes the width the title leaves.
    titleLine->addWidget(mSubtitle, 1, Qt::AlignBottom);
    body->addLayout(titleLine);

    auto* bands = new QVBoxLayout;
    bands->setSpacing(scaledPixels(rowSpacing, ws));
    for (const EquityInsideRange::Row& row : rows.rows)
        bands->addWidget(bandRow(row));
    body->addLayout(bands);

    // Without the closing line its three pointers stay null, and so do the results of their
    // accessors.
    if (!rows.beatYouNow)
        return;
    auto* beat = new QHBoxLayout;
    beat->setSpacing(scaledPixels(cellSpacing, ws));
    mBeatLabel =
        new EquityText({.style = TypeStyle::row, .digits = true, .color = Palette::textSecondary}, mTheme, mBody);
    mBeatLabel->setText(u"Beat you now"_s);
    mBeatHands = new EquityText({.style = TypeStyle::row,
                                 .weight = QFont::DemiBold,
                                 .digits = true,
                                 .color = Palette::textPrimary,
                                 .flow = EquityText::Flow::wrap},
                                mTheme, mBody);
    mBeatHands->setText(rows.beatYouNow->hands);
    mBeatCombos =
        new EquityText({.style = TypeStyle::row, .digits = true, .color = Palette::textSecondary}, mTheme, mBody);
    mBeatCombos->setText(rows.beatYouNow->combos);
    beat->addWidget(mBeatLabel, 0, Qt::AlignTop);
    // The hands take the spare width and may wrap over several lines; aligning all three to the
    // top keeps the label and the count level with the first.
    beat->addWidget(mBeatHands, 1, Qt::AlignTop);
    beat->addWidget(mBeatCombos, 0, Qt::AlignTop);
    body->addLayout(beat);
}

QWidget* EquityInsideRangeView::bandRow(const EquityInsideRange::Row& row)
{
    const double ws = mEnv.ws();
    BandRow band;
    band.row = new QWidget(mBody);
    // Joins the row's three texts into one name, so assistive tools can announce the row as a
    // whole.
    band.row->setAccessibleName(row.label + u" "_s + row.combos + u" "_s + row.share);
    band.row->setFixedHeight(scaledPixels(rowHeight, ws));
    auto* line = new QHBoxLayout(band.row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(scaledPixels(cellSpacing, ws));

    // Fixed cell widths make the columns line up from row to row and leave the slack to the bar.
    // Before the scale, the cells take 70 + 40 + 46 and the three gaps 24, so the bar gets what is
    // left beyond 180.
    const auto cell = [&](const QString& text, std::optional<QFont::Weight> weight, const NamedColor& color,
                          double width, bool trailing) {
        auto* piece = new EquityText({.style = TypeStyle::row,
                                      .weight = weight,
                                      .digits = true,
                                      .color = color,
                                      .flow = EquityText::Flow::cutLine,
                                      .trailing = trailing},
                                     mTheme, band.row);
        piece->setText(text);
        piece->setFixedWidth(scaledPixels(width, ws));
        return piece;
    };
    band.label = cell(row.label, std::nullopt, Palette::textSecondary, labelWidth, false);
    const NamedColor& barColor = row.isWin ? Palette::positive : Palette::negative;
    // The bar has a single segment, coloured by whether the row counts as a win. Its height is
    // passed in points, not run through scaledPixels like the cell widths.
    band.bar = new EquityResultBar({{row.fill, barColor}}, barHeight, mTheme, band.row);
    band.bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    band.combos = cell(row.combos, QFont::DemiBold, row.isEmpty ? Palette::textSecondary : Palette::textPrimary,
                       combosWidth, true);
    band.share = cell(row.share, std::nullopt, Palette::textSecondary, shareWidth, true);
    line->addWidget(band.label, 0, Qt::AlignVCenter);
    line->addWidget(band.bar, 1, Qt::AlignVCenter);
    line->addWidget(band.combos, 0, Qt::AlignVCenter);
    line->addWidget(band.share, 0, Qt::AlignVCenter);
    // mBands keeps plain pointers; the widgets belong to mBody through the row and go when it is
    // deleted.
    mBands.push_back(band);
    return band.row;
}

void EquityInsideRangeView::paintEvent(QPaintEvent*)
{
    // The hairline over the panel: one pixel at every scale.
    QPainter painter(this);
    // The line lies in the column's top margin, where the body does not cover it.
    painter.fillRect(QRectF(0, 0, width(), 1), Palette::divider.resolve(mEnv.appearance()));
}

} // namespace corvane
