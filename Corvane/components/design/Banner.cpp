/*
 * Shows problem strips and stacks them with notes. Banner's layout works out positions from a
 * width, and painting, button placement and heightForWidth all go through it, so the measured and
 * the drawn banner agree. It rests on messageLines, which wraps the text into messageRoom and cuts
 * it at maxLines. BannerStack orders its lines and builds a StackRow for each, starting anew on
 * every setLines; a dismiss click goes from the row to mOnDismiss with the line's id. The theme is
 * held by reference and must outlive the widgets.
 */
#include "Corvane/components/design/Banner.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Measuring and painting both take their font and line height from here; if they differed, the
// text would not fit its rectangle.
const TypeStyle& textStyle()
{
    return TypeStyle::control;
}

// Serves both the warning symbol and the dismiss button's symbol, so the two match in size.
double symbolSide()
{
    return SymbolButton::side(textStyle(), 1);
}

// The message broken at word boundaries into lines of a width, as the text runs.
QStringList wrap(const QString& text, const QFont& font, double width)
{
    QString flowing = text;
    // QTextLayout breaks a line at a line separator but not at a newline. The swap is one
    // character for one, so the positions it reports index flowing directly.
    flowing.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(flowing, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of zero, which messageRoom gives when the buttons take all the space, means no
        // limit: lines then end only at separators.
        line.setLineWidth(width > 0 ? width : std::numeric_limits<double>::max() / 4);
        lines.append(flowing.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    // Callers get at least one line, so an empty message still has the height of one.
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

// The rule under a stack row, drawn over the row's last pixel line.
class Rule : public QWidget {
public:
    Rule(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
    {
        // Lets clicks on the row's last pixel line through to what lies under the rule.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::border.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
};

// One row of the stack: its banner or note over a background, with the rule along its
// bottom edge.
class StackRow : public QWidget {
public:
    // The rule is a child of the row but not in its layout, so it can overlap the body;
    // resizeEvent places it. The layout makes the row the body's parent, and so its owner.
    StackRow(QWidget* body, const QMargins& padding, std::optional<NamedColor> background, const Theme& theme,
             QWidget* parent)
        : QWidget(parent), mBackground(background), mTheme(theme), mRule(new Rule(theme, this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding);
        layout->addWidget(body);
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!mBackground)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), mBackground->resolve(mTheme.appearance()));
    }
    void resizeEvent(QResizeEvent*) override
    {
        // In a row 40 pixels high the rule sits at y 39. It is raised because the body became a
        // child later and would otherwise cover it.
        mRule->setGeometry(0, height() - 1, width(), 1);
        mRule->raise();
    }

private:
    std::optional<NamedColor> mBackground;
    const Theme& mTheme;
    Rule* mRule;
};

} // namespace

// An empty fix or onDismiss leaves that button out, and its pointer stays null; the layout methods
// test the pointers to see which buttons need room.
Banner::Banner(QString message, std::optional<Fix> fix, std::function<void()> onDismiss, const Theme& theme,
               QWidget* parent)
    : QWidget(parent), mMessage(std::move(message)), mTheme(theme)
{
    // Everything inside, the fix button included, is drawn at scale 1.
    new WorkspaceContext(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height depends on where the message wraps, so a surrounding layout has to ask
    // heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QAccessible::installFactory(accessibleThrough<Banner, QAccessibleWidget, QAccessible::AlertMessage>);
    setAccessibleName(mMessage);
    if (fix) {
        mFix = new PushButton(
            {fix->title, MacControlSize::small, false, true, false, std::nullopt, std::nullopt, std::nullopt},
            fix->action, theme, this);
    }
    if (onDismiss) {
        auto* dismiss =
            new SymbolButton({Symbol::xmark, Palette::danger, [](double) { return symbolSide(); }, {}}, theme, this);
        dismiss->setHelp(u"Dismiss (the problem is still real until a save succeeds)"_s, u"Dismiss"_s);
        // With the banner as context, the connection and the handler it holds end with the banner.
        connect(dismiss, &QAbstractButton::clicked, this, std::move(onDismiss));
        mDismiss = dismiss;
    }
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void Banner::paintTone(QPainter& painter, const QPainterPath& shape, Tone tone, const QRectF& symbol,
                       const Theme& theme)
{
    const Appearance appearance = theme.appearance();
    // Any tone other than risk gets the quiet colours and the information symbol.
    const bool risk = tone == Tone::risk;
    painter.fillPath(shape, (risk ? Palette::dangerSoft : Palette::surfaceSunken).resolve(appearance));
    paintSymbol(painter, risk ? Symbol::warningTriangleFill : Symbol::infoCircle, symbol,
                (risk ? Palette::danger : Palette::textSecondary).resolve(appearance));
}

// Takes off the same parts that sizeHint adds, so at the hinted width the room is at least the
// message's one-line width. Change the two together.
double Banner::messageRoom(double width) const
{
    // The spacer between the message and the buttons takes part in the spacing, so there is
    // always one gap after the message.
    double room = width - 2 * sidePadding - symbolSide() - spacing - spacing;
    if (mFix)
        room -= spacing + mFix->sizeHint().width();
    if (mDismiss)
        room -= spacing + mDismiss->sizeHint().width();
    return std::max(0.0, room);
}

// Up to maxLines wrapped lines are returned as they are. Beyond that, the last permitted line
// stands for everything left: with a limit of two and five wrapped lines, line one stays and lines
// two to five become one elided line.
QStringList Banner::messageLines(double bannerWidth) const
{
    const QFont font = textStyle().font();
    const double room = messageRoom(bannerWidth);
    QStringList lines = wrap(mMessage, font, room);
    if (lines.size() <= maxLines)
        return lines;
    // The second line runs on with the rest of the text and is cut at its tail.
    QString rest = lines.mid(maxLines - 1).join(QString());
    // The rest is drawn as a single line, so its hard breaks turn into spaces.
    rest.replace(QChar::LineSeparator, u' ');
    const QString cut = QFontMetricsF(font).elidedText(rest.trimmed() + QChar(0x2026), Qt::ElideRight, room);
    lines = lines.mid(0, maxLines - 1);
    lines.append(cut);
    return lines;
}

// Centres every part on one middle line. The symbol and message are placed from the left edge, the
// buttons from the right.
Banner::Layout Banner::layout(double width) const
{
    const QFont font = textStyle().font();
    const QStringList lines = messageLines(width);
    double textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, QFontMetricsF(font).horizontalAdvance(line));
    // A wrapped line can keep trailing spaces that reach past the room, so the widest line is
    // capped.
    textWidth = std::min(textWidth, messageRoom(width));
    const double textHeight = lines.size() * textStyle().lineHeight;

    // The tallest part sets the height: with text 30 high, a symbol of 16 and a button of 22,
    // content is 30 and the padding is added above and below it.
    double content = std::max(textHeight, symbolSide());
    if (mFix)
        content = std::max(content, double(mFix->sizeHint().height()));
    if (mDismiss)
        content = std::max(content, double(mDismiss->sizeHint().height()));

    Layout at;
    at.height = content + 2 * topPadding;
    const double middle = at.height / 2;
    const double side = symbolSide();
    at.icon = QRectF(sidePadding, middle - side / 2, side, side);
    at.message = QRectF(at.icon.right() + spacing, middle - textHeight / 2, textWidth, textHeight);
    // Marks the right edge still free. The dismiss button takes it first and moves it left by its
    // width and a gap; without one, the fix button sits at the edge.
    double right = width - sidePadding;
    if (mDismiss) {
        const QSizeF size(mDismiss->sizeHint());
        at.dismiss = QRectF(QPointF(right - size.width(), middle - size.height() / 2), size);
        right = at.dismiss.left() - spacing;
    }
    if (mFix) {
        const QSizeF size(mFix->sizeHint());
        at.fix = QRectF(QPointF(right - size.width(), middle - size.height() / 2), size);
    }
    return at;
}

QRectF Banner::iconRect() const
{
    return layout(width()).icon;
}

QRectF Banner::messageRect() const
{
    return layout(width()).message;
}

QSize Banner::sizeHint() const
{
    const double natural = QFontMetricsF(textStyle().font()).horizontalAdvance(mMessage);
    double width = 2 * sidePadding + symbolSide() + 2 * spacing + natural;
    if (mFix)
        width += spacing + mFix->sizeHint().width();
    if (mDismiss)
        width += spacing + mDismiss->sizeHint().width();
    // Rounded up, since losing a fraction would make the message wrap: 300.2 becomes 301.
    const int whole = int(std::ceil(width));
    return {whole, heightForWidth(whole)};
}

// Subtracting the message room from the hinted width leaves the padding, symbol, gaps and buttons:
// a hint of 400 with 250 of room gives 150.
QSize Banner::minimumSizeHint() const
{
    // The message can give way down to a word a line; the height always holds its lines.
    const int width = int(std::ceil(sizeHint().width() - messageRoom(sizeHint().width())));
    return {width, heightForWidth(width)};
}

int Banner::heightForWidth(int width) const
{
    // Rounded up so the last text line is not cut by a fraction of a pixel.
    return int(std::ceil(layout(width).height));
}

// Buttons get whole-pixel rectangles that enclose the computed ones. The repaint is needed because
// the symbol and message are painted, not child widgets, and move with the width too.
void Banner::place()
{
    const Layout at = layout(width());
    if (mFix)
        mFix->setGeometry(at.fix.toAlignedRect());
    if (mDismiss)
        mDismiss->setGeometry(at.dismiss.toAlignedRect());
    update();
}

void Banner::resizeEvent(QResizeEvent*)
{
    place();
}

void Banner::paintEvent(QPaintEvent*)
{
    const Appearance appearance = mTheme.appearance();
    const Layout at = layout(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath strip;
    strip.addRect(rect());
    paintTone(painter, strip, Tone::risk, at.icon, mTheme);
    painter.setFont(textStyle().font());
    painter.setPen(Palette::textPrimary.resolve(appearance));
    const double lineHeight = textStyle().lineHeight;
    // Uses the same width as the layout above, so the number of lines matches the height of
    // at.message.
    const QStringList lines = messageLines(width());
    for (int i = 0; i < lines.size(); ++i) {
        // Line i starts i line heights below the message's top. The extra pixel gives the widest
        // line some slack against rounding.
        const QRectF line(at.message.left(), at.message.top() + i * lineHeight, at.message.width() + 1, lineHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines[i]);
    }
}

BannerStack::BannerStack(std::vector<Line> lines, std::function<void(const Uuid&)> onDismiss, const Theme& theme,
                         QWidget* parent)
    : QWidget(parent), mLines(std::move(lines)), mOnDismiss(std::move(onDismiss)), mTheme(theme)
{
    new WorkspaceContext(this);
    // Must exist before rebuild, which adds its rows through layout().
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    rebuild();
}

void BannerStack::setLines(std::vector<Line> lines)
{
    mLines = std::move(lines);
    rebuild();
}

// Risks come before notes, and each kind keeps its given order: note A, risk B, note C, risk D
// becomes B, D, A, C.
std::vector<BannerStack::Line> BannerStack::ordered(const std::vector<Line>& lines)
{
    std::vector<Line> result;
    result.reserve(lines.size());
    for (const Line::Kind kind : {Line::Kind::risk, Line::Kind::note})
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(result),
                     [kind](const Line& line) { return line.kind == kind; });
    return result;
}

void BannerStack::rebuild()
{
    // The old rows may be running the handler that asked for this, so they go later.
    for (QWidget* row : mRows) {
        // Removed and hidden at once, so an old row takes no space and is not seen beside the new
        // ones while it waits for deletion.
        layout()->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    mRows.clear();
    for (const Line& line : ordered(mLines)) {
        // Copied because line refers into a temporary list that is gone when the loop ends, while
        // the handler lives as long as the row.
        const Uuid id = line.id;
        auto dismiss = [this, id] {
            if (mOnDismiss)
                mOnDismiss(id);
        };
        QWidget* row = nullptr;
        if (line.kind == Line::Kind::risk) {
            // A risk that is not dismissible passes an empty function, which Banner takes as no
            // dismiss button.
            auto* banner =
                new Banner(line.message, std::nullopt,
                           line.dismissible ? std::function<void()>(dismiss) : std::function<void()>(), mTheme);
            // No padding or background, because the banner fills its whole rectangle itself.
            row = new StackRow(banner, {}, std::nullopt, mTheme, this);
        } else {
            auto* note = new Note({line.message, true}, 1.0, dismiss, u"Dismiss"_s, mTheme);
            row = new StackRow(note, QMargins(12, 6, 12, 6), Palette::surface, mTheme, this);
        }
        layout()->addWidget(row);
        mRows.push_back(row);
    }
    // Tells the surrounding layout that the stack's size hint may have changed with its rows.
    updateGeometry();
}

} // namespace corvane
