/*
 * Shows a wrapped caption paragraph with an optional symbol before it and an optional close button
 * after it. The widths of symbol, button and gaps follow scale(); they are taken off the widget's
 * width and the text wraps in what remains. Symbol and text are measured again at each paint,
 * while the close button is a child widget that place() has to move whenever the size or scale
 * changes.
 */
#include "Corvane/components/design/Note.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// The note's close button: a plain cross that a click or Space presses.
class DismissButton : public QAbstractButton {
public:
    DismissButton(const Note& note, const ControlEnvironment& env, QWidget* parent)
        : QAbstractButton(parent), mNote(note), mEnv(env)
    {
        // Tab can reach the button, but a click does not take the keyboard focus from where it is.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const double size = TypeStyle::caption.pixelSize(mNote.scale());
        const QRectF cross(QPointF((width() - size) / 2, (height() - size) / 2), QSizeF(size, size));
        painter.setOpacity(isDown() ? 0.6 : 1.0);
        paintSymbol(painter, Symbol::xmark, cross, Palette::textTertiary.resolve(mEnv.appearance()));
    }

private:
    const Note& mNote;
    const ControlEnvironment& mEnv;
};

} // namespace

Note::Note(Spec spec, std::optional<double> fixedScale, std::function<void()> onDismiss, QString dismissHelp,
           const Theme& theme, QWidget* parent)
    : QWidget(parent), mSpec(std::move(spec)), mFixedScale(fixedScale), mOnDismiss(std::move(onDismiss)),
      mEnv(this, theme)
{
    // A closable note takes spare width, which lets its button sit at the far edge of the row.
    QSizePolicy policy(mOnDismiss ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(mSpec.text);
    if (mOnDismiss) {
        mDismiss = new DismissButton(*this, mEnv, this);
        setPlainToolTip(*mDismiss, dismissHelp);
        mDismiss->setAccessibleName(dismissHelp);
        connect(mDismiss, &QAbstractButton::clicked, this, [this] { mOnDismiss(); });
    }
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &Note::place);
    place();
}

double Note::scale() const
{
    return mFixedScale.value_or(mEnv.ws());
}

QFont Note::textFont() const
{
    return TypeStyle::caption.font(scale());
}

WrappedText Note::text() const
{
    const TypeStyle& style = TypeStyle::caption;
    return {mSpec.text, textFont(), style.lineHeight * style.effectiveScale(scale())};
}

double Note::symbolSize() const
{
    return TypeStyle::caption.pixelSize(scale());
}

double Note::leading() const
{
    // Zero without a symbol, so the text starts at the left edge. At scale 1 a 12-wide symbol puts
    // the text at 12 + 8 = 20.
    return mSpec.showsInfo ? symbolSize() + spacing() : 0;
}

double Note::dismissSize() const
{
    // The cross's square, at least a line high so it is easy to hit.
    return std::max(symbolSize(), TypeStyle::caption.lineHeight * TypeStyle::caption.effectiveScale(scale()));
}

double Note::trailing() const
{
    return mOnDismiss ? spacing() + dismissSize() : 0;
}

std::optional<QRectF> Note::infoRect() const
{
    if (!mSpec.showsInfo)
        return std::nullopt;
    // Level with the first line of text.
    const double line = TypeStyle::caption.lineHeight * TypeStyle::caption.effectiveScale(scale());
    // A 12-high symbol beside a 16-high line starts at 2.
    return QRectF(0, (line - symbolSize()) / 2, symbolSize(), symbolSize());
}

QRectF Note::textRect() const
{
    const double width = std::max(0.0, this->width() - leading() - trailing());
    return {leading(), 0, width, mMeasures.height(text(), width)};
}

QSize Note::sizeHint() const
{
    // Rounded up first, so that the cast to int does not make the text narrower than its natural
    // width and wrap it.
    const double width = std::ceil(leading() + mMeasures.naturalWidth(text()) + trailing());
    return {int(width), heightForWidth(int(width))};
}

QSize Note::minimumSizeHint() const
{
    // The width can shrink to the symbol, the button and their gaps, but the height stays that of
    // the preferred width; heightForWidth() reports the taller note that a narrow width needs.
    return {int(std::ceil(leading() + trailing())), heightForWidth(sizeHint().width())};
}

int Note::heightForWidth(int width) const
{
    // This must stay the same subtraction as in textRect(), or the layout would reserve height for
    // other line breaks than those painted.
    const double textWidth = std::max(0.0, width - leading() - trailing());
    return int(std::ceil(mMeasures.height(text(), textWidth)));
}

void Note::place()
{
    if (mDismiss) {
        const double size = dismissSize();
        mDismiss->setGeometry(QRectF(width() - size, 0, size, size).toAlignedRect());
    }
    // A scale change alters the size hints and the drawn text even when the widget keeps its size,
    // so both a new layout and a repaint are requested.
    updateGeometry();
    update();
}

void Note::resizeEvent(QResizeEvent*)
{
    place();
}

void Note::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    if (const std::optional<QRectF> info = infoRect())
        paintSymbol(painter, Symbol::infoCircle, *info, Palette::textTertiary.resolve(appearance));
    const QRectF rect = textRect();
    text().paint(painter, rect.topLeft(), rect.width(), Palette::textSecondary.resolve(appearance));
}

} // namespace corvane
