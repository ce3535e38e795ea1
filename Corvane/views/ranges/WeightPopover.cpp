/*
 * Edits the frequency of a fixed set of hands through presets, a slider and a text field. mWeight,
 * in percent, is the shared value and mFieldText is its text; the controls read both through
 * callbacks, so a change shows once refresh() is called. Presets and slider write to the model at
 * once through apply(), while typed text waits for commit(). Those writes share one coalescing
 * key, which is cleared when a slider drag ends or the popover hides.
 */
#include "Corvane/views/ranges/WeightPopover.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/ranges/GroupLine.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The step name and the key go with each write made by apply(). remove() uses a name of its own
// and passes no key.
const QString frequencyStep = u"Frequency"_s;
const QString coalesceKey = u"weightPopover"_s;

constexpr double popoverWidth = 316;
constexpr double spacing = 12;
constexpr double presetSpacing = 5;
constexpr double sliderTrack = 150;
constexpr double fieldWidth = 46;
constexpr double signGap = 3;
constexpr double titleGap = 8;

PushButton::Spec buttonSpec(QString title, MacControlSize size, std::optional<QString> help)
{
    return {.title = std::move(title),
            .size = size,
            .isDefault = false,
            .isEnabled = true,
            .isOn = false,
            .whyDisabled = std::nullopt,
            .help = std::move(help),
            .shortcut = std::nullopt};
}

} // namespace

// The hands and their combinations on one baseline: "AKs  12 combos".
class WeightPopover::TitleLine final : public QWidget {
public:
    TitleLine(const Theme& theme, QWidget* parent) : QWidget(parent), mEnv(this, theme)
    {
        // The size hint is computed from ws(), so the parent layout has to ask for it again when
        // the scale changes.
        connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { updateGeometry(); });
    }

    void setTexts(QString hands, QString combos)
    {
        // composedChanged also leads here when neither text differs, and then no new layout or
        // repaint is needed.
        if (hands == mHands && combos == mCombos)
            return;
        mHands = std::move(hands);
        mCombos = std::move(combos);
        setAccessibleName(mHands + u", "_s + mCombos);
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const double ws = mEnv.ws();
        const double height = std::max(TypeStyle::bodyStrong.lineHeightAt(ws), TypeStyle::row.lineHeightAt(ws));
        // Must match paintEvent(), which starts the second text at the first one's advance plus
        // the same gap.
        const double textWidth = QFontMetricsF(handsFont()).horizontalAdvance(mHands) + titleGap * ws +
                                 QFontMetricsF(combosFont()).horizontalAdvance(mCombos);
        return {int(std::ceil(textWidth)), int(std::ceil(height))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double ws = mEnv.ws();
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFontMetricsF handsMetrics(handsFont());
        // Both texts sit on the first line's baseline.
        const double baseline = WorkspaceText::baseline(handsMetrics, 0, TypeStyle::bodyStrong.lineHeightAt(ws));
        painter.setFont(handsFont());
        painter.setPen(Palette::textPrimary.resolve(mEnv.appearance()));
        painter.drawText(QPointF(0, baseline), mHands);
        painter.setFont(combosFont());
        painter.setPen(Palette::textSecondary.resolve(mEnv.appearance()));
        painter.drawText(QPointF(handsMetrics.horizontalAdvance(mHands) + titleGap * ws, baseline), mCombos);
    }

private:
    QFont handsFont() const { return TypeStyle::bodyStrong.font(mEnv.ws()); }
    QFont combosFont() const { return TypeStyle::row.font(mEnv.ws(), std::nullopt, true); }

    ControlEnvironment mEnv;
    QString mHands;
    QString mCombos;
};

WeightPopover::WeightPopover(MatrixModel& model, std::vector<Cell> cells, SpotSession& session,
                             std::function<void()> close, const Theme& theme, QWidget* parent)
    : QWidget(parent), mModel(&model), mCells(std::move(cells)), mSession(session), mClose(std::move(close)),
      mEnv(this, theme)
{
    setAccessibleName(u"Frequency"_s);
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    mTitle = new TitleLine(theme, this);
    column->addWidget(mTitle, 0, Qt::AlignLeft);

    auto* presetRow = new QHBoxLayout;
    presetRow->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // A local copy is captured by value, so each button keeps its own percentage after the
        // loop has moved on.
        const int percent = presets[i];
        const QString title = QString::number(percent) + u'%';
        mPresets[i] = new PushButton(
            buttonSpec(title, MacControlSize::small, u"Set frequency to "_s + title),
            [this, percent] { choosePreset(percent); }, theme, this);
        mPresets[i]->setAccessibleName(title);
        presetRow->addWidget(mPresets[i], 0, Qt::AlignVCenter);
    }
    presetRow->addStretch();
    column->addLayout(presetRow);

    auto* sliderRow = new QHBoxLayout;
    sliderRow->setContentsMargins(0, 0, 0, 0);
    // The slider holds no value of its own here: it reads mWeight and reports through slide().
    // Code that sets mWeight from elsewhere must call refresh() for the knob to follow.
    mSlider = new MacSlider(
        {[this] { return mWeight; }, [this](const double& value) { slide(value); }},
        {.bounds = {0, 100},
         .name = u"Frequency"_s,
         .showsName = false,
         .valueText = std::nullopt,
         .widestValue = std::nullopt,
         .size = MacControlSize::regular,
         .trackWidth = sliderTrack,
         .isEnabled = true,
         .whyDisabled = std::nullopt,
         .help = u"Drag to set the frequency; the field and presets stay in sync"_s},
        [this](bool editing) {
            // A drag ends its step: the next change opens a new one.
            if (!editing && mModel)
                mModel->setLastCoalesceKey(std::nullopt);
        },
        theme, this);
    sliderRow->addWidget(mSlider, 0, Qt::AlignVCenter);
    sliderRow->addStretch();
    // The field reads mFieldText and reports edits to typed(), which changes neither mWeight nor
    // the model.
    mField = new MacTextField({[this] { return mFieldText; }, [this](const QString& text) { typed(text); }},
                              {.label = u"Frequency, in percent"_s,
                               .kind = MacTextField::Kind::amount,
                               .help = u"Type a frequency 0–100; Return or leaving the field applies it"_s},
                              theme, this);
    // Return and focus changes arrive at the inner line edit, not at this widget, so they have to
    // be caught by a filter.
    mField->editor()->installEventFilter(this);
    auto* sign = new WorkspaceText(TypeStyle::control, Palette::textSecondary, WorkspaceText::Flow::line, theme, this);
    sign->setText(u"%"_s);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->addWidget(mField, 0, Qt::AlignVCenter);
    fieldRow->addWidget(sign, 0, Qt::AlignVCenter);
    sliderRow->addLayout(fieldRow);
    column->addLayout(sliderRow);

    mRemove = new PushButton(
        buttonSpec(u"Remove "_s + (mCells.size() == 1 ? u"Hand"_s : u"Hands"_s), MacControlSize::regular,
                   mCells.size() < 2 ? u"Set this hand's frequency to 0"_s
                                     : u"Set every selected hand's frequency to 0"_s),
        [this] { remove(); }, theme, this);
    mRemove->setAccessibleName(mRemove->spec().title);
    column->addWidget(mRemove, 0, Qt::AlignLeft);

    // The count in the title depends on the model's frequencies, so the title is rebuilt whenever
    // the model reports a change, including those made from here.
    const auto retitle = [this] { mTitle->setTexts(handsText(), combosText()); };
    connect(&model, &MatrixModel::composedChanged, this, retitle);
    retitle();
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { applyScale(); });
    // applyScale() finds the rows by position, so it may run only after all of them have been
    // added.
    applyScale();

    // Opening shows the hands' mean weight and changes nothing.
    mWeight = model.averageWeight(mCells) * 100;
    // averageWeight() is scaled from a fraction to percent, 0.5 becoming 50. The value goes
    // straight to the controls without apply(), which is why opening writes nothing.
    loadField();
    mSlider->refresh();
}

WeightPopover::~WeightPopover() = default;

QString WeightPopover::fieldText(double percent)
{
    // share() is given a fraction, so 40 goes in as 0.4. A trailing percent sign is cut off
    // because the popover shows the sign as a separate text next to the field.
    QString text = NumberFormat::share(percent / 100).toQString();
    if (text.endsWith(u'%'))
        text.chop(1);
    return text;
}

QString WeightPopover::handsText() const
{
    if (mCells.size() == 1)
        return ClassMeta::label(mCells.front().row, mCells.front().col);
    return pluralized(u"hand", std::int64_t(mCells.size()));
}

QString WeightPopover::combosText() const
{
    double combos = 0;
    // Without a model the sum stays 0. Otherwise it adds up the cells' frequencies with the
    // session's blocked cards passed in, so the count can be fractional.
    if (mModel) {
        const CardMask blocked = mSession.blockedCards();
        for (const Cell& cell : mCells)
            combos += mModel->frequency(cell.row, cell.col, blocked);
    }
    return countNoun(u"combo", combos);
}

void WeightPopover::loadField()
{
    const QString text = fieldText(mWeight);
    // An unchanged text skips the refresh, which leaves the editor undisturbed.
    if (text == mFieldText)
        return;
    // The text must be stored first, since refresh() makes the field read it back through its
    // callback.
    mFieldText = text;
    mField->refresh();
}

void WeightPopover::apply(double percent)
{
    // Because every call passes the same key, a run of changes such as the many values of one drag
    // can join into a single step.
    if (mModel)
        mModel->applyFrequency(mCells, percent, frequencyStep, coalesceKey);
}

void WeightPopover::choosePreset(int percent)
{
    // The value is set before the two refreshes, since both controls derive what they show from
    // it.
    mWeight = percent;
    loadField();
    mSlider->refresh();
    apply(percent);
}

void WeightPopover::slide(double value)
{
    // The slider is not refreshed because it is the source of this value.
    mWeight = value;
    // A typed text waits for its own commit.
    if (!(mField->hasFieldFocus() && mFieldEdited))
        loadField();
    apply(value);
}

void WeightPopover::typed(const QString& text)
{
    mFieldText = text;
    // The mark is set just for text that arrives while the field has focus. It makes slide() leave
    // the text alone and makes a later loss of focus commit it.
    if (mField->hasFieldFocus())
        mFieldEdited = true;
}

void WeightPopover::commit()
{
    // If the text parses, the value is adopted and loadField() rewrites the text in its standard
    // form before the model is changed.
    if (const std::optional<double> percent = GroupLine::parsePercent(mFieldText)) {
        mWeight = *percent;
        loadField();
        mSlider->refresh();
        apply(*percent);
    } else {
        // Not a number: the text goes back to the value's.
        const QString text = fieldText(mWeight);
        // Unlike loadField(), this refreshes without comparing, so the editor is reset in any
        // case. mWeight and the model stay as they were.
        mFieldText = text;
        mField->refresh();
    }
    // Cleared on both paths, so that after Return the coming loss of focus does not commit the
    // same text a second time.
    mFieldEdited = false;
}

void WeightPopover::remove()
{
    if (mModel) {
        // Passes no coalescing key, and the step carries its own name instead of the one used for
        // frequency changes.
        mModel->applyFrequency(mCells, 0, u"Remove Hands"_s);
        if (mCells.size() > 1)
            mModel->clearSelection();
    }
    // Closing comes last, after the model and the cells have been used.
    if (mClose)
        mClose();
}

bool WeightPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mField->editor()) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isReturnKey(*key)) {
                commit();
                // Return is consumed here, so the line edit does not handle it as well.
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            // Editing starts from the current value, and the mark is cleared so that entering and
            // leaving without typing commits nothing. The event still goes on to the editor.
            loadField();
            mFieldEdited = false;
            break;
        case QEvent::FocusOut:
            // Typed text is applied when the field is left. Without typing, the text is just
            // brought back in line with mWeight, which the slider may have moved meanwhile.
            if (mFieldEdited)
                commit();
            else
                loadField();
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WeightPopover::hideEvent(QHideEvent* event)
{
    // Ends the current step, so changes made after the popover is shown again do not join those
    // made before.
    if (mModel)
        mModel->setLastCoalesceKey(std::nullopt);
    QWidget::hideEvent(event);
}

void WeightPopover::applyScale()
{
    const double ws = mEnv.ws();
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Sizes are multiplied by ws and rounded to whole pixels: at 1.25 the side margins are 20 and
    // the upper and lower ones 17.5, rounded to 18.
    column->setContentsMargins(qRound(16 * ws), qRound(14 * ws), qRound(16 * ws), qRound(14 * ws));
    column->setSpacing(qRound(spacing * ws));
    // Position 1 in the column is the preset row and position 2 the slider row. Adding or moving a
    // row in the constructor means changing these indexes, as the casts do not check what they
    // find.
    static_cast<QHBoxLayout*>(column->itemAt(1)->layout())->setSpacing(qRound(presetSpacing * ws));
    auto* sliderRow = static_cast<QHBoxLayout*>(column->itemAt(2)->layout());
    sliderRow->setSpacing(qRound(spacing * ws));
    // The slider row holds the slider, a stretch and then the field with its sign, so the inner
    // row is at position 2.
    static_cast<QHBoxLayout*>(sliderRow->itemAt(2)->layout())->setSpacing(qRound(signGap * ws));
    mField->setFixedWidth(qRound(fieldWidth * ws));
    // At least the width the popover is drawn at; wider where the preset titles need it.
    setMinimumWidth(qRound(popoverWidth * ws));
}

} // namespace corvane
