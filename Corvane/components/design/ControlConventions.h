#pragma once

#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/Theme.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QFontMetricsF;
class QHelpEvent;
class QKeyEvent;
class QPainter;
class QWidget;

namespace corvane {

class WorkspaceContext;

// The pieces the design system's controls share: push button, segmented control, pop-up
// button, text field, toggle and slider.

// The control sizes. A size picks the control's own metrics, never its font.
enum class MacControlSize : std::uint8_t { mini, small, regular };

// The metrics a bordered control takes at a size: the stand-ins for the platform's own.
// Like the control text, they keep their nominal values at workspace scales up to 1 and grow
// with the text above it, so a scaled label always fits its bezel.
struct ControlMetrics {
    double height = 0;
    double padding = 0; // between the bezel's side and its text
    double radius = 0;

    bool operator==(const ControlMetrics&) const = default;
};

ControlMetrics controlMetrics(MacControlSize size, double ws = 1);

// A length in points at a workspace scale, in whole pixels.
int scaledPixels(double points, double ws);

// Return and the keypad's Enter both confirm, whatever modifiers are held.
bool isReturnKey(const QKeyEvent& event);

// The baseline of one line of text in the metrics' font centred in a line box, as WrappedText
// places its lines.
double centredBaseline(const QRectF& line, const QFontMetricsF& metrics);

// Plain text broken into lines at word boundaries to fit a width, each line a fixed height.
// Control labels and notes lay out their wrapping texts with it.
class WrappedText {
public:
    // Line breaks in the text start new lines.
    WrappedText(QString text, QFont font, double lineHeight);

    const QString& text() const { return mText; }
    const QFont& font() const { return mFont; }
    double lineHeight() const { return mLineHeight; }

    // The width of the text on one line.
    double naturalWidth() const;
    // The lines the text takes at a width: at least one.
    int lineCount(double width) const;
    double height(double width) const { return lineCount(width) * mLineHeight; }
    // Draws the lines from topLeft down, each baseline centred in its line.
    void paint(QPainter& painter, const QPointF& topLeft, double width, const QColor& color) const;

private:
    QString mText;
    QFont mFont;
    double mLineHeight;
};

// What a widget's text measures, kept for as long as the text, its font and its line height
// stay the same: layouts ask a widget's size many times over while nothing in it changed, and
// each answer would otherwise shape the text afresh. Only plain numbers are kept, never a
// laid-out text, so nothing here holds on to a font Qt lets go of after a change of scale;
// a new text, font or line height forgets everything. A widget keeps one per text it measures.
class TextMeasures {
public:
    // The text's advance on one line in the font.
    double advance(const QString& text, const QFont& font) const;
    double naturalWidth(const WrappedText& text) const;
    int lineCount(const WrappedText& text, double width) const;
    double height(const WrappedText& text, double width) const { return lineCount(text, width) * text.lineHeight(); }

private:
    // Widths a layout tries in one pass: its own, the hint's and the minimum's.
    static constexpr std::size_t keptWidths = 4;

    void follow(const QString& text, const QFont& font, double lineHeight) const;

    mutable QString mText;
    mutable QFont mFont;
    mutable double mLineHeight = -1;
    mutable std::optional<double> mAdvance;
    mutable std::optional<double> mNaturalWidth;
    // Width and line count, the latest first.
    mutable std::array<std::pair<double, int>, keptWidths> mLines{};
    mutable std::size_t mLinesKept = 0;
};

// A two-way link to a value the caller owns: the control reads through get when it draws
// and writes only through set. After changing the value itself, the caller calls the
// control's refresh().
template<typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    // A binding to a variable that outlives the control.
    static Binding of(T& variable)
    {
        return {[&variable] { return variable; }, [&variable](const T& value) { variable = value; }};
    }
};

// The tooltip rule: whyDisabled while the control is switched off, by itself or by its
// surroundings, and has a reason; otherwise help. Nothing when the chosen text is absent.
// Presence is all that counts: an empty text is chosen too.
std::optional<QString> controlToolTip(bool isEnabled, bool enabledHere, const std::optional<QString>& whyDisabled,
                                      const std::optional<QString>& help);

// Tooltip markup that shows text verbatim: outside text never turns into rich text. Each line
// stays one line unless it has more than this many characters.
inline constexpr int toolTipLineCharacters = 60;
QString plainToolTip(const QString& text);

// Gives the widget the tooltip of plainToolTip(text), and assistive technology the text itself
// as the widget's description, which it would otherwise read from the tooltip's markup; a
// description the widget set for itself stays.
void setPlainToolTip(QWidget& widget, const QString& text);
// Answers a tooltip event of a control whose tooltip depends on the point: shows the text there
// as plain text, or hides the tooltip when the point has none. A non-empty area (in the
// control's coordinates) hides it again once the pointer leaves that area.
void showToolTipAt(QWidget& control, const QHelpEvent& event, const std::optional<QString>& text,
                   const QRect& area = {});

// The ink colour of an appearance as a fixed colour, for text whose colour must not follow a
// later appearance change (menu items, segment titles).
QColor resolvedInk(Appearance appearance);

// Paints a control's bezel: a rounded rectangle with a 1-pixel outline inside it.
void paintBezel(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& outline);

// What a control reads from its surroundings, and the switch-off, tooltip and focus-ring
// conventions it applies with that. Each control owns one. It follows the nearest
// WorkspaceContext (scale 1 without one), repaints the control when the appearance changes,
// and reapplies the tooltip rule when the surroundings switch the control off or on.
class ControlEnvironment : public QObject {
    Q_OBJECT

public:
    ControlEnvironment(QWidget* control, const Theme& theme);
    ~ControlEnvironment() override;

    const Theme& theme() const { return mTheme; }
    Appearance appearance() const { return mTheme.appearance(); }
    // The workspace scale.
    double ws() const;
    // The enabled state the surroundings give, before the control's own switch.
    bool enabledHere() const;

    // The control's own switch and its tooltip texts: usable only while both the
    // surroundings and isEnabled allow it.
    void setSwitch(bool isEnabled, std::optional<QString> whyDisabled, std::optional<QString> help);
    // The text the tooltip rule chooses now.
    std::optional<QString> toolTipText() const;

    // Whether the control holds focus that came from the keyboard (Tab, Backtab, a shortcut):
    // clicks give focus without a ring, as the platform does.
    bool hasKeyboardFocus() const { return mKeyboardFocus; }

    // Shows a ring around the control less insets, or none. The ring is drawn beside the
    // control in its parent; without a parent there is nowhere to draw it.
    void setRing(const std::optional<FocusRing>& ring, const QMarginsF& insets = {});

signals:
    // The workspace scale changed; the control's geometry was already invalidated.
    void scaleChanged();
    // Focus, the enabled state or the appearance changed: a control that shows a ring
    // chooses it again.
    void stateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followContext();
    void applyToolTip();
    void placeRing();

    QWidget* mControl;
    const Theme& mTheme;
    QPointer<WorkspaceContext> mContext;
    QMetaObject::Connection mScaleConnection;
    bool mIsEnabled = true;
    std::optional<QString> mWhyDisabled;
    std::optional<QString> mHelp;
    bool mKeyboardFocus = false;
    std::optional<FocusRing> mRing;
    QMarginsF mRingInsets;
    QPointer<FocusRingOverlay> mRingOverlay;
};

} // namespace corvane
