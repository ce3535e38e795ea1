/*
 * Builds the tools under the grid and keeps them in step with state held elsewhere: the range in
 * the model, the typed text in RangeField and the slider's value behind a binding. Buttons and
 * commits change the model, whose signals call refresh, which reads the current state back into
 * the controls. Typed text goes into RangeField first and reaches the model on Return or Set.
 * Focus events, caught by a filter on the inner editor, decide whether that text counts as
 * unapplied and when it is dropped. RangeSizeLine measures with the fonts and gaps it paints with,
 * so its hints match its drawing.
 */
#include "Corvane/views/ranges/RangeToolsCard.h"

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TopPercentSliderControl.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeField.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The size line's count: 15 points, semibold, fixed-width digits.
constexpr TypeStyle sizeCount{.size = 15, .lineHeight = 20, .weight = QFont::DemiBold, .monospacedDigit = true};
// Gaps between the size line's texts with and without the share, before scaling. The width
// functions and paintEvent must use the same ones.
constexpr double wideGap = 10;
constexpr double narrowGap = 4;

// Lengths at scale 1. The layout ones are multiplied and rounded in applyScale: a padding of 10 at
// scale 1.25 is 12.5 and becomes 13.
constexpr double padding = 10;
constexpr double toolsRowSpacing = 8;
constexpr double buttonSpacing = 6;
constexpr double sizeRowSpacing = 10;
constexpr double sizeRowLift = 2;
constexpr double dividerHeight = 16;
constexpr double cornerRadius = 8;

PushButton::Spec smallButton(QString title, QString help)
{
    return {.title = std::move(title),
            .size = MacControlSize::small,
            .isDefault = false,
            .isEnabled = true,
            .isOn = false,
            .whyDisabled = std::nullopt,
            .help = std::move(help),
            .shortcut = std::nullopt};
}

// The dot belongs to the wide form, where the share follows it; the narrow form uses the bare
// noun.
QString nounWithDot(const RangeSizeText& size)
{
    return size.noun + u" ·"_s;
}

} // namespace

RangeSizeLine::RangeSizeLine(const Theme& theme, QWidget* parent) : QWidget(parent), mEnv(this, theme)
{
    // The layout may squeeze the line below its hint, down to the narrow form, but its height
    // stays at the hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { updateGeometry(); });
}

void RangeSizeLine::setSize(RangeSizeText size)
{
    // refresh hands over a size on every model change, so an equal one stops here and costs no new
    // layout.
    if (size == mSize)
        return;
    mSize = std::move(size);
    // Includes the share even when the line is too narrow to draw it.
    setAccessibleName(mSize.countText + u' ' + mSize.noun + u" · "_s + mSize.shareText);
    updateGeometry();
    update();
}

// Adds the three texts, the dot included, and the two gaps between them. A change to what
// paintEvent draws in the wide form has to be made here too, or the share is cut off or hidden too
// early.
double RangeSizeLine::wideWidth() const
{
    const double ws = mEnv.ws();
    const QFontMetricsF count(sizeCount.font(ws));
    const QFontMetricsF noun(TypeStyle::caption.font(ws));
    const QFontMetricsF share(TypeStyle::caption.font(ws, std::nullopt, true));
    return count.horizontalAdvance(mSize.countText) + noun.horizontalAdvance(nounWithDot(mSize)) +
           share.horizontalAdvance(mSize.shareText) + 2 * wideGap * ws;
}

double RangeSizeLine::narrowWidth() const
{
    const double ws = mEnv.ws();
    return QFontMetricsF(sizeCount.font(ws)).horizontalAdvance(mSize.countText) +
           QFontMetricsF(TypeStyle::caption.font(ws)).horizontalAdvance(mSize.noun) + narrowGap * ws;
}

bool RangeSizeLine::showsShare() const
{
    // Rounded up as in sizeHint, so a line given exactly its hint shows the share: a wide form of
    // 210.3 needs 211 pixels.
    return width() >= std::ceil(wideWidth());
}

QSize RangeSizeLine::sizeHint() const
{
    return {int(std::ceil(wideWidth())), int(std::ceil(sizeCount.lineHeightAt(mEnv.ws())))};
}

QSize RangeSizeLine::minimumSizeHint() const
{
    return {int(std::ceil(narrowWidth())), int(std::ceil(sizeCount.lineHeightAt(mEnv.ws())))};
}

void RangeSizeLine::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont countFont = sizeCount.font(ws);
    const QFont nounFont = TypeStyle::caption.font(ws);
    const QFontMetricsF count(countFont);
    const QFontMetricsF noun(nounFont);
    // Centred on one line: each text on the baseline that centres its own line box.
    const double countBaseline =
        WorkspaceText::baseline(count, (height() - sizeCount.lineHeightAt(ws)) / 2, sizeCount.lineHeightAt(ws));
    const double nounBaseline = WorkspaceText::baseline(noun, (height() - TypeStyle::caption.lineHeightAt(ws)) / 2,
                                                        TypeStyle::caption.lineHeightAt(ws));
    const bool wide = showsShare();
    painter.setFont(countFont);
    painter.setPen(Palette::textPrimary.resolve(appearance));
    painter.drawText(QPointF(0, countBaseline), mSize.countText);
    // With a count 30 wide at scale 1, the noun starts at 40 when the share shows and at 34 when
    // it does not.
    double x = count.horizontalAdvance(mSize.countText) + (wide ? wideGap : narrowGap) * ws;
    painter.setFont(nounFont);
    painter.setPen(Palette::textSecondary.resolve(appearance));
    const QString nounText = wide ? nounWithDot(mSize) : mSize.noun;
    painter.drawText(QPointF(x, nounBaseline), nounText);
    if (!wide)
        return;
    x += noun.horizontalAdvance(nounText) + wideGap * ws;
    painter.setFont(TypeStyle::caption.font(ws, std::nullopt, true));
    painter.drawText(QPointF(x, nounBaseline), mSize.shareText);
}

const QString RangeToolsCard::rangePrompt = u"range string — e.g. QQ+,AKs,ATs+"_s;
const QString RangeToolsCard::lockedReason =
    u"Read-only while the range has groups. Change it on the grid and in Range Adjustments."_s;

// The controls are made first; watchModel, applyScale and refresh come last because they reach
// into the finished controls and rows. The help texts given to the quick selects here hold until
// that refresh.
RangeToolsCard::RangeToolsCard(MatrixModel& model, Inputs inputs, const Theme& theme, QWidget* parent)
    : QWidget(parent), mModel(&model), mInputs(std::move(inputs)), mEnv(this, theme)
{
    setAccessibleName(u"Range tools"_s);
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignTop);

    auto* selections = new QHBoxLayout;
    selections->setContentsMargins(0, 0, 0, 0);
    for (const QuickSelect kind : allQuickSelects) {
        auto* button = new PushButton(
            smallButton(title(kind), help(kind, false)),
            [this, kind] {
                // Reads mModel at the click, so setModel redirects the buttons without rebuilding
                // them. The pointer is null once the model has been destroyed, and the click then
                // does nothing.
                if (mModel)
                    mModel->paintCells(cells(kind));
            },
            theme, this);
        button->setAccessibleName(title(kind));
        // The enum value is the index, here and in refresh, so the values must stay below the
        // array's size and be distinct.
        mQuickSelects[std::size_t(kind)] = button;
        selections->addWidget(button, 0, Qt::AlignVCenter);
    }
    mClear = new PushButton(
        smallButton(u"Clear"_s, u"Empty the range"_s),
        [this] {
            if (!mModel)
                return;
            // Works on a copy of the slider state, since clearRange changes both the range and
            // that state. The copy has to be stored again before refreshSlider, which reads from
            // the binding.
            TopPercentSliderState state = mInputs.topSlider.get();
            state.clearRange(*mModel);
            mInputs.topSlider.set(state);
            refreshSlider();
        },
        theme, this);
    mClear->setAccessibleName(u"Clear"_s);
    selections->addWidget(mClear, 0, Qt::AlignVCenter);
    mDivider = new QWidget(this);
    // Only holds the rule's place in the layout; paintEvent draws the line at its geometry.
    mDivider->setAttribute(Qt::WA_TransparentForMouseEvents);
    selections->addWidget(mDivider, 0, Qt::AlignVCenter);
    mInvert = new PushButton(
        smallButton(u"Invert"_s, u"Complement the range (selected ↔ unselected)"_s),
        [this] {
            if (mModel)
                mModel->invertRange();
        },
        theme, this);
    mInvert->setAccessibleName(u"Invert"_s);
    selections->addWidget(mInvert, 0, Qt::AlignVCenter);
    selections->addStretch();
    column->addLayout(selections);

    mStringRow = new QWidget(this);
    auto* stringRow = new QHBoxLayout(mStringRow);
    stringRow->setContentsMargins(0, 0, 0, 0);
    // Keeps no text of its own to apply: it shows what RangeField holds and hands edits to typed.
    // The reason for being disabled is given now, while refresh decides when it applies.
    mField = new MacTextField({[this] { return mInputs.field.text(); }, [this](const QString& text) { typed(text); }},
                              {.label = u"Range"_s,
                               .prompt = rangePrompt,
                               .kind = MacTextField::Kind::rangeText,
                               .size = MacControlSize::small,
                               .whyDisabled = lockedReason,
                               .help = u"Type or paste a range, then press Return or Set"_s},
                              theme, mStringRow);
    stringRow->addWidget(mField, 1, Qt::AlignVCenter);
    mSet = new PushButton(
        smallButton(u"Set"_s, u"Apply the typed range string"_s), [this] { setRange(); }, theme, mStringRow);
    mSet->setAccessibleName(u"Set"_s);
    // A click on Set leaves the focus in the field: leaving it would show the range again and
    // drop the text about to be set.
    mSet->setFocusPolicy(Qt::TabFocus);
    stringRow->addWidget(mSet, 0, Qt::AlignVCenter);
    column->addWidget(mStringRow);
    // The editor needs the filter for Return, focus and its own context menu; the row needs it for
    // a context menu opened beside the editor.
    mField->editor()->installEventFilter(this);
    mStringRow->installEventFilter(this);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setContentsMargins(0, 0, 0, 0);
    mSizeLine = new RangeSizeLine(theme, this);
    sizeRow->addWidget(mSizeLine, 1, Qt::AlignVCenter);
    mSlider = TopPercentSliderControl::make(
        {[this] { return mInputs.topSlider.get().percent; }, [this](const double& percent) { slide(percent); }},
        mInputs.topSlider.get().slider([this](bool editing) {
            // One drag is one "Top %" step; the next drag opens another.
            if (!editing && mModel)
                TopPercentSliderState::editingEnded(*mModel);
        }),
        theme, this);
    sizeRow->addWidget(mSlider, 0, Qt::AlignVCenter);
    column->addLayout(sizeRow);

    // New text needs only the field redrawn, while a change of lock also affects the Set button
    // and so takes the full refresh.
    connect(&mInputs.field, &RangeField::textChanged, this, [this] { mField->refresh(); });
    connect(&mInputs.field, &RangeField::isLockedChanged, this, [this] { refresh(); });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { applyScale(); });
    watchModel();
    applyScale();
    refresh();
}

RangeToolsCard::~RangeToolsCard() = default;

void RangeToolsCard::setModel(MatrixModel& model)
{
    if (&model == mModel)
        return;
    mModel = &model;
    // Must follow the assignment, as it connects to whatever mModel points at; the refresh after
    // it then shows the new seat's range.
    watchModel();
    refresh();
}

void RangeToolsCard::watchModel()
{
    // Drops the previous model's connections, so a seat no longer being edited cannot trigger
    // refreshes and a second call does not connect twice.
    for (const QMetaObject::Connection& connection : mModelConnections)
        disconnect(connection);
    mModelConnections.clear();
    if (!mModel)
        return;
    mModelConnections << connect(mModel, &MatrixModel::weightedChanged, this, [this] { refresh(); })
                      << connect(mModel, &MatrixModel::composedChanged, this, [this] { refresh(); });
}

// Safe to repeat, as it copies state into the controls and leaves the range alone. Without a model
// the quick selects and the size keep their last look, but the field and the slider are still
// updated.
void RangeToolsCard::refresh()
{
    if (mModel) {
        for (const QuickSelect kind : allQuickSelects) {
            PushButton* button = mQuickSelects[std::size_t(kind)];
            PushButton::Spec spec = button->spec();
            // The help depends on whether the model already holds the kind's cells in full, so it
            // is worked out again after each change.
            spec.help = help(kind, mModel->allFull(cells(kind)));
            button->setSpec(std::move(spec));
        }
        mSizeLine->setSize(RangeSizeText(mModel->totalWeight()));
    }
    const bool locked = mInputs.field.isLocked();
    MacTextField::Spec spec = mField->spec();
    // A locked field stays visible but disabled, with lockedReason as its explanation, and Set is
    // hidden.
    spec.isEnabled = !locked;
    mField->setSpec(std::move(spec));
    mSet->setVisible(!locked);
    mField->refresh();
    refreshSlider();
}

void RangeToolsCard::refreshSlider()
{
    TopPercentSliderState state = mInputs.topSlider.get();
    // A value the program set has been shown now; the next move is the user's.
    if (state.programmatic) {
        state.programmatic = false;
        mInputs.topSlider.set(state);
    }
    // The options are rebuilt from the state just read, so the callback that ends an undo step has
    // to be passed again, the same as in the constructor.
    mSlider->setOptions(TopPercentSliderControl::options(state.slider([this](bool editing) {
        if (!editing && mModel)
            TopPercentSliderState::editingEnded(*mModel);
    })));
    mSlider->refresh();
}

// Stores the new percentage and reports it only when the move is the user's. A drag to 20 with the
// flag clear stores 20 and calls onTopPercent(20); with the flag set, 20 is stored and the flag
// cleared, but nothing is reported.
void RangeToolsCard::slide(double percent)
{
    TopPercentSliderState state = mInputs.topSlider.get();
    const bool programmatic = state.programmatic;
    state.percent = percent;
    state.programmatic = false;
    // Stored before the callback, so code that reads the binding there finds the new percentage.
    // refreshSlider then reads it afresh and keeps whatever the callback stored.
    mInputs.topSlider.set(state);
    if (!programmatic && mInputs.onTopPercent)
        mInputs.onTopPercent(percent);
    refreshSlider();
}

void RangeToolsCard::typed(const QString& text)
{
    RangeField& field = mInputs.field;
    // Text that arrives without the focus does not count as unapplied. The flag is set before the
    // text so that whatever reacts to the new text finds it up to date.
    field.setHasUnappliedText(field.isFocused());
    field.setText(text);
}

// Shared by Return and the Set button, so both apply the text in the same way.
void RangeToolsCard::setRange()
{
    if (mModel)
        mInputs.field.commit(*mModel);
}

void RangeToolsCard::focusChanged(bool focused)
{
    // A repeated focus event must not clear the unapplied flag or call onBlur again.
    if (focused == mFocused)
        return;
    mFocused = focused;
    RangeField& field = mInputs.field;
    // Both flags are updated before onBlur, so the workspace finds a field without focus or
    // pending text when it shows the range again.
    field.setIsFocused(focused);
    field.setHasUnappliedText(false);
    // Text typed and neither set nor returned goes: the field shows the range again.
    if (!focused && mInputs.onBlur)
        mInputs.onBlur();
}

bool RangeToolsCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mField->editor()) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isReturnKey(*key)) {
                setRange();
                // Consumed, so Return does not also reach the editor.
                return true;
            }
            break;
        }
        // Focus changes are only observed; the event goes on to the editor, which still needs it.
        case QEvent::FocusIn: focusChanged(true); break;
        case QEvent::FocusOut: focusChanged(false); break;
        // Returning true keeps the editor's own context menu from opening as well.
        case QEvent::ContextMenu: openCopyMenu(static_cast<QContextMenuEvent*>(event)->globalPos()); return true;
        default: break;
        }
    } else if (watched == mStringRow && event->type() == QEvent::ContextMenu) {
        openCopyMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RangeToolsCard::openCopyMenu(const QPoint& globalPos)
{
    // At most one copy menu is open. A closed menu deletes itself, and the QPointer then becomes
    // null, so no stale pointer is closed here.
    if (mCopyMenu)
        mCopyMenu->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const QString& title, RangeStringCodec::Style style) {
        connect(menu->addAction(title), &QAction::triggered, this, [this, style] {
            if (mInputs.onCopy)
                mInputs.onCopy(style);
        });
    };
    add(u"Copy Range as Text"_s, RangeStringCodec::Style::upi);
    add(u"Copy as Plain Text"_s, RangeStringCodec::Style::plain);
    mCopyMenu = menu;
    // Returns at once, unlike exec; the chosen style is reported later through the action's
    // connection.
    menu->popup(globalPos);
}

QSize RangeToolsCard::sizeHint() const
{
    return layout()->sizeHint();
}

void RangeToolsCard::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius * ws, cornerRadius * ws);
    painter.fillPath(card, Palette::surface.resolve(appearance));
    // The rule between Clear and Invert.
    const QRect rule = mDivider->geometry();
    painter.fillRect(QRectF(rule.center().x(), rule.top(), 1, rule.height()), Palette::divider.resolve(appearance));
}

void RangeToolsCard::applyScale()
{
    const double ws = mEnv.ws();
    auto* column = static_cast<QVBoxLayout*>(layout());
    const int inset = int(std::lround(padding * ws));
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(int(std::lround(toolsRowSpacing * ws)));
    // Rows are found by position: 0 is the button row, 1 the string row's widget and 2 the size
    // row. Adding or moving a row in the constructor means changing these indices, or the casts
    // hit the wrong item.
    static_cast<QHBoxLayout*>(column->itemAt(0)->layout())->setSpacing(int(std::lround(buttonSpacing * ws)));
    mStringRow->layout()->setSpacing(int(std::lround(buttonSpacing * ws)));
    auto* sizeRow = static_cast<QHBoxLayout*>(column->itemAt(2)->layout());
    sizeRow->setSpacing(int(std::lround(sizeRowSpacing * ws)));
    sizeRow->setContentsMargins(0, int(std::lround(sizeRowLift * ws)), 0, 0);
    // The rule stays one pixel wide at any scale; only its height grows.
    mDivider->setFixedSize(1, int(std::lround(dividerHeight * ws)));
    update();
}

} // namespace corvane
