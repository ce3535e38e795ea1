/*
 * Builds the two editors for a range group, one for its frequency and one for its suit rule,
 * together with the chips and the wrapping rows they are made of. Neither editor keeps a copy of
 * the group: each read calls the group source, and each edit is sent to the model with the group's
 * id. The editors do not listen to the model, so their owner has to call refresh() after a change
 * for the controls to show it. FirstFitRows lays out the preset buttons and the rule controls,
 * taking the first arrangement that fits the width. Lengths and fonts follow the workspace scale,
 * and a scale change sets sizes and spacing again.
 */
#include "Corvane/views/ranges/GroupEditors.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/ranges/GroupLine.h"
#include "Corvane/ranges/MatrixModel.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Scales a design length and rounds it to the nearest whole pixel, as layouts take integers: 3 at
// a scale of 1.25 is 3.75 and becomes 4.
int groupEditorLength(double points, double ws)
{
    return int(std::lround(points * ws));
}

// The switch has no default, so a compiler can warn when a suit is added and not named here. The
// empty string after it serves only values outside the four.
QString suitName(Suit suit)
{
    switch (suit) {
    case Suit::spades: return u"Spades"_s;
    case Suit::hearts: return u"Hearts"_s;
    case Suit::diamonds: return u"Diamonds"_s;
    case Suit::clubs: return u"Clubs"_s;
    }
    return {};
}

// The rule's summary: secondary row text wrapped onto as many lines as it needs.
class WrappedLine final : public QWidget {
public:
    // The height depends on the width given, so the size policy says so as well as
    // hasHeightForWidth(). A new scale changes the font and with it every size reported here,
    // hence the updateGeometry().
    WrappedLine(const Theme& theme, QWidget* parent) : QWidget(parent), mEnv(this, theme)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { updateGeometry(); });
    }

    const QString& text() const { return mText; }
    void setText(const QString& text)
    {
        // Setting the same text again must cost nothing, since the editor's refresh() sets the
        // summary each time, changed or not.
        if (text == mText)
            return;
        mText = text;
        setAccessibleName(text);
        // A new text can wrap onto another number of lines, so the layout has to ask again. The
        // update() is still needed for a text that takes the same room, where no resize would
        // cause a repaint.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        // The hint is a single line at its natural width. The height for a narrower widget comes
        // from heightForWidth().
        const WrappedText wrapped = lines();
        return {int(std::ceil(wrapped.naturalWidth())), int(std::ceil(wrapped.lineHeight()))};
    }
    // A minimum width of 0 lets the line shrink and wrap, so a long summary cannot force the
    // editor wider.
    QSize minimumSizeHint() const override { return {0, int(std::ceil(lines().lineHeight()))}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(lines().height(width))); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        lines().paint(painter, QPointF(0, 0), width(), Palette::textSecondary.resolve(mEnv.appearance()));
    }

private:
    // Built anew at each call, so that measuring and painting use the same text, font and line
    // height at the current scale.
    WrappedText lines() const
    {
        const double ws = mEnv.ws();
        return {mText, TypeStyle::row.font(ws, std::nullopt, true), TypeStyle::row.lineHeightAt(ws)};
    }

    QString mText;
    ControlEnvironment mEnv;
};

} // namespace

FirstFitRows::FirstFitRows(std::vector<Arrangement> arrangements, const Theme& theme, QWidget* parent)
    : QWidget(parent), mArrangements(std::move(arrangements)), mEnv(this, theme)
{
    // This widget becomes the parent, and so the owner, of each item. An item may stand in several
    // arrangements, as the suit chips do; setting the same parent again does nothing.
    for (const Arrangement& arrangement : mArrangements)
        for (const std::vector<QWidget*>& row : arrangement.rows)
            for (QWidget* item : row)
                item->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        updateGeometry();
        place();
    });
}

// Adds up the ideal widths and takes the tallest item as the height. The gap is given unscaled and
// multiplied here, while the hints are used as they are: three items 40 wide with a gap of 5 at
// scale 1 make 120 + 10 = 130.
QSizeF FirstFitRows::rowSize(const std::vector<QWidget*>& row, double itemGap) const
{
    QSizeF size;
    for (QWidget* item : row) {
        const QSize hint = item->sizeHint();
        size.rwidth() += hint.width();
        size.rheight() = std::max(size.height(), double(hint.height()));
    }
    // The size is unsigned, so for an empty row the subtraction would wrap round to a huge number.
    if (row.size() > 1)
        size.rwidth() += double(row.size() - 1) * itemGap * mEnv.ws();
    return size;
}

// The widest row gives the width; the rows' heights and the scaled gaps between them give the
// height.
QSizeF FirstFitRows::size(const Arrangement& arrangement) const
{
    QSizeF size;
    for (const std::vector<QWidget*>& row : arrangement.rows) {
        const QSizeF line = rowSize(row, arrangement.itemGap);
        size.rwidth() = std::max(size.width(), line.width());
        size.rheight() += line.height();
    }
    if (arrangement.rows.size() > 1)
        size.rheight() += double(arrangement.rows.size() - 1) * arrangement.rowGap * mEnv.ws();
    return size;
}

// Arrangements are tried in the order given, so the preferred one has to come first. The last is
// the fallback even when it is too wide: with widths of 300 and 145, a width of 200 takes the
// second, and so does 100. For an empty list the result is -1, no valid index, which is why
// callers check for that first.
int FirstFitRows::chosen(int width) const
{
    for (std::size_t i = 0; i < mArrangements.size(); ++i)
        if (size(mArrangements[i]).width() <= width)
            return int(i);
    return int(mArrangements.size()) - 1;
}

QSize FirstFitRows::sizeHint() const
{
    // The first arrangement is the ideal one and sets the hint.
    if (mArrangements.empty())
        return {};
    return size(mArrangements.front()).toSize();
}

QSize FirstFitRows::minimumSizeHint() const
{
    if (mArrangements.empty())
        return {};
    // The narrowest the widget asks to be is the width of the last arrangement, the one chosen()
    // falls back on. The height is left to heightForWidth().
    return {int(std::ceil(size(mArrangements.back()).width())), 0};
}

int FirstFitRows::heightForWidth(int width) const
{
    if (mArrangements.empty())
        return 0;
    return int(std::ceil(size(mArrangements[std::size_t(chosen(width))]).height()));
}

bool FirstFitRows::event(QEvent* event)
{
    // A widget inside changed its ideal size, or was shown or hidden. Only a changed ideal size
    // changes this widget's own hint and the places; anything else leaves all as it is.
    if (event->type() == QEvent::LayoutRequest) {
        // The hints of hidden items count too, as a change in one of them can alter which
        // arrangement fits.
        const std::vector<QSize> hints = itemHints();
        if (hints != mHints) {
            // Stored before place(), whose showing and hiding can bring further layout requests.
            // Those then find equal hints and end here instead of going round again.
            mHints = hints;
            updateGeometry();
            place();
        }
    }
    return QWidget::event(event);
}

void FirstFitRows::resizeEvent(QResizeEvent*)
{
    place();
}

// An item in two arrangements is listed twice. That does no harm, because the walk takes the same
// order each time and the lists are only compared with each other.
std::vector<QSize> FirstFitRows::itemHints() const
{
    std::vector<QSize> hints;
    for (const Arrangement& arrangement : mArrangements)
        for (const std::vector<QWidget*>& row : arrangement.rows)
            for (QWidget* item : row)
                hints.push_back(item->sizeHint());
    return hints;
}

// Sets only what differs: a widget shown, hidden or moved asks its parent for a new layout,
// and asking again for what is already so would never let the window settle.
void FirstFitRows::place()
{
    if (mArrangements.empty())
        return;
    const Arrangement& used = mArrangements[std::size_t(chosen())];
    const double ws = mEnv.ws();
    std::vector<QWidget*> placed;
    double y = 0;
    for (const std::vector<QWidget*>& row : used.rows) {
        const QSizeF line = rowSize(row, used.itemGap);
        double x = 0;
        for (QWidget* item : row) {
            const QSize hint = item->sizeHint();
            // Centres the item in its row, then widens the rectangle outwards to whole pixels so
            // that it never gets less than its hint. In a row 24 high at y 0, an item 21 high
            // spans 1.5 to 22.5 and is placed from 1 to 23.
            const QRect at =
                QRectF(x, y + (line.height() - hint.height()) / 2, hint.width(), hint.height()).toAlignedRect();
            if (item->geometry() != at)
                item->setGeometry(at);
            placed.push_back(item);
            x += hint.width() + used.itemGap * ws;
        }
        y += line.height() + used.rowGap * ws;
    }
    // Visibility is settled in a second pass over all arrangements, after the places are known. An
    // item shared by the used arrangement and another must stay shown, so the test is whether it
    // was placed, not which arrangement it is met in.
    for (const Arrangement& arrangement : mArrangements)
        for (const std::vector<QWidget*>& row : arrangement.rows)
            for (QWidget* item : row) {
                const bool shown = std::find(placed.begin(), placed.end(), item) != placed.end();
                // True when the item's state differs from the wanted one. isHidden() tells the
                // item's own state; isVisible() would also be false while a parent is hidden, and
                // would lead to needless calls.
                if (item->isHidden() == shown)
                    item->setVisible(shown);
            }
}

SuitChip::SuitChip(Suit suit, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mSuit(suit), mEnv(this, theme)
{
    // The chip is reached with the Tab key, and a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPlainToolTip(*this, u"Click to keep a suit. Right-click to rule it out."_s);
    // Mouse presses of the left and right buttons are handled in mousePressEvent() without the
    // base class, so this signal serves the keyboard and calls to click().
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (mOnLeft)
            mOnLeft();
    });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { updateGeometry(); });
    updateName();
}

// Ruled out is tested first and wins over kept for a suit that is in both sets. Under the excludes
// scope no suit can come out as kept.
SuitChip::State SuitChip::stateOf(const SuitRule& rule, Suit suit)
{
    if (rule.avoidedSuits().contains(suit))
        return State::ruledOut;
    if (rule.scope != SuitRuleScope::excludes && rule.suits.contains(suit))
        return State::kept;
    return State::neutral;
}

// Toggles the suit among the excluded ones and returns the changed copy. Ruling out a kept suit
// also removes it from the kept set, so it is never left in both; a second call clears the
// exclusion but does not bring the keeping back, and the suit ends up neutral. Under the excludes
// scope the rule comes back unchanged, which ruleOut() detects by comparing.
SuitRule SuitChip::ruledOut(SuitRule rule, Suit suit)
{
    if (rule.scope == SuitRuleScope::excludes)
        return rule;
    if (rule.excluded.contains(suit)) {
        rule.excluded.erase(suit);
    } else {
        rule.excluded.insert(suit);
        rule.suits.erase(suit);
    }
    return rule;
}

void SuitChip::setLook(State state, CardColorMode deck)
{
    if (state == mState && deck == mDeck)
        return;
    mState = state;
    mDeck = deck;
    updateName();
    update();
}

// Either action may be empty; both are checked before they are called.
void SuitChip::setActions(std::function<void()> onLeft, std::function<void()> onRight)
{
    mOnLeft = std::move(onLeft);
    mOnRight = std::move(onRight);
}

// The state is otherwise told only by colour and the strike line, so it is put into words for
// assistive technology.
void SuitChip::updateName()
{
    const QString state = mState == State::kept ? u"kept"_s : mState == State::ruledOut ? u"ruled out"_s : u"either"_s;
    setAccessibleName(suitName(mSuit));
    setAccessibleDescription(state);
}

const NamedColor& SuitChip::fill() const
{
    switch (mState) {
    case State::kept: return Palette::surface;
    case State::ruledOut: return Palette::dangerSoft;
    case State::neutral: break;
    }
    return Palette::track;
}

// No value means no outline, and paintEvent() then skips the stroke.
std::optional<NamedColor> SuitChip::outline() const
{
    switch (mState) {
    case State::kept: return Palette::border;
    case State::ruledOut: return Palette::danger;
    case State::neutral: break;
    }
    return std::nullopt;
}

const NamedColor& SuitChip::ink() const
{
    switch (mState) {
    case State::kept: return PlayingCard::suitInk(mSuit, mDeck);
    case State::ruledOut: return Palette::danger;
    case State::neutral: break;
    }
    return Palette::textSecondary;
}

QSize SuitChip::sizeHint() const
{
    const double ws = mEnv.ws();
    return {groupEditorLength(28, ws), groupEditorLength(24, ws)};
}

void SuitChip::mousePressEvent(QMouseEvent* event)
{
    // A left click with the Meta modifier counts as a right click: on macOS Qt reports the Control
    // key as Meta, and Control-click is the secondary click there.
    const bool right = event->button() == Qt::RightButton ||
                       (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier));
    if (right) {
        if (mOnRight)
            mOnRight();
    } else if (event->button() == Qt::LeftButton) {
        // The action runs on the press, and the base class is not told. Otherwise its own press
        // and release handling would emit clicked() and run the same action a second time.
        if (mOnLeft)
            mOnLeft();
    } else {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    event->accept();
}

void SuitChip::mouseReleaseEvent(QMouseEvent* event)
{
    // The press acted already.
    event->accept();
}

void SuitChip::paintEvent(QPaintEvent*)
{
    const Appearance appearance = mEnv.appearance();
    const double ws = mEnv.ws();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const double radius = 4 * ws;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill().resolve(appearance));
    painter.drawRoundedRect(box, radius, radius);
    if (const std::optional<NamedColor> line = outline()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(line->resolve(appearance), 1));
        // Moved in by half a pixel, so that the stroke, one pixel wide, lies wholly inside the
        // widget and is not cut at the edges.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    QFont font = TypeStyle::body.font(ws);
    font.setStrikeOut(false);
    painter.setFont(font);
    const QColor ink = this->ink().resolve(appearance);
    painter.setPen(ink);
    const QString glyph = toQString(symbol(mSuit));
    painter.drawText(box, Qt::AlignCenter, glyph);
    if (mState == State::ruledOut) {
        // Drawn by hand: a struck font would strike in the text's colour and thickness.
        const QFontMetricsF metrics(font);
        const double half = metrics.horizontalAdvance(glyph) / 2 + 1.5 * ws;
        const QPointF centre = box.center();
        painter.setPen(QPen(ink, 1.2));
        painter.drawLine(QPointF(centre.x() - half, centre.y()), QPointF(centre.x() + half, centre.y()));
    }
}

GroupFrequencyEditor::GroupFrequencyEditor(MatrixModel& model, GroupSource group, const Theme& theme, QWidget* parent)
    : QWidget(parent), mModel(model), mGroup(std::move(group)), mEnv(this, theme)
{
    // The id is taken once and copied into the slider's and the presets' actions, so they write to
    // the group this editor was made for.
    const Uuid id = mGroup().id;
    const QString key = u"freq-"_s + toQString(id.uuidString());
    // The slider works in 0 to 100 and the model in 0 to 1, so the binding converts both ways.
    // Every value from the slider carries the same key, by which the model can join them into one
    // undo step until the key is cleared.
    mSlider = new MacSlider(
        Binding<double>{[this] { return frequency() * 100; },
                        [this, id, key](const double& value) { mModel.setGroupFrequency(value / 100, id, key); }},
        MacSlider::Options{{0, 100},
                           u"Frequency"_s,
                           false,
                           std::nullopt,
                           std::nullopt,
                           MacControlSize::small,
                           std::nullopt,
                           true,
                           std::nullopt,
                           u"The frequency this group plays its hands at"_s},
        // The end of a drag ends its undo step.
        [this](bool editing) {
            if (!editing)
                mModel.setLastCoalesceKey(std::nullopt);
        },
        theme);
    mSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mSlider->installEventFilter(this);

    // The field is bound to this member, so it has to hold the current value first. From then on,
    // code that resets the field writes the member and then calls refresh() on the field.
    mFreqText = fieldText(frequency());
    mField = new MacTextField(
        Binding<QString>::of(mFreqText),
        MacTextField::Spec{.label = u"Frequency, in percent"_s,
                           .kind = MacTextField::Kind::amount,
                           .size = MacControlSize::small,
                           .help = u"Type a frequency 0\u2013100 \u2014 Return commits, Esc reverts"_s},
        theme);
    // The filter goes on the inner line edit, since that is the widget that receives the keys and
    // the focus events.
    mField->editor()->installEventFilter(this);
    auto* percent = new QWidget;
    auto* percentRow = new QHBoxLayout(percent);
    percentRow->setContentsMargins(0, 0, 0, 0);
    auto* sign = new WorkspaceText(TypeStyle::control, Palette::textSecondary, WorkspaceText::Flow::line, theme);
    sign->setText(u"%"_s);
    percentRow->addWidget(mField);
    percentRow->addWidget(sign);

    std::vector<QWidget*> buttons;
    for (const int preset : presetPercents) {
        // Dividing by 100.0 keeps this in floating point; an integer division would turn every
        // preset below 100 into 0.
        const QString title = NumberFormat::share(preset / 100.0).toQString();
        auto* button = new PushButton(
            PushButton::Spec{title, MacControlSize::small, false, true, false, std::nullopt,
                             u"Set frequency to "_s + title, std::nullopt},
            [this, id, preset] { mModel.setGroupFrequency(preset / 100.0, id); }, theme);
        mPresets.push_back(button);
        buttons.push_back(button);
    }
    // All presets in one row, or two rows of three when that is too wide. The second form indexes
    // six buttons, so the preset list must not get shorter; a seventh would be missing from the
    // two rows and stay hidden there.
    mPresetRows = new FirstFitRows(
        {{{buttons}, 5, 5}, {{{buttons[0], buttons[1], buttons[2]}, {buttons[3], buttons[4], buttons[5]}}, 5, 5}},
        theme);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(mSlider, 1);
    top->addWidget(percent);
    column->addLayout(top);
    column->addWidget(mPresetRows);
    // Has to come after the layouts are built, because it reaches into them by position.
    applyScale();
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &GroupFrequencyEditor::applyScale);
}

int GroupFrequencyEditor::fieldWidth(double ws)
{
    // Our field's padding grows with the scale faster than a platform field's frame, so it
    // keeps at least the room "100" takes inside it.
    const QFontMetricsF metrics(MacTextField::font(MacTextField::Kind::amount, ws));
    const double inside =
        metrics.horizontalAdvance(u"100"_s) + controlMetrics(MacControlSize::small, ws).padding + lineEditTextMargins;
    return int(std::ceil(std::max(GroupLine::frequencyFieldWidth(TypeStyle::control.font(ws)), inside)));
}

// The percent sign stands beside the field as a text of its own, so "50%" is cut to "50" here.
QString GroupFrequencyEditor::fieldText(double frequency)
{
    QString text = NumberFormat::share(frequency).toQString();
    if (text.endsWith(u'%'))
        text.chop(1);
    return text;
}

double GroupFrequencyEditor::frequency() const
{
    return mGroup().frequency;
}

void GroupFrequencyEditor::refresh()
{
    mSlider->refresh();
    // While the user is typing, the field is left alone, or a change from elsewhere would wipe out
    // the unfinished entry. The slider is brought up to date in either case.
    if (!mField->hasFieldFocus()) {
        mFreqText = fieldText(frequency());
        mField->refresh();
    }
}

// A text that does not parse changes nothing in the model. In both cases revert() then shows what
// the model holds, so it must run after the text has been read; an entry of 75 is written as 0.75.
void GroupFrequencyEditor::commit()
{
    if (const std::optional<double> percent = GroupLine::parsePercent(mFreqText))
        mModel.setGroupFrequency(*percent / 100, mGroup().id);
    revert();
}

void GroupFrequencyEditor::revert()
{
    mFreqText = fieldText(frequency());
    mField->refresh();
    // Giving up the focus comes last. It sends a focus-out event through eventFilter(), which
    // resets the text once more to the same value.
    mField->editor()->clearFocus();
}

bool GroupFrequencyEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Letting go of a key ends the slider's step as the end of a drag does; a held key's
    // repeats stay one step.
    if (watched == mSlider && event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        mModel.setLastCoalesceKey(std::nullopt);
    if (watched == mField->editor()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commit();
                // Returning true ends the key here, so neither the line edit nor a parent widget
                // acts on Return, or on Escape below.
                return true;
            }
            if (key == Qt::Key_Escape) {
                revert();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // What was typed but not committed is dropped.
            mFreqText = fieldText(frequency());
            mField->refresh();
        }
    }
    // Focus-out and all other events go on to the widget, as the line edit needs them for its own
    // state.
    return QWidget::eventFilter(watched, event);
}

void GroupFrequencyEditor::applyScale()
{
    const double ws = mEnv.ws();
    // The casts rely on the constructor's structure: a vertical column whose first item is the row
    // with the slider and the field. Putting anything before that row would make the next cast
    // wrong.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setSpacing(groupEditorLength(8, ws));
    static_cast<QHBoxLayout*>(column->itemAt(0)->layout())->setSpacing(groupEditorLength(12, ws));
    mField->setFixedWidth(fieldWidth(ws));
    // The field's parent is the small widget that holds it and the percent sign, so this sets the
    // gap between those two.
    mField->parentWidget()->layout()->setSpacing(groupEditorLength(3, ws));
}

GroupSuitRuleEditor::GroupSuitRuleEditor(MatrixModel& model, GroupSource group, DeckSource deck, const Theme& theme,
                                         QWidget* parent)
    : QWidget(parent), mModel(model), mGroup(std::move(group)), mDeck(std::move(deck)), mEnv(this, theme)
{
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    for (const Suit suit : allSuits) {
        auto* chip = new SuitChip(suit, theme, chips);
        chip->setActions([this, suit] { keep(suit); }, [this, suit] { ruleOut(suit); });
        // The suit's raw value is the index, so the values have to be distinct and lie within the
        // array.
        mChips[std::size_t(rawValue(suit))] = chip;
        chipRow->addWidget(chip);
    }
    mScope = new SegmentedControl(
        std::vector<SegmentedControl::Segment<SuitRuleScope>>{{SuitRuleScope::contains, u"With"_s, std::nullopt},
                                                              {SuitRuleScope::highCard, u"High card"_s, std::nullopt},
                                                              {SuitRuleScope::excludes, u"Without"_s, std::nullopt}},
        Binding<SuitRuleScope>{[this] { return mGroup().suitRule.scope; },
                               [this](const SuitRuleScope& scope) {
                                   // Works on a copy in which only the scope changes; the kept and
                                   // excluded suits carry over. Choosing the scope already set
                                   // returns early and so leaves no undo step.
                                   SuitRule rule = mGroup().suitRule;
                                   if (rule.scope == scope)
                                       return;
                                   rule.scope = scope;
                                   mModel.setSuitRule(rule, mGroup().id);
                               }},
        SegmentedControl::Options{u"Suit rule"_s, MacControlSize::small, 0, true, std::nullopt,
                                  u"With: combos holding the lit suits \u00B7 High card: the high card wears one "
                                  u"\u00B7 Without: combos holding none"_s},
        theme);
    // The same two widgets stand in both arrangements: side by side with a gap of 14, or one above
    // the other with a gap of 10.
    mRows = new FirstFitRows({{{{chips, mScope}}, 14, 0}, {{{chips}, {mScope}}, 0, 10}}, theme);
    mSummary = new WrappedLine(theme, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(mRows);
    column->addWidget(mSummary);
    const auto applyScale = [this, chipRow, column] {
        chipRow->setSpacing(groupEditorLength(4, mEnv.ws()));
        column->setSpacing(groupEditorLength(8, mEnv.ws()));
    };
    applyScale();
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, applyScale);
    // Comes last, as it fills in the chips, the scope control and the summary, which all have to
    // exist by then.
    refresh();
}

QString GroupSuitRuleEditor::summary() const
{
    // The cast holds because the constructor puts a WrappedLine into mSummary, a type known only
    // in this source.
    return static_cast<WrappedLine*>(mSummary)->text();
}

void GroupSuitRuleEditor::refresh()
{
    const RangeGroup& group = mGroup();
    // Without a deck source the chips use the two-colour deck.
    const CardColorMode deck = mDeck ? mDeck() : CardColorMode::twoColor;
    for (SuitChip* chip : mChips)
        chip->setLook(SuitChip::stateOf(group.suitRule, chip->suit()), deck);
    mScope->refresh();
    // The summary depends on the group's cells as well as the rule, so it can change when only the
    // hands do.
    static_cast<WrappedLine*>(mSummary)->setText(group.suitRule.summaryLine(group.cells));
}

// A locked group ignores the click. Otherwise the suit is toggled in a copy of the rule, and the
// model receives the whole rule as one change.
void GroupSuitRuleEditor::keep(Suit suit)
{
    const RangeGroup& group = mGroup();
    if (group.isLocked)
        return;
    SuitRule rule = group.suitRule;
    rule.toggle(suit);
    mModel.setSuitRule(rule, group.id);
}

void GroupSuitRuleEditor::ruleOut(Suit suit)
{
    const RangeGroup& group = mGroup();
    const SuitRule rule = SuitChip::ruledOut(group.suitRule, suit);
    // Without rules out by a plain click; a right click there leaves no empty undo step.
    if (group.isLocked || rule == group.suitRule)
        return;
    mModel.setSuitRule(rule, group.id);
}

} // namespace corvane
