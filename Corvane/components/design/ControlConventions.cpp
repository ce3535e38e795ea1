/*
 * Supplies the measuring, painting, tooltip and environment code that the controls share.
 * WrappedText lays its text out afresh on each call, and TextMeasures sits in front of it to
 * remember the resulting numbers. ControlEnvironment watches its control through an event filter:
 * parent, show, enabled and focus events update the scale source, tooltip or keyboard-focus flag,
 * and signals then tell the control to react. It keeps a reference to the theme, which must
 * therefore outlive it.
 */
#include "Corvane/components/design/ControlConventions.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Lays the text out at a width, one fixed-height line under the other; the number of lines.
int layOut(QTextLayout& layout, double width, double lineHeight)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A width of 0 or less means no wrapping: the line gets a huge width, and only line separators
    // in the text start a new one.
    const double lineWidth = width > 0 ? width : std::numeric_limits<double>::max() / 4;
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, count * lineHeight + (lineHeight - line.height()) / 2));
        ++count;
    }
    layout.endLayout();
    return std::max(count, 1);
}

} // namespace

ControlMetrics controlMetrics(MacControlSize size, double ws)
{
    // The three lengths share one factor, so proportions hold: at 1.5 a small control is 30 high
    // with 13.5 of padding and a radius of 7.5.
    const double grow = TypeStyle::control.effectiveScale(ws);
    switch (size) {
    case MacControlSize::mini: return {16 * grow, 7 * grow, 4 * grow};
    case MacControlSize::small: return {20 * grow, 9 * grow, 5 * grow};
    case MacControlSize::regular: break;
    }
    return {24 * grow, 12 * grow, 6 * grow};
}

int scaledPixels(double points, double ws)
{
    // Rounds to the nearest pixel, halves away from zero: 9 points at 1.5 are 13.5, so 14 pixels.
    return int(std::lround(points * ws));
}

bool isReturnKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

double centredBaseline(const QRectF& line, const QFontMetricsF& metrics)
{
    // For a line from 0 to 20 and a font 15 high with an ascent of 12, the baseline is 2.5 + 12 =
    // 14.5.
    return line.top() + (line.height() - metrics.height()) / 2 + metrics.ascent();
}

WrappedText::WrappedText(QString text, QFont font, double lineHeight)
    : mText(std::move(text)), mFont(std::move(font)), mLineHeight(lineHeight)
{
    // QTextLayout breaks lines at the separator character, not at "\n". text() returns the
    // converted form.
    mText.replace(u'\n', QChar::LineSeparator);
}

double WrappedText::naturalWidth() const
{
    // Measured by the same layout that draws, so a text given its natural width never wraps.
    QTextLayout layout(mText, mFont);
    layOut(layout, 0, mLineHeight);
    double widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    return widest;
}

int WrappedText::lineCount(double width) const
{
    QTextLayout layout(mText, mFont);
    return layOut(layout, width, mLineHeight);
}

void WrappedText::paint(QPainter& painter, const QPointF& topLeft, double width, const QColor& color) const
{
    QTextLayout layout(mText, mFont);
    layOut(layout, width, mLineHeight);
    painter.save();
    painter.setPen(color);
    layout.draw(&painter, topLeft);
    painter.restore();
}

void TextMeasures::follow(const QString& text, const QFont& font, double lineHeight) const
{
    // A single changed input drops all the kept numbers. The line height starts at -1, so the
    // first real call never passes for a repeat.
    if (text == mText && lineHeight == mLineHeight && font == mFont)
        return;
    mText = text;
    mFont = font;
    mLineHeight = lineHeight;
    mAdvance.reset();
    mNaturalWidth.reset();
    // The array keeps its old pairs; the count alone says which are valid.
    mLinesKept = 0;
}

double TextMeasures::advance(const QString& text, const QFont& font) const
{
    // A plain advance has no line height and passes 0. Using the same object for a WrappedText
    // with another line height makes it start over at each switch, hence one object per text.
    follow(text, font, 0);
    if (!mAdvance)
        mAdvance = QFontMetricsF(font).horizontalAdvance(text);
    return *mAdvance;
}

double TextMeasures::naturalWidth(const WrappedText& text) const
{
    follow(text.text(), text.font(), text.lineHeight());
    if (!mNaturalWidth)
        mNaturalWidth = text.naturalWidth();
    return *mNaturalWidth;
}

int TextMeasures::lineCount(const WrappedText& text, double width) const
{
    follow(text.text(), text.font(), text.lineHeight());
    const auto kept = mLines.begin() + std::ptrdiff_t(mLinesKept);
    // Widths are compared exactly, since the aim is to catch the same width asked for again. Only
    // the first mLinesKept entries are searched.
    auto found = std::find_if(mLines.begin(), kept, [width](const auto& entry) { return entry.first == width; });
    if (found == kept) {
        // A new width takes the next free slot, or the last one when all four are in use. After
        // 100 and 200 the order is 200, 100; asking for 100 again moves it to the front.
        mLinesKept = std::min(mLinesKept + 1, keptWidths);
        found = mLines.begin() + std::ptrdiff_t(mLinesKept - 1);
        *found = {width, text.lineCount(width)};
    }
    // The latest width first, so the oldest is the one that gives way.
    std::rotate(mLines.begin(), found, found + 1);
    return mLines.front().second;
}

std::optional<QString> controlToolTip(bool isEnabled, bool enabledHere, const std::optional<QString>& whyDisabled,
                                      const std::optional<QString>& help)
{
    if ((isEnabled && enabledHere) || !whyDisabled)
        return help;
    return whyDisabled;
}

QString plainToolTip(const QString& text)
{
    // An empty text must stay empty: wrapped in markup it would no longer count as having no
    // tooltip.
    if (text.isEmpty())
        return {};
    // Qt lays a rich-text tooltip out at a quarter of its wrapping width when it fits in a
    // line or two there, which breaks even short texts; only a long line may wrap.
    const QStringList lines = text.split(u'\n');
    // One line of 61 characters switches the whole text to "pre-wrap", which still keeps its line
    // breaks.
    const bool fits = std::all_of(lines.begin(), lines.end(),
                                  [](const QString& line) { return line.size() <= toolTipLineCharacters; });
    const QString whiteSpace = fits ? u"pre"_s : u"pre-wrap"_s;
    // The style is filled in before the text is joined on, so a "%1" in the text is left as it is.
    return u"<p style=\"white-space:%1\">"_s.arg(whiteSpace) + text.toHtmlEscaped() + u"</p>"_s;
}

void setPlainToolTip(QWidget& widget, const QString& text)
{
    // This property marks a description that came from here. A marked one is replaced by the next
    // call; one the widget set itself has no mark and is kept.
    static const char* const given = "plainToolTipDescription";
    widget.setToolTip(plainToolTip(text));
    if (widget.accessibleDescription().isEmpty() || widget.property(given).toBool()) {
        widget.setAccessibleDescription(text);
        widget.setProperty(given, !text.isEmpty());
    }
}

void showToolTipAt(QWidget& control, const QHelpEvent& event, const std::optional<QString>& text, const QRect& area)
{
    if (text)
        QToolTip::showText(event.globalPos(), plainToolTip(*text), &control, area);
    else
        QToolTip::hideText();
}

QColor resolvedInk(Appearance appearance)
{
    return Palette::textPrimary.resolve(appearance).toRgb();
}

void paintBezel(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    // A 1-pixel pen straddles its path, so the path moves in by half a pixel and the radius
    // shrinks with it: a radius of 6 gives a path of 5.5 whose outer edge curves at 6.
    const QRectF line = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const double r = std::max(0.0, radius - 0.5);
    painter.drawRoundedRect(line, r, r);
    painter.restore();
}

ControlEnvironment::ControlEnvironment(QWidget* control, const Theme& theme) : mControl(control), mTheme(theme)
{
    control->installEventFilter(this);
    connect(&theme, &Theme::appearanceChanged, this, [this] {
        mControl->update();
        emit stateChanged();
    });
    followContext();
}

ControlEnvironment::~ControlEnvironment()
{
    // The ring lives in the control's parent, so it has to be removed explicitly. If the parent
    // has already deleted it, the pointer is null and this does nothing.
    delete mRingOverlay.data();
}

double ControlEnvironment::ws() const
{
    return WorkspaceContext::scaleOf(mControl);
}

bool ControlEnvironment::enabledHere() const
{
    // Asks the parent because the control's own isEnabled() also reflects its own switch. A
    // control without a parent counts as enabled.
    const QWidget* parent = mControl->parentWidget();
    return !parent || parent->isEnabled();
}

void ControlEnvironment::setSwitch(bool isEnabled, std::optional<QString> whyDisabled, std::optional<QString> help)
{
    // Stored before setEnabled(), which can send EnabledChange straight away and make the filter
    // read these values. The tooltip is applied again afterwards for calls that change only the
    // texts.
    mIsEnabled = isEnabled;
    mWhyDisabled = std::move(whyDisabled);
    mHelp = std::move(help);
    mControl->setEnabled(isEnabled);
    applyToolTip();
}

std::optional<QString> ControlEnvironment::toolTipText() const
{
    return controlToolTip(mIsEnabled, enabledHere(), mWhyDisabled, mHelp);
}

void ControlEnvironment::setRing(const std::optional<FocusRing>& ring, const QMarginsF& insets)
{
    mRing = ring;
    mRingInsets = insets;
    placeRing();
}

bool ControlEnvironment::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mControl) {
        switch (event->type()) {
        // A new parent can bring another scale, another enabled state and another place for the
        // ring, so all three are worked out again.
        case QEvent::ParentChange:
            followContext();
            applyToolTip();
            placeRing();
            emit stateChanged();
            break;
        // Moving an ancestor sends this control no ParentChange, so the context is looked up again
        // whenever the control is shown.
        case QEvent::Show: followContext(); break;
        case QEvent::EnabledChange:
            applyToolTip();
            emit stateChanged();
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Other reasons, such as a click or the window becoming active again, count as not
            // from the keyboard.
            mKeyboardFocus =
                reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
            emit stateChanged();
            break;
        }
        case QEvent::FocusOut:
            mKeyboardFocus = false;
            emit stateChanged();
            break;
        default: break;
        }
    }
    // Events are only observed; they go on to the control as usual.
    return QObject::eventFilter(watched, event);
}

void ControlEnvironment::followContext()
{
    WorkspaceContext* context = WorkspaceContext::find(mControl);
    // Nothing is repainted or signalled when the context is the same, which keeps the lookup on
    // each show cheap.
    if (context == mContext)
        return;
    // Without this the control would go on reacting to the context it has left.
    disconnect(mScaleConnection);
    mContext = context;
    if (context)
        mScaleConnection = connect(context, &WorkspaceContext::scaleChanged, this, [this] {
            mControl->updateGeometry();
            mControl->update();
            emit scaleChanged();
        });
    mControl->updateGeometry();
    mControl->update();
    emit scaleChanged();
}

void ControlEnvironment::applyToolTip()
{
    const std::optional<QString> text = toolTipText();
    // An absent text becomes an empty one, which clears the tooltip and a description that came
    // from it.
    setPlainToolTip(*mControl, text.value_or(QString()));
}

void ControlEnvironment::placeRing()
{
    QWidget* parent = mControl->parentWidget();
    // A ring under a former parent is deleted rather than moved. The pointer turns null with it,
    // so a new ring is made below if one is still wanted.
    if (mRingOverlay && (!mRing || mRingOverlay->parentWidget() != parent))
        delete mRingOverlay.data();
    if (!mRing || !parent)
        return;
    if (!mRingOverlay)
        mRingOverlay = new FocusRingOverlay(mControl, mTheme, *mRing);
    mRingOverlay->setRing(*mRing);
    mRingOverlay->setInsets(mRingInsets);
    mRingOverlay->setOn(true);
}

} // namespace corvane
