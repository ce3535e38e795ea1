/*
 * Builds a per-spot settings popup as a fixed-width column: wrapped title and explanation, the
 * caller's rows, a divider, and a footer with a settings link and a reset button. The owner
 * creates the rows first and hands them to the frame. Clicks travel out through the callbacks
 * given at construction, and the widgets never read the spot themselves. After a change the owner
 * therefore pushes the new state in with setMarks(), setLive() and setCanReset().
 */
#include "Corvane/views/analysis/SpotPopupFrame.h"

#include "Corvane/components/design/Divider.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// A text that wraps at its width and takes the height its lines need; its lengths are points.
class PopupText final : public QWidget {
public:
    PopupText(QString text, const TypeStyle& style, const NamedColor& color, const Theme& theme, QWidget* parent)
        : QWidget(parent), mText(text, style.font(1), style.lineHeight), mColor(color), mTheme(theme)
    {
        setAccessibleName(text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Tells the surrounding layout that the height depends on the width, so a text that wraps
        // gets room for its extra lines.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Colours are resolved while painting, so a repaint is enough when the appearance changes.
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(mText.height(width))); }
    QSize sizeHint() const override
    {
        // Rounded up, because a width a fraction too small would push the last word onto a second
        // line.
        const int width = int(std::ceil(mText.naturalWidth()));
        return {width, heightForWidth(width)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        mText.paint(painter, {0, 0}, width(), mColor.resolve(mTheme.appearance()));
    }

private:
    WrappedText mText;
    NamedColor mColor;
    const Theme& mTheme;
};

// A plain button that reads as a link: its text in the accent colour.
class LinkButton final : public QAbstractButton {
public:
    LinkButton(const QString& text, const Theme& theme, QWidget* parent) : QAbstractButton(parent), mTheme(theme)
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setFont(TypeStyle::control.font(1));
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

    QSize sizeHint() const override
    {
        return {int(std::ceil(fontMetrics().horizontalAdvance(text()))), int(TypeStyle::control.lineHeight)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor ink = Palette::accent.resolve(mTheme.appearance());
        // Fading to 70 % while held down is the link's whole pressed feedback.
        if (isDown())
            ink.setAlphaF(0.7f);
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    const Theme& mTheme;
};

} // namespace

SpotPopupFrame::SpotPopupFrame(Spec spec, std::vector<QWidget*> rows, const Theme& theme, QWidget* parent)
    : QWidget(parent), mSpec(std::move(spec))
{
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(16, 14, 16, 10);
    header->setSpacing(3);
    header->addWidget(new PopupText(mSpec.title, TypeStyle::bodyStrong, Palette::textPrimary, theme, this));
    header->addWidget(new PopupText(mSpec.line, TypeStyle::caption, Palette::textSecondary, theme, this));
    column->addLayout(header);
    // Adding a row to the column makes the frame its parent, so rows built without a parent belong
    // to the frame from here on.
    for (QWidget* row : rows)
        column->addWidget(row);
    column->addWidget(new Divider(theme, this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 10, 16, 12);
    footer->setSpacing(8);
    mOpenSettings = new LinkButton(u"Open Settings…"_s, theme, this);
    connect(mOpenSettings, &QAbstractButton::clicked, this, &SpotPopupFrame::openSettings);
    footer->addWidget(mOpenSettings, 0, Qt::AlignVCenter);
    footer->addStretch();
    mReset = new PushButton({u"Reset to Defaults"_s, MacControlSize::small, false, mSpec.canReset, false, std::nullopt,
                             std::nullopt, std::nullopt},
                            mSpec.reset, theme, this);
    mReset->setAccessibleName(u"Reset to Defaults"_s);
    footer->addWidget(mReset, 0, Qt::AlignVCenter);
    column->addLayout(footer);
}

void SpotPopupFrame::setCanReset(bool canReset)
{
    // Changes one field in a copy of the button's current spec, so text, size and the rest stay as
    // they were built.
    PushButton::Spec spec = mReset->spec();
    spec.isEnabled = canReset;
    mReset->setSpec(spec);
}

void SpotPopupFrame::openSettings()
{
    // Either callback may be left unset and is then skipped; calling an empty std::function would
    // throw.
    if (mSpec.isPresented.set)
        mSpec.isPresented.set(false);
    if (mSpec.openSettings)
        mSpec.openSettings();
}

// The reason for dimming is fixed here, since setLive() takes a flag and no text. A row that may
// go dim later needs its reason at construction even if it starts live.
SpotPopupRow::SpotPopupRow(QString name, SpotOverrideEditor::RowMarks marks, bool isLive,
                           std::optional<QString> whyDimmed, std::function<void()> useDefault, QWidget* control,
                           const Theme& theme, QWidget* parent)
    : QWidget(parent), mMarks(std::move(marks)), mWhyDimmed(std::move(whyDimmed)), mTheme(theme), mControl(control)
{
    setMinimumHeight(26);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 5, 12, 5);
    row->setSpacing(8);
    // The dot keeps its place unmarked, so every row's name starts at one x.
    mDot = new QWidget(this);
    mDot->setFixedSize(dotSide, dotSide);
    row->addWidget(mDot, 0, Qt::AlignVCenter);
    auto* label = new PopupText(name, TypeStyle::control, Palette::textPrimary, theme, this);
    row->addWidget(label, 1, Qt::AlignVCenter);
    if (control)
        row->addWidget(control, 0, Qt::AlignVCenter);
    // The arrow's place stays when it has nothing to offer, so every control ends at one x.
    auto* place = new QWidget(this);
    place->setFixedSize(resetSide, resetSide);
    // Both lambdas ignore the scale they are given, so the arrow keeps its size in points and
    // fills the fixed 22 by 22 place.
    auto* arrow = new SymbolButton({Symbol::arrowCounterclockwise, Palette::textTertiary,
                                    [](double) { return TypeStyle::control.size * 1.2; },
                                    [](double) { return QSizeF(resetSide, resetSide); }},
                                   theme, place);
    connect(arrow, &QAbstractButton::clicked, this, [useDefault = std::move(useDefault)] {
        if (useDefault)
            useDefault();
    });
    mUseDefault = arrow;
    row->addWidget(place, 0, Qt::AlignVCenter);
    // These two calls need the arrow to exist, so they come after the children are built.
    // setMarks() receives a copy of mMarks, which makes moving it back into the same field
    // harmless.
    setMarks(mMarks);
    setLive(isLive);
    setAccessibleName(name);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SpotPopupRow::setMarks(SpotOverrideEditor::RowMarks marks)
{
    mMarks = std::move(marks);
    // The cast holds because the constructor stores nothing but a SymbolButton here. With no offer
    // the arrow keeps its last text, but it is hidden and so cannot be clicked.
    if (mMarks.useDefault)
        static_cast<SymbolButton*>(mUseDefault)->setHelp(*mMarks.useDefault, *mMarks.useDefault);
    mUseDefault->setVisible(mMarks.useDefault.has_value());
    update();
}

void SpotPopupRow::setLive(bool isLive)
{
    // Disabling the row disables its children too, so the control and the arrow stop taking input
    // without being told separately.
    setEnabled(isLive);
    if (isLive) {
        // Passing null makes Qt delete the installed effect, which brings the row back to full
        // opacity.
        setGraphicsEffect(nullptr);
        setToolTip({});
        return;
    }
    // A row that is already dimmed keeps its effect, so repeated calls do not build new ones.
    if (!graphicsEffect()) {
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.45);
        setGraphicsEffect(dim);
    }
    setPlainToolTip(*this, mWhyDimmed.value_or(QString()));
}

QRect SpotPopupRow::dotRect() const
{
    return mDot->geometry();
}

// The dot is painted by the row, not by mDot, which is an empty child that reserves the place. Its
// geometry is already in the row's coordinates, and since it paints nothing, the ellipse beneath
// it stays visible.
void SpotPopupRow::paintEvent(QPaintEvent*)
{
    if (!mMarks.differs)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::accent.resolve(mTheme.appearance()));
    painter.drawEllipse(QRectF(dotRect()));
}

} // namespace corvane
