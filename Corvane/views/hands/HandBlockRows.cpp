/*
 * Builds and paints the rows of a hand block: card chips, player names, action text, a street in a
 * text form or a compact line form, and the meta line. Constructors turn display data into child
 * widgets and styled text runs once; size hints, hit tests and painting then measure those same
 * runs again at the current scale from mEnv.ws(), so they agree without cached sizes. Scale
 * changes invalidate the hints, and the rows also place their children again. Chips and entry text
 * keep a press that hits a changeable card and ignore others, so these reach the row button
 * beneath. Constants are unscaled and must be multiplied by ws where used.
 */
#include "Corvane/views/hands/HandBlockRows.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/hands/ActsFlowLayout.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/hands/KeyboardFocusRing.h"
#include "CorvaneCore/cards/Card.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace HandBlockRows {

const TypeStyle& entryStyle()
{
    return TypeStyle::caption;
}

const TypeStyle& streetLabelStyle()
{
    static const TypeStyle style = TypeStyle::eyebrow;
    return style;
}

const PlayingCard::Size& textChip()
{
    // Unscaled units: at ws 1.5 the chip takes 28.5 × 39 pixels. Row heights are derived from this
    // height too, so a change here also moves the text under the header.
    static const PlayingCard::Size size{19, 26, 9, 9};
    return size;
}

const PlayingCard::Size& lineChip()
{
    static const PlayingCard::Size size{15, 20, 9, 9};
    return size;
}

PlayingCard::Face chipFace(const std::string& code)
{
    if (code == "?")
        return PlayingCard::Face::unknown();
    if (const std::optional<Card> card = Card::from(code))
        return PlayingCard::Face::of(*card);
    return PlayingCard::Face::blank();
}

Relation relation(int index, int current)
{
    // Rows are compared by index alone: with current 3, row 1 is earlier and row 4 later. A
    // current below the first index, such as -1, makes the rows from 0 on later, so none is tinted
    // or faded.
    if (index == current)
        return Relation::current;
    return index < current ? Relation::earlier : Relation::later;
}

} // namespace HandBlockRows

namespace {

using HandBlockRows::entryStyle;

HandTextRun textRun(QString text, const NamedColor* color, std::optional<QFont::Weight> weight = std::nullopt,
                    bool digits = false, std::optional<int> card = std::nullopt)
{
    // The run keeps the colour as a pointer, so it must point to something that outlives the run,
    // as the Palette entries passed by the callers do. It is resolved to a real colour when the
    // run is laid out or painted, which lets one run serve both appearances.
    return {std::move(text), color, weight, digits, card};
}

QFont runFontAt(const HandTextRun& run, double ws)
{
    return entryStyle().font(ws, run.weight, run.digits);
}

// The runs as one text with a format per run, laid out in lines of the width.
std::unique_ptr<QTextLayout> layOutRuns(const std::vector<HandTextRun>& runs, double ws, Appearance appearance,
                                        double width)
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const HandTextRun& run : runs) {
        QTextCharFormat format;
        format.setFont(runFontAt(run, ws));
        format.setForeground(run.color->resolve(appearance));
        // The start is the length of the text so far, so the range must be added before the run's
        // text is appended. Runs "AB" and " · " give the ranges 0, length 2, and 2, length 3.
        formats.push_back({int(text.size()), int(run.text.size()), format});
        text += run.text;
    }
    auto layout = std::make_unique<QTextLayout>(text, entryStyle().font(ws));
    layout->setFormats(formats);
    QTextOption option;
    // Breaks between words where it can, but inside a word when a line has no room for it, so a
    // long run does not stick out of a narrow row.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    const double lineHeight = entryStyle().lineHeightAt(ws);
    double y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // Callers subtract margins and chips from the widget's width, which can leave zero or less
        // while the row is very narrow; the line still gets one pixel.
        line.setLineWidth(std::max(1.0, width));
        // Lines advance by the style's line height, not by the font's own. The difference is split
        // above and below: a 12-pixel line in a 15-pixel step starts 1.5 lower. This lets callers
        // take lineCount() times the line height as the height of the text.
        line.setPosition({0, y + (lineHeight - line.height()) / 2});
        y += lineHeight;
    }
    layout->endLayout();
    return layout;
}

double runsHeight(const std::vector<HandTextRun>& runs, double ws, double width)
{
    // Colours do not change the metrics, so the appearance passed here is arbitrary. The width
    // must be the one used for painting, or the line count and so the row's height would differ
    // from what is drawn.
    return layOutRuns(runs, ws, Appearance::light, width)->lineCount() * entryStyle().lineHeightAt(ws);
}

void paintRowShape(QPainter& painter, const QRectF& bounds, double radius, std::optional<QColor> fill,
                   std::optional<QColor> outline)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen is centred on the path, so the half-pixel inset keeps the stroke inside the
    // bounds: a 100-pixel-wide row gets its path from 0.5 to 99.5 and its outline covers 0 to 100.
    const QRectF inside = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(outline ? QPen(*outline, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(inside, radius, radius);
}

} // namespace

// Board chips

HandBoardChips::HandBoardChips(std::vector<std::string> cards, PlayingCard::Size size, double gap, bool changeable,
                               const Theme& theme, const AppSettings& settings, QWidget* parent)
    : QWidget(parent), mCards(std::move(cards)), mSize(size), mGap(gap), mChangeable(changeable), mEnv(this, theme),
      mSettings(settings)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QStringList names;
    for (const std::string& code : mCards)
        names.push_back(HandBlockRows::chipFace(code).accessibleName());
    // The chips are painted rather than being widgets of their own, so the names of the cards are
    // joined here to give accessibility tools something to read.
    setAccessibleName(names.join(u' '));
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &QWidget::updateGeometry);
}

QRectF HandBoardChips::chipRect(int index) const
{
    const double ws = mEnv.ws();
    // The gap counts once for each chip to the left. With 19-wide chips, a gap of 2 and ws 1, chip
    // 2 starts at 42 and ends at 61. Painting, clicks, tooltips and the size hint use this one
    // formula.
    return {index * (mSize.width + mGap) * ws, 0, mSize.width * ws, mSize.height * ws};
}

QSize HandBoardChips::sizeHint() const
{
    // Without cards the last index would be -1 and its rectangle would lie left of the widget, so
    // the empty case is answered first.
    if (mCards.empty())
        return {0, 0};
    const QRectF last = chipRect(count() - 1);
    // The right edge of the last chip is the full width, with no gap after it. Rounding up keeps a
    // fractional edge from being cut: 28.5 becomes 29.
    return {int(std::ceil(last.right())), int(std::ceil(last.bottom()))};
}

int HandBoardChips::chipAt(const QPointF& point) const
{
    for (int i = 0; i < count(); ++i)
        if (chipRect(i).contains(point))
            return i;
    // -1 stands for a point in a gap or outside the chips; the callers treat it like a click on
    // nothing.
    return -1;
}

bool HandBoardChips::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Chips that cannot be changed are treated as if the pointer were on none, so they offer
        // no help text. Over a changeable chip its own rectangle goes along with the text, rounded
        // outwards to whole pixels.
        const int chip = mChangeable ? chipAt(help->pos()) : -1;
        showToolTipAt(*this, *help, chip >= 0 ? std::optional(HandBlockRows::changeCardHelp) : std::nullopt,
                      chip >= 0 ? chipRect(chip).toAlignedRect() : QRect());
        return true;
    }
    return QWidget::event(event);
}

void HandBoardChips::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes this widget receive the release as well. Ignoring it hands the
    // press to the parent, which is how a click on a fixed chip or in a gap still selects the
    // street row.
    if (mChangeable && event->button() == Qt::LeftButton && chipAt(event->position()) >= 0)
        event->accept();
    else
        event->ignore();
}

void HandBoardChips::mouseReleaseEvent(QMouseEvent* event)
{
    // The chip is looked up again at the release point, so a press that is dragged off the chips
    // ends without a signal.
    const int chip = chipAt(event->position());
    if (!mChangeable || chip < 0) {
        event->ignore();
        return;
    }
    emit chipClicked(chip);
}

void HandBoardChips::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ws = mEnv.ws();
    for (int i = 0; i < count(); ++i) {
        PlayingCard::Spec spec;
        spec.face = HandBlockRows::chipFace(mCards[std::size_t(i)]);
        spec.size = mSize;
        spec.lifted = true;
        // The deck colours are read from the settings at each paint and not kept, so a repaint is
        // enough to show a changed mode. The settings object must outlive this widget, which holds
        // a reference to it.
        spec.deck = mSettings.cardColorMode();
        PlayingCard::paint(painter, chipRect(i), spec, ws, mEnv.appearance());
    }
}

// Player label

HandPlayerLabel::HandPlayerLabel(const HandBlockDisplay::Entry& entry, QString key, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mKey(std::move(key)), mHero(entry.isHero), mAliased(entry.isAliased),
      mTarget(entry.renameTarget), mEnv(this, theme)
{
    setText(QString::fromStdString(entry.who));
    setAccessibleName(text());
    // Only a name that can be renamed is a control of its own.
    setFocusPolicy(mTarget ? Qt::StrongFocus : Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &QWidget::updateGeometry);
    connect(&mEnv, &ControlEnvironment::stateChanged, this,
            [this] { showKeyboardFocusRing(mEnv, *this, 3 * mEnv.ws(), false); });
}

const NamedColor& HandPlayerLabel::color() const
{
    // The alias wins over Hero for the colour, while font() looks at Hero alone: an aliased Hero
    // is drawn in accent and still bold.
    if (mAliased)
        return Palette::accent;
    return mHero ? Palette::textPrimary : Palette::textSecondary;
}

QFont HandPlayerLabel::font() const
{
    // Hides QWidget::font() and returns the scaled style instead of the widget's own font.
    // Measuring and painting both call it, so the bold width of Hero's name is the width reserved.
    return entryStyle().font(mEnv.ws(), mHero ? std::optional(QFont::Bold) : std::nullopt);
}

QSize HandPlayerLabel::sizeHint() const
{
    // The width is rounded up before toSize(), which rounds to the nearest: an advance of 41.2
    // would otherwise give 41 pixels and clip the last letter.
    return QSizeF(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())), entryStyle().lineHeightAt(mEnv.ws()))
        .toSize();
}

void HandPlayerLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color().resolve(mEnv.appearance()));
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

// Entry text

HandEntryText::HandEntryText(std::vector<HandTextRun> runs, const Theme& theme, QWidget* parent)
    : QWidget(parent), mRuns(std::move(runs)), mEnv(this, theme)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A default built from the raw runs; HandStreetRowView replaces it with a wording that
    // explains the stack.
    setAccessibleName(text());
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &QWidget::updateGeometry);
}

QString HandEntryText::text() const
{
    QString joined;
    for (const HandTextRun& run : mRuns)
        joined += run.text;
    return joined;
}

QFont HandEntryText::runFont(const HandTextRun& run) const
{
    return runFontAt(run, mEnv.ws());
}

QRectF HandEntryText::runRect(int index) const
{
    double x = 0;
    const double height = entryStyle().lineHeightAt(mEnv.ws());
    for (int i = 0; i < int(mRuns.size()); ++i) {
        // Runs are measured one by one in their own fonts and laid end to end. Widths of 30, 12
        // and 10 put run 2 at x 42. An index out of range yields an empty rectangle.
        const double width =
            QFontMetricsF(runFont(mRuns[std::size_t(i)])).horizontalAdvance(mRuns[std::size_t(i)].text);
        if (i == index)
            return {x, 0, width, height};
        x += width;
    }
    return {};
}

QSize HandEntryText::sizeHint() const
{
    const QRectF last = mRuns.empty() ? QRectF() : runRect(int(mRuns.size()) - 1);
    return QSizeF(std::ceil(last.right()), entryStyle().lineHeightAt(mEnv.ws())).toSize();
}

std::optional<int> HandEntryText::cardAt(const QPointF& point) const
{
    // Just the runs that carry a card index can be hit. The result is an optional because 0 is a
    // valid index, the first shown card; callers must test whether a value is present, not whether
    // it is non-zero.
    for (int i = 0; i < int(mRuns.size()); ++i)
        if (mRuns[std::size_t(i)].card && runRect(i).contains(point))
            return mRuns[std::size_t(i)].card;
    return std::nullopt;
}

bool HandEntryText::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        showToolTipAt(*this, *help, cardAt(help->pos()) ? std::optional(HandBlockRows::changeCardHelp) : std::nullopt);
        return true;
    }
    return QWidget::event(event);
}

void HandEntryText::mousePressEvent(QMouseEvent* event)
{
    // No flag for changeable cards is needed here: HandStreetRowView gives a run a card index
    // solely on hands entered by hand. A press elsewhere in the text goes on to the row.
    if (event->button() == Qt::LeftButton && cardAt(event->position()))
        event->accept();
    else
        event->ignore();
}

void HandEntryText::mouseReleaseEvent(QMouseEvent* event)
{
    if (const std::optional<int> card = cardAt(event->position()))
        emit cardClicked(*card);
    else
        event->ignore();
}

void HandEntryText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Appearance appearance = mEnv.appearance();
    for (int i = 0; i < int(mRuns.size()); ++i) {
        const HandTextRun& run = mRuns[std::size_t(i)];
        painter.setFont(runFont(run));
        painter.setPen(run.color->resolve(appearance));
        // Drawn into the same rectangles that cardAt() tests, so a card's click area stays on its
        // symbol.
        painter.drawText(runRect(i), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, run.text);
    }
}

// Street row (text mode)

HandStreetRowView::HandStreetRowView(Inputs inputs, const Theme& theme, const AppSettings& settings, QWidget* parent)
    : QAbstractButton(parent), mInputs(std::move(inputs)), mEnv(this, theme)
{
    setText(QString::fromStdString(mInputs.row.title));
    // The title, the pot and a runout: "TURN, pot 14 bb, all-in · runout".
    setAccessibleName(text() + u", "_s + potText() +
                      (mInputs.row.isRunout && mInputs.row.entries.empty() ? u", "_s + emptyText() : QString()));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    showRelation();
    build(settings);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        // The flow keeps its spacing in pixels, unlike the other measures, which read ws when
        // used, so it must be given new values. It is null for a row without entries. place() is
        // called directly because a resize, which would also call it, need not follow a change of
        // scale.
        if (mFlow)
            mFlow->setSpacing(3.5 * mEnv.ws(), 3 * mEnv.ws());
        place();
        updateGeometry();
    });
    connect(&mEnv, &ControlEnvironment::stateChanged, this,
            [this] { showKeyboardFocusRing(mEnv, *this, 9 * mEnv.ws(), true); });
}

void HandStreetRowView::setRelation(HandBlockRows::Relation relation)
{
    if (relation == mInputs.relation)
        return;
    // Must be stored before showRelation(), since both that method and opacity() read the relation
    // from mInputs.
    mInputs.relation = relation;
    showRelation();
    update();
}

void HandStreetRowView::showRelation()
{
    if (mInputs.relation != HandBlockRows::Relation::earlier) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto* faint = new QGraphicsOpacityEffect(this);
    faint->setOpacity(opacity());
    // The effect fades the row together with its child widgets. The widget owns it and deletes the
    // one it replaces, so no pointer to it is kept; passing null above removes the fade.
    setGraphicsEffect(faint);
}

void HandStreetRowView::build(const AppSettings& settings)
{
    const HandBlockDisplay::Row& row = mInputs.row;
    const double ws = mEnv.ws();
    if (!row.boardSlice.empty()) {
        mBoard = new HandBoardChips(row.boardSlice, HandBlockRows::textChip(), 2, mInputs.isManual, mEnv.theme(),
                                    settings, this);
        connect(mBoard, &HandBoardChips::chipClicked, this, &HandStreetRowView::boardCardClicked);
    }
    // Leaves mActs and mFlow null, which the rest of the class checks for; emptyText() is painted
    // in their place.
    if (row.entries.empty())
        return;
    mActs = new QWidget(this);
    mFlow = new ActsFlowLayout(3.5 * ws, 3 * ws, mActs);
    const std::size_t count = row.entries.size();
    for (std::size_t k = 0; k < count; ++k) {
        const HandBlockDisplay::Entry& entry = row.entries[k];
        // The key joins the row's index and the entry's position, both from zero: the second entry
        // of row 1 gets "row1-1". It is unique within a block as long as the rows have different
        // indexes.
        auto* label = new HandPlayerLabel(entry, u"row%1-%2"_s.arg(mInputs.index).arg(k), mEnv.theme(), mActs);
        connect(label, &QAbstractButton::clicked, this, [this, label] { emit labelClicked(label); });
        mLabels.push_back(label);
        mFlow->addWidget(label);
        const bool last = k + 1 == count;
        const QString separator = last ? QString() : u" · "_s;
        std::vector<HandTextRun> runs;
        runs.push_back(textRun(QString::fromStdString(entry.stack), &Palette::textSecondary, std::nullopt, true));
        // Entry k is matched to player k of finalOrder, so the two must be in the same order. The
        // bound protects the lookup below: with two players listed, a third entry is shown as
        // plain text without clickable cards.
        const bool shownCards = mInputs.isManual && entry.shows && k < mInputs.finalOrder.size();
        if (shownCards) {
            runs.push_back(textRun(u" shows "_s, &Palette::textPrimary, HandBlockRows::boldIf(entry.isWinner)));
            // Each card becomes a run of its own so that it can be hit separately. Two shown cards
            // give five runs: the stack, " shows ", card 0, card 1 and the tail.
            for (std::size_t c = 0; c < entry.shows->cards.size(); ++c)
                runs.push_back(
                    textRun(QString::fromStdString(HandBlockDisplay::cardsWithSuitSymbols({entry.shows->cards[c]})),
                            &Palette::textPrimary, HandBlockRows::boldIf(entry.isWinner), false, int(c)));
            runs.push_back(textRun(QString::fromStdString(entry.shows->tail) + separator, &Palette::textPrimary,
                                   HandBlockRows::boldIf(entry.isWinner)));
        } else {
            runs.push_back(textRun(u" "_s + QString::fromStdString(entry.text), &Palette::textPrimary,
                                   HandBlockRows::boldIf(entry.isWinner)));
            if (!last)
                runs.push_back(textRun(separator, &Palette::textSecondary));
        }
        auto* shown = new HandEntryText(std::move(runs), mEnv.theme(), mActs);
        // The stack in words: "59.1 bb behind, Fold".
        shown->setAccessibleName(QString::fromStdString(entry.stack) + u" bb behind, "_s +
                                 QString::fromStdString(entry.text));
        if (shownCards)
            connect(shown, &HandEntryText::cardClicked, this,
                    [this, player = mInputs.finalOrder[k]](int card) { emit shownCardClicked(player, card); });
        // mTexts and mLabels grow in step: the same index in both belongs to one entry.
        mTexts.push_back(shown);
        mFlow->addWidget(shown);
    }
}

QRectF HandStreetRowView::titleRect() const
{
    const double ws = mEnv.ws();
    return {10 * ws, 8 * ws, HandBlockView::streetLabelWidth(ws), headerHeight()};
}

double HandStreetRowView::headerHeight() const
{
    const double ws = mEnv.ws();
    // The tallest of the label, the pot's text and the board sets the header, so a row with chips
    // is at least 26 × ws high there. The title rectangle takes this height, which centres title,
    // pot and board on one line.
    double height = std::max(HandBlockRows::streetLabelStyle().lineHeightAt(ws), entryStyle().lineHeightAt(ws));
    if (mBoard)
        height = std::max(height, HandBlockRows::textChip().height * ws);
    return height;
}

QRectF HandStreetRowView::actsRect(double width) const
{
    const double ws = mEnv.ws();
    const double inner = std::max(0.0, width - 20 * ws);
    // Top margin, header and a small gap: at ws 1 with a 26-high header the actions start at 8 +
    // 26 + 4 = 38. The inner width loses 10 on either side and is held at zero for very narrow
    // rows.
    const double top = 8 * ws + headerHeight() + 4 * ws;
    // The flow decides how many lines the actions need at this width; without entries one text
    // line is reserved for emptyText().
    const double height = mFlow ? mFlow->heightForWidth(int(std::floor(inner))) : entryStyle().lineHeightAt(ws);
    return {10 * ws, top, inner, height};
}

QString HandStreetRowView::emptyText() const
{
    if (!mInputs.row.entries.empty())
        return {};
    return mInputs.row.isRunout ? u"all-in · runout"_s : u"—"_s;
}

QString HandStreetRowView::potText() const
{
    return u"pot "_s + QString::fromStdString(mInputs.row.pot);
}

double HandStreetRowView::opacity() const
{
    return mInputs.relation == HandBlockRows::Relation::earlier ? 0.55 : 1;
}

int HandStreetRowView::heightForWidth(int width) const
{
    // Adds the bottom margin to the end of the actions: with the actions from 38 to 68 at ws 1 the
    // row is 76 high.
    return int(std::ceil(actsRect(width).bottom() + 8 * mEnv.ws()));
}

QSize HandStreetRowView::sizeHint() const
{
    const double ws = mEnv.ws();
    const int width =
        int(std::ceil(20 * ws + std::max(titleRect().width() + 8 * ws + (mBoard ? mBoard->sizeHint().width() : 0),
                                         mFlow ? double(mFlow->sizeHint().width()) : 0.0)));
    return {width, heightForWidth(width)};
}

QSize HandStreetRowView::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the row as far as it likes. The height is the one needed
    // when the actions have no more room than the title column.
    return {0, heightForWidth(int(std::ceil(titleRect().right() + 10 * mEnv.ws())))};
}

bool HandStreetRowView::event(QEvent* event)
{
    // The row has no layout of its own, so Qt sends it this event when a child's size hint
    // changes, and the children must be placed by hand.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QAbstractButton::event(event);
}

void HandStreetRowView::resizeEvent(QResizeEvent*)
{
    place();
}

void HandStreetRowView::place()
{
    const double ws = mEnv.ws();
    const QRectF title = titleRect();
    if (mBoard) {
        const QSize chips = mBoard->sizeHint();
        // The board is centred on the title, not on the row: at ws 1 a title from 8 to 34 has its
        // centre at 21, so 26-high chips start at 8.
        mBoard->setGeometry(
            QRectF(QPointF(title.right() + 8 * ws, title.center().y() - chips.height() / 2.0), QSizeF(chips)).toRect());
    }
    if (mActs)
        mActs->setGeometry(actsRect(width()).toRect());
}

void HandStreetRowView::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    const bool current = mInputs.relation == HandBlockRows::Relation::current;
    QPainter painter(this);
    paintRowShape(painter, QRectF(rect()), 9 * ws,
                  current ? std::optional(Palette::accentSoft.resolve(appearance)) : std::nullopt,
                  (current ? Palette::accent : Palette::border).resolve(appearance));
    const QRectF title = titleRect();
    painter.setFont(HandBlockRows::streetLabelStyle().font(ws));
    painter.setPen((current ? Palette::accent : Palette::textSecondary).resolve(appearance));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    // Starts where the title does but spans the row less both margins, so right alignment ends the
    // pot 10 × ws before the edge.
    const QRectF pot(title.left(), title.top(), width() - 20 * ws, title.height());
    painter.setFont(entryStyle().font(ws, std::nullopt, true));
    painter.setPen(Palette::textSecondary.resolve(appearance));
    painter.drawText(pot, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, potText());
    // Painted with the pen set for the pot just before; moving this block above it would give the
    // text the title's colour.
    if (const QString empty = emptyText(); !empty.isEmpty()) {
        painter.setFont(entryStyle().font(ws));
        painter.drawText(actsRect(width()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, empty);
    }
}

// Meta line

HandMetaLineView::HandMetaLineView(HandBlockDisplay::MetaLine meta, const Theme& theme, const AppSettings& settings,
                                   QWidget* parent)
    : QWidget(parent), mMeta(std::move(meta)), mEnv(this, theme)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Hero's cards are not changeable here, so the chips ignore mouse presses and leave them to
    // the parent.
    if (!mMeta.heroCards.empty())
        mCards = new HandBoardChips(mMeta.heroCards, HandBlockRows::textChip(), 3, false, theme, settings, this);
    for (std::size_t i = 0; i < mMeta.pieces.size(); ++i) {
        // The separator goes before each piece but the first: three pieces give five runs.
        if (i > 0)
            mRuns.push_back(textRun(u" · "_s, &Palette::textSecondary));
        const HandBlockDisplay::Piece& piece = mMeta.pieces[i];
        mRuns.push_back(textRun(QString::fromStdString(piece.text), &Palette::textSecondary,
                                piece.bold ? std::optional(QFont::DemiBold) : std::nullopt));
    }
    setAccessibleName(text());
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &QWidget::updateGeometry);
}

QString HandMetaLineView::text() const
{
    QString joined;
    for (const HandTextRun& run : mRuns)
        joined += run.text;
    return joined;
}

double HandMetaLineView::textLeft() const
{
    // The chips and a gap: two cards with a gap of 3 at ws 1 take 41, so the text starts at 47.
    // Measuring and painting both use this offset, which keeps the wrapping the same.
    return mCards ? mCards->sizeHint().width() + 6 * mEnv.ws() : 0;
}

int HandMetaLineView::heightForWidth(int width) const
{
    const double ws = mEnv.ws();
    double height = mRuns.empty() ? 0 : runsHeight(mRuns, ws, width - textLeft());
    if (mCards)
        height = std::max(height, HandBlockRows::textChip().height * ws);
    return int(std::ceil(height));
}

QSize HandMetaLineView::sizeHint() const
{
    double width = textLeft();
    if (!mRuns.empty())
        width += layOutRuns(mRuns, mEnv.ws(), Appearance::light, ActsFlowLayout::unboundedWidth)
                     ->lineAt(0)
                     .naturalTextWidth();
    const int whole = int(std::ceil(width));
    return {whole, heightForWidth(whole)};
}

QSize HandMetaLineView::minimumSizeHint() const
{
    // Assumes 60 × ws of text beside the cards, so the minimum height allows for several wrapped
    // lines.
    return {0, heightForWidth(int(std::ceil(textLeft() + 60 * mEnv.ws())))};
}

void HandMetaLineView::resizeEvent(QResizeEvent*)
{
    if (mCards)
        mCards->setGeometry(QRect(QPoint(0, (height() - mCards->sizeHint().height()) / 2), mCards->sizeHint()));
}

void HandMetaLineView::paintEvent(QPaintEvent*)
{
    if (mRuns.empty())
        return;
    const double ws = mEnv.ws();
    QPainter painter(this);
    const double left = textLeft();
    // Laid out anew for each paint, now with the real appearance, at the same width that
    // heightForWidth() subtracts to; the text is then centred against the chips.
    const std::unique_ptr<QTextLayout> layout = layOutRuns(mRuns, ws, mEnv.appearance(), width() - left);
    const double textHeight = layout->lineCount() * entryStyle().lineHeightAt(ws);
    layout->draw(&painter, QPointF(left, (height() - textHeight) / 2));
}

// Line row (line mode)

HandLineRowView::HandLineRowView(HandBlockDisplay::CompactRow row, QString title, bool current, bool isManual,
                                 const Theme& theme, const AppSettings& settings, QWidget* parent)
    : QAbstractButton(parent), mRow(std::move(row)), mCurrent(current), mEnv(this, theme)
{
    setText(QString::fromStdString(mRow.name));
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!mRow.boardSlice.empty()) {
        mBoard = new HandBoardChips(mRow.boardSlice, HandBlockRows::lineChip(), 2, isManual, theme, settings, this);
        connect(mBoard, &HandBoardChips::chipClicked, this, &HandLineRowView::boardCardClicked);
    }
    // The pot run is added unconditionally, so the text is not empty even on a street without acts
    // and the size hint can rely on a first line.
    mRuns.push_back(
        textRun(u"("_s + QString::fromStdString(mRow.pot) + u")"_s, &Palette::textSecondary, std::nullopt, true));
    for (const HandBlockDisplay::CompactAct& act : mRow.acts) {
        mRuns.push_back(textRun(u" "_s + QString::fromStdString(act.who),
                                act.isHero ? &Palette::textPrimary : &Palette::textSecondary,
                                HandBlockRows::boldIf(act.isHero), true));
        mRuns.push_back(textRun(u":"_s + QString::fromStdString(act.text), &Palette::textPrimary, std::nullopt, true));
    }
    if (mRow.acts.empty() && mRow.isRunout)
        mRuns.push_back(textRun(u" all-in · runout"_s, &Palette::textSecondary, std::nullopt, true));
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        place();
        updateGeometry();
    });
    connect(&mEnv, &ControlEnvironment::stateChanged, this,
            [this] { showKeyboardFocusRing(mEnv, *this, 6 * mEnv.ws(), true); });
}

void HandLineRowView::setCurrent(bool current)
{
    if (current == mCurrent)
        return;
    // The state changes the colours but no measure, so a repaint is enough and the layout is left
    // alone.
    mCurrent = current;
    update();
}

QString HandLineRowView::actsText() const
{
    QString joined;
    for (const HandTextRun& run : mRuns)
        joined += run.text;
    return joined;
}

QRectF HandLineRowView::nameRect() const
{
    const double ws = mEnv.ws();
    return {6 * ws, 0, 30 * ws, double(height())};
}

double HandLineRowView::actsLeft() const
{
    const double ws = mEnv.ws();
    // The left margin, the name box and a gap make 44 at ws 1; three 15-wide chips with gaps of 2
    // add 49 + 8, so the acts start at 101. place() repeats the first sum for the board's
    // position, so the two must be changed together.
    double left = 6 * ws + 30 * ws + 8 * ws;
    if (mBoard)
        left += mBoard->sizeHint().width() + 8 * ws;
    return left;
}

double HandLineRowView::actsHeight(double width) const
{
    // Leaves 6 × ws free at the right: a 300-wide row whose acts start at 101 wraps them at 193.
    // paintEvent() computes the same width and must stay in step, or the text would need more
    // lines than the row has room for.
    return runsHeight(mRuns, mEnv.ws(), width - actsLeft() - 6 * mEnv.ws());
}

int HandLineRowView::heightForWidth(int width) const
{
    const double ws = mEnv.ws();
    double inner = std::max(HandBlockRows::streetLabelStyle().lineHeightAt(ws), actsHeight(width));
    if (mBoard)
        inner = std::max(inner, HandBlockRows::lineChip().height * ws);
    // The tallest part plus 4 × ws above and below, since name, board and acts are centred
    // vertically.
    return int(std::ceil(inner + 8 * ws));
}

QSize HandLineRowView::sizeHint() const
{
    const QSizeF one = layOutRuns(mRuns, mEnv.ws(), Appearance::light, ActsFlowLayout::unboundedWidth)
                           ->lineAt(0)
                           .naturalTextRect()
                           .size();
    const int width = int(std::ceil(actsLeft() + one.width() + 6 * mEnv.ws()));
    return {width, heightForWidth(width)};
}

QSize HandLineRowView::minimumSizeHint() const
{
    // The height is worked out for 40 × ws of text beside the name and board, while the width
    // itself may shrink to nothing.
    const int width = int(std::ceil(actsLeft() + 40 * mEnv.ws()));
    return {0, heightForWidth(width)};
}

bool HandLineRowView::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QAbstractButton::event(event);
}

void HandLineRowView::resizeEvent(QResizeEvent*)
{
    place();
}

void HandLineRowView::place()
{
    if (!mBoard)
        return;
    const double ws = mEnv.ws();
    const QSize chips = mBoard->sizeHint();
    mBoard->setGeometry(
        QRectF(QPointF(6 * ws + 30 * ws + 8 * ws, (height() - chips.height()) / 2.0), QSizeF(chips)).toRect());
}

void HandLineRowView::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    paintRowShape(painter, QRectF(rect()), 6 * ws,
                  mCurrent ? std::optional(Palette::accentSoft.resolve(appearance)) : std::nullopt, std::nullopt);
    painter.setFont(HandBlockRows::streetLabelStyle().font(ws));
    painter.setPen((mCurrent ? Palette::accent : Palette::textSecondary).resolve(appearance));
    painter.drawText(nameRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    const double left = actsLeft();
    const double width = this->width() - left - 6 * ws;
    const std::unique_ptr<QTextLayout> acts = layOutRuns(mRuns, ws, appearance, width);
    const double textHeight = acts->lineCount() * entryStyle().lineHeightAt(ws);
    acts->draw(&painter, QPointF(left, (height() - textHeight) / 2));
}

} // namespace corvane
