/*
 * Ties a bound string to a Qt editor child and draws the box, the error line and the ring around
 * it. makeEditor() creates either a QLineEdit or a growing plain text editor, so one of mLine and
 * mPlain is set and the other null, and editor() hides which. Typing flows from the editor to the
 * binding; refresh() carries text the other way, with mSyncing marking the field's own writes so
 * they do not echo. boxHeight() and errorHeight() are the height rules that sizing, editor
 * placement, ring and painting build on.
 */
#include "Corvane/components/design/MacTextField.h"

#include "Corvane/app/NameCheck.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

constexpr double fieldRadius = 6; // the rings' corner radius, so they stay concentric

// The editor of a field that wraps: it grows with its lines instead of scrolling, Tab leaves
// it, and Return is left to the window's default button, as in a single-line field.
class GrowingTextEdit : public QPlainTextEdit {
public:
    explicit GrowingTextEdit(QWidget* parent) : QPlainTextEdit(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setTabChangesFocus(true);
        // A document margin would make the lines narrower than the width boxHeight() counts them
        // with, and the field could come out too low.
        document()->setDocumentMargin(0);
        viewport()->setAutoFillBackground(false);
    }

protected:
    // Qt asks the focused widget first whether it claims a key before shortcuts see it. Returning
    // true without accepting keeps the base class from claiming Return.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && isReturnKey(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        return QPlainTextEdit::event(event);
    }
    // An ignored key press goes on to the parent, where a dialog can act on it. Only the key is
    // held back: pasted text can still bring line breaks.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (isReturnKey(*event)) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

} // namespace

MacTextField::MacTextField(Binding<QString> text, Spec spec, const Theme& theme, QWidget* parent)
    : QWidget(parent), mText(std::move(text)), mSpec(std::move(spec)), mEnv(this, theme)
{
    // A state change leaves sizes alone, so colours and ring are enough; a scale change alters
    // fonts and heights and needs the whole of apply().
    connect(&mEnv, &ControlEnvironment::stateChanged, this, [this] {
        applyColors();
        updateRing();
    });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { apply(); });
    makeEditor();
    apply();
}

QWidget* MacTextField::editor() const
{
    if (mPlain)
        return mPlain;
    return mLine;
}

bool MacTextField::hasFieldFocus() const
{
    return editor()->hasFocus();
}

// Replaces the editor according to mSpec.wraps and fills it from the binding, so the text outlives
// the exchange. Deleting the old editor also ends its connections. Fonts, colours and position are
// not set here, so apply() has to follow.
void MacTextField::makeEditor()
{
    delete mLine;
    delete mPlain;
    mLine = nullptr;
    mPlain = nullptr;
    if (mSpec.wraps) {
        mPlain = new GrowingTextEdit(this);
        // The geometry is updated for the field's own writes too, since any change of text may
        // change the number of lines.
        connect(mPlain, &QPlainTextEdit::textChanged, this, [this] {
            if (!mSyncing)
                mText.set(mPlain->toPlainText());
            updateGeometry();
        });
    } else {
        mLine = new QLineEdit(this);
        mLine->setFrame(false);
        // QLineEdit emits textEdited for the user's edits and not for setText(), so this needs no
        // check of mSyncing.
        connect(mLine, &QLineEdit::textEdited, this, [this](const QString& text) { mText.set(text); });
        // Text set from outside while the field is not being edited, as assistive technology
        // sets it, counts as typed; the field's own updates do not.
        connect(mLine, &QLineEdit::textChanged, this, [this](const QString& text) {
            // textChanged fires while typing as well, when textEdited already writes the text; the
            // focus check avoids a second write.
            if (!mSyncing && !mLine->hasFocus())
                mText.set(text);
        });
    }
    QWidget* field = editor();
    // Focus events go to the child and not to this widget, so the filter is how the ring learns of
    // them.
    field->installEventFilter(this);
    field->setAutoFillBackground(false);
    setFocusProxy(field);
    setEditorText(mText.get());
    // A child created after its parent became visible stays hidden until it is shown, as when
    // setSpec() exchanges the editor.
    field->show();
}

void MacTextField::setSpec(Spec spec)
{
    if (spec == mSpec)
        return;
    // Compared before mSpec is overwritten. The editor is exchanged only when wrapping changes,
    // because a new one starts without the old cursor, selection and undo history.
    const bool remake = spec.wraps != mSpec.wraps;
    mSpec = std::move(spec);
    if (remake)
        makeEditor();
    apply();
}

void MacTextField::apply()
{
    const QFont editorFont = font(mSpec.kind, ws());
    const QString prompt = mSpec.prompt.value_or(QString());
    if (mLine) {
        mLine->setFont(editorFont);
        mLine->setPlaceholderText(prompt);
        mLine->setAlignment(textAlignment(mSpec) | Qt::AlignVCenter);
    } else {
        mPlain->setFont(editorFont);
        mPlain->document()->setDefaultFont(editorFont);
        mPlain->setPlaceholderText(prompt);
        QTextOption option = mPlain->document()->defaultTextOption();
        option.setAlignment(textAlignment(mSpec));
        // Breaks inside a word that is wider than the field, which could not be reached otherwise
        // without a horizontal scroll bar.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        mPlain->document()->setDefaultTextOption(option);
    }
    setAccessibleName(mSpec.label);
    editor()->setAccessibleName(mSpec.label);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height depends on the width only if the text or the error may wrap.
    policy.setHeightForWidth(mSpec.wraps || mSpec.wrapsError);
    setSizePolicy(policy);
    mEnv.setSwitch(mSpec.isEnabled, mSpec.whyDisabled, mSpec.help);
    applyColors();
    updateGeometry();
    // Called directly because a new spec or scale can move the editor inside the box without
    // resizing the widget, and then no resizeEvent() comes.
    placeEditor();
    updateRing();
    update();
}

void MacTextField::applyColors()
{
    const Appearance appearance = mEnv.appearance();
    QPalette palette = editor()->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        // Lets the box that paintEvent() draws show through the editor.
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Text,
                         (off ? Palette::textTertiary : Palette::textPrimary).resolve(appearance));
        palette.setColor(group, QPalette::PlaceholderText, Palette::textTertiary.resolve(appearance));
        palette.setColor(group, QPalette::Highlight, Palette::accent.resolve(appearance));
        palette.setColor(group, QPalette::HighlightedText, Palette::onAccent.resolve(appearance));
    }
    editor()->setPalette(palette);
    if (mPlain)
        mPlain->viewport()->setPalette(palette);
}

// Equal text is left alone, since setting it again would move the cursor and drop the selection
// and undo history.
void MacTextField::refresh()
{
    const QString text = mText.get();
    if (text != editorText())
        setEditorText(text);
}

QString MacTextField::editorText() const
{
    return mLine ? mLine->text() : mPlain->toPlainText();
}

// The editors emit their change signals during the call, so the flag has to be set around the
// write and cleared straight after, or later typing would be taken for the field's own update.
void MacTextField::setEditorText(const QString& text)
{
    mSyncing = true;
    if (mLine) {
        mLine->setText(text);
        // A field the user is not editing shows the start of its text.
        if (!mLine->hasFocus())
            mLine->setCursorPosition(0);
    } else
        mPlain->setPlainText(text);
    mSyncing = false;
    updateGeometry();
}

QString MacTextField::nameProblem(QStringView name)
{
    return NameCheck::problem(name);
}

QString MacTextField::numberText(double value)
{
    return NumberFormat::plainNumber(value).toQString();
}

double MacTextField::errorReserve(const Spec& spec, double scale)
{
    return hasError(spec) ? scale * (TypeStyle::caption.lineHeight + 2) : 0;
}

const FocusRing& MacTextField::errorRing()
{
    static const FocusRing ring{Palette::danger, 1, fieldRadius};
    return ring;
}

// An error that asks for a ring wins over focus and shows on a disabled field too; the focus ring
// needs focus and both enabled conditions.
std::optional<FocusRing> MacTextField::ring(const Spec& spec, bool hasFocus, bool enabledHere)
{
    if (spec.ringsError && hasError(spec))
        return errorRing();
    if (hasFocus && enabledHere && spec.isEnabled)
        return FocusRing::standard();
    return std::nullopt;
}

QFont MacTextField::font(Kind kind, double ws)
{
    switch (kind) {
    case Kind::rangeText: return TypeStyle::mono.font(ws);
    case Kind::amount: return TypeStyle::control.font(ws, std::nullopt, true);
    case Kind::text: break;
    }
    return TypeStyle::control.font(ws);
}

Qt::Alignment MacTextField::textAlignment(const Spec& spec)
{
    // An explicit alignment wins; without one, amounts go to the trailing edge and the other kinds
    // to the leading edge.
    const Alignment alignment =
        spec.alignment.value_or(spec.kind == Kind::amount ? Alignment::trailing : Alignment::leading);
    switch (alignment) {
    case Alignment::center: return Qt::AlignHCenter;
    case Alignment::trailing: return Qt::AlignTrailing;
    case Alignment::leading: break;
    }
    return Qt::AlignLeading;
}

// A single-line editor gets the box's full height and centres its text itself. A wrapping one
// starts at its top, so it is inset by half of what a single line leaves free: 4 above and below
// for a 24 pixel control with 16 pixel lines.
QRectF MacTextField::editorRect(const QRectF& box) const
{
    const ControlMetrics metrics = controlMetrics(mSpec.size, ws());
    const double side = metrics.padding / 2;
    if (!mSpec.wraps)
        return box.adjusted(side, 0, -side, 0);
    const double lineHeight = QFontMetricsF(font(mSpec.kind, ws())).lineSpacing();
    const double top = std::max(0.0, (metrics.height - lineHeight) / 2);
    return box.adjusted(side, top, -side, -top);
}

// Each line after the first adds one line height, so the insets of editorRect() stay the same:
// three 16 pixel lines in a 24 pixel control give 24 + 32 = 56, and less 4 above and below that
// leaves 48 for the editor.
double MacTextField::boxHeight(double width) const
{
    const double single = controlMetrics(mSpec.size, ws()).height;
    if (!mSpec.wraps)
        return single;
    const QFont editorFont = font(mSpec.kind, ws());
    const double lineHeight = QFontMetricsF(editorFont).lineSpacing();
    const double textWidth = editorRect(QRectF(0, 0, width, single)).width();
    const int lines = WrappedText(editorText(), editorFont, lineHeight).lineCount(textWidth);
    return single + (lines - 1) * lineHeight;
}

QRectF MacTextField::boxRect() const
{
    return {0, 0, double(width()), boxHeight(width())};
}

double MacTextField::errorHeight(double width) const
{
    const double reserve = errorReserve(mSpec, ws());
    if (!mSpec.wrapsError || !hasError(mSpec))
        return reserve;
    const TypeStyle& style = TypeStyle::caption;
    const double lineHeight = style.lineHeight * style.effectiveScale(ws());
    const int lines = WrappedText(*mSpec.error, style.font(ws()), lineHeight).lineCount(width);
    // The reserve already holds the first line, so only the further ones are added.
    return reserve + (lines - 1) * lineHeight;
}

std::optional<QRectF> MacTextField::errorRect() const
{
    if (!hasError(mSpec))
        return std::nullopt;
    const TypeStyle& style = TypeStyle::caption;
    const double lineHeight = style.lineHeight * style.effectiveScale(ws());
    // The error is placed upwards from the bottom of its space, which leaves the rest of the
    // reserve as the gap below the box.
    const double bottom = boxHeight(this->width()) + errorHeight(this->width());
    if (mSpec.wrapsError) {
        const double height = WrappedText(*mSpec.error, style.font(ws()), lineHeight).height(this->width());
        return QRectF(0, bottom - height, this->width(), height);
    }
    // An error that does not wrap keeps its natural width, which may exceed the field's.
    const double width = QFontMetricsF(style.font(ws())).horizontalAdvance(*mSpec.error);
    return QRectF(0, bottom - lineHeight, std::ceil(width), lineHeight);
}

QSize MacTextField::sizeHint() const
{
    const double width = 160 * TypeStyle::control.effectiveScale(ws());
    return {int(width), heightForWidth(int(width))};
}

QSize MacTextField::minimumSizeHint() const
{
    const ControlMetrics metrics = controlMetrics(mSpec.size, ws());
    const int width = int(std::ceil(2 * metrics.padding + metrics.height));
    // Measured at the current width when that is greater, so that wrapped text does not demand the
    // height it would need at the narrowest width.
    return {width, heightForWidth(std::max(width, this->width()))};
}

int MacTextField::heightForWidth(int width) const
{
    return int(std::ceil(boxHeight(width) + errorHeight(width)));
}

void MacTextField::placeEditor()
{
    // Rounds outwards to whole pixels, so the editor is not smaller than the computed rectangle.
    editor()->setGeometry(editorRect(boxRect()).toAlignedRect());
}

void MacTextField::resizeEvent(QResizeEvent*)
{
    placeEditor();
    updateRing();
}

void MacTextField::updateRing()
{
    const std::optional<FocusRing> chosen = ring(mSpec, hasFieldFocus(), mEnv.enabledHere());
    // Leaves the error line outside the ring: a 42 pixel widget with a 24 pixel box gets a bottom
    // margin of 18. The limit at 0 covers a widget lower than its box.
    mEnv.setRing(chosen, QMarginsF(0, 0, 0, std::max(0.0, height() - boxRect().bottom())));
}

// Qt moves the focus before it sends these events, so hasFieldFocus() already gives the new state.
// The event is only observed and still reaches the editor.
bool MacTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateRing();
    return QWidget::eventFilter(watched, event);
}

void MacTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Appearance appearance = mEnv.appearance();
    // The saved state confines the fading to the box, so the error of a disabled field stays at
    // full strength.
    painter.save();
    if (!isEnabled())
        painter.setOpacity(0.5);
    paintBezel(painter, boxRect(), fieldRadius, Palette::surface.resolve(appearance),
               Palette::border.resolve(appearance));
    painter.restore();
    if (const std::optional<QRectF> line = errorRect()) {
        const QColor danger = Palette::danger.resolve(appearance);
        if (mSpec.wrapsError) {
            const TypeStyle& style = TypeStyle::caption;
            // Uses the same font and line height as errorRect(), so the lines fill the height
            // measured there.
            WrappedText(*mSpec.error, style.font(ws()), style.lineHeight * style.effectiveScale(ws()))
                .paint(painter, line->topLeft(), line->width(), danger);
        } else {
            painter.setFont(TypeStyle::caption.font(ws()));
            painter.setPen(danger);
            painter.drawText(*line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                             *mSpec.error);
        }
    }
}

} // namespace corvane
