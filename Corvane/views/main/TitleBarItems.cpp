/*
 * Draws and places the header's leading lockup and trailing items. The update button paints itself
 * from symbolRect() and textRect(), which use the same paddings that its sizeHint() adds up. The
 * lockup aligns two widgets of different heights on one text baseline. The trailing row follows
 * the update checker: offerChanged leads to sync(), which rebuilds the button and its popover when
 * the items change and keeps the popover and the checker's shown flag in step in both directions.
 */
#include "Corvane/views/main/TitleBarItems.h"

#include "Corvane/components/design/BrandMarks.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The update button does not follow the workspace scale.
constexpr double fixedScale = 1;

// Where the first line's baseline of a text laid out in lines of lineHeight falls.
double firstBaseline(const QFont& font, double lineHeight)
{
    // Centres the font's height in the line, then goes down by the ascent: for a line of 16, a
    // height of 14 and an ascent of 11 that is 1 + 11 = 12.
    const QFontMetricsF metrics(font);
    return (lineHeight - metrics.height()) / 2 + metrics.ascent();
}

} // namespace

UpdateButton::UpdateButton(QString version, std::function<void()> press, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mVersion(std::move(version)), mTheme(theme)
{
    setText(TitleBar::updateButtonText(mVersion));
    setPlainToolTip(*this, TitleBar::updateToolTip(mVersion));
    setAccessibleName(TitleBar::updateAccessibleName(mVersion));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (press)
        connect(this, &QAbstractButton::clicked, this, std::move(press));
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

QFont UpdateButton::textFont() const
{
    return TypeStyle::control.font(fixedScale, QFont::Medium);
}

QSize UpdateButton::sizeHint() const
{
    const double textWidth = QFontMetricsF(textFont()).horizontalAdvance(text());
    const double content = std::max(symbolSize, TypeStyle::control.lineHeight);
    // The fixed parts add up to 7 + 14 + 5 + 10 = 36, so a text 60.4 wide gives 96.4, rounded up
    // to 97 so that the text is not cut.
    return {int(std::ceil(padLeading + symbolSize + spacing + textWidth + padTrailing)),
            int(std::ceil(padTop + content + padBottom))};
}

QRectF UpdateButton::symbolRect() const
{
    return {padLeading, (height() - symbolSize) / 2, symbolSize, symbolSize};
}

QRectF UpdateButton::textRect() const
{
    const double left = padLeading + symbolSize + spacing;
    const double lineHeight = TypeStyle::control.lineHeight;
    return {left, (height() - lineHeight) / 2, std::max(0.0, width() - left - padTrailing), lineHeight};
}

void UpdateButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mTheme.appearance();
    QPainterPath lozenge;
    lozenge.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(lozenge, Palette::accentSoft.resolve(appearance));
    // Set after the lozenge is filled, so pressing dims the symbol and text but not the
    // background.
    if (isDown())
        painter.setOpacity(0.7);
    const QColor ink = Palette::accentStrong.resolve(appearance);
    paintSymbol(painter, Symbol::arrowDownCircle, symbolRect(), ink);
    const QFont font = textFont();
    const QRectF line = textRect();
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QPointF(line.left(), line.top() + firstBaseline(font, line.height())), text());
}

// The frame must exist before the note, which takes it as parent; the members are declared in that
// order. The note fills the frame at its hinted size, so a baseline measured from the note's top
// also holds for the frame.
HeaderLockup::HeaderLockup(const AppVersionLabel& label, const Theme& theme, QWidget* parent)
    : QWidget(parent), mMark(new CorvaneBrandMark(markSize, fontSize, theme, this)), mStageFrame(new QWidget(this)),
      mStage(new Note(Note::Spec{u"Beta"_s, false}, fixedScale, {}, u"Dismiss"_s, theme, mStageFrame))
{
    // The note applies its own tooltip rule to itself, so the label sits on the frame around
    // it, which shows it for the note.
    setPlainToolTip(*mStageFrame, label.text());
    mStageFrame->setAccessibleName(label.text());
    mStageFrame->setFixedSize(mStage->sizeHint());
    mStage->setGeometry(QRect(QPoint(0, 0), mStage->sizeHint()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    place();
}

double HeaderLockup::markBaseline() const
{
    const QRectF word = mMark->wordRect();
    return word.top() + QFontMetricsF(mMark->wordFont()).ascent();
}

double HeaderLockup::stageBaseline() const
{
    return firstBaseline(mStage->textFont(), TypeStyle::caption.lineHeight);
}

QSize HeaderLockup::sizeHint() const
{
    const QSize mark = mMark->sizeHint();
    const QSize stage = mStageFrame->size();
    // Both hang from one baseline: the taller part above it and the deeper part below it.
    const double above = std::max(markBaseline(), stageBaseline());
    // Example: a mark 20 high with its baseline at 14 and a note 16 high with its baseline at 12
    // need 14 above and 6 below, so 20 in all.
    const double below = std::max(mark.height() - markBaseline(), stage.height() - stageBaseline());
    return {int(std::ceil(mark.width() + spacing + stage.width())), int(std::ceil(above + below))};
}

void HeaderLockup::place()
{
    const double above = std::max(markBaseline(), stageBaseline());
    const double below = std::max(mMark->height() - markBaseline(), mStageFrame->height() - stageBaseline());
    // The baseline, with the pair centred in the lockup's height.
    const double baseline = (height() - (above + below)) / 2 + above;
    // With those sizes in a lockup 30 high the baseline is at (30 - 20) / 2 + 14 = 19, which puts
    // the mark at 5 and the note at 7.
    mMark->move(0, int(std::lround(baseline - markBaseline())));
    mStageFrame->move(int(std::ceil(mMark->width() + spacing)), int(std::lround(baseline - stageBaseline())));
}

void HeaderLockup::resizeEvent(QResizeEvent*)
{
    place();
}

TitleBarTrailing::TitleBarTrailing(UpdateOffer* updates, QWidget* panelMenu, QWidget* settings,
                                   InWindowPanelAnchor::ContentFactory offerView, const Theme& theme, QWidget* parent)
    : QWidget(parent), mUpdates(updates), mPanelMenu(panelMenu), mSettings(settings), mOfferView(std::move(offerView)),
      mTheme(theme), mRow(new QHBoxLayout(this))
{
    mRow->setContentsMargins(0, 0, 0, 0);
    mRow->setSpacing(spacing);
    panelMenu->setParent(this);
    settings->setParent(this);
    mRow->addWidget(panelMenu, 0, Qt::AlignVCenter);
    mRow->addWidget(settings, 0, Qt::AlignVCenter);
    if (updates)
        connect(updates, &UpdateOffer::offerChanged, this, &TitleBarTrailing::sync);
    sync();
}

// Runs once at construction and then on each offerChanged. The first item tells whether there is
// an update button, so trailingItems() must return at least one.
void TitleBarTrailing::sync()
{
    const std::vector<TitleBar::Item> items = TitleBar::trailingItems(mUpdates);
    const bool offered = items.front().kind == TitleBar::Item::Kind::update;
    // Unchanged items keep the button and its popover, so an open panel is not torn down by a
    // signal that brings no new items.
    if (items != mItems) {
        mItems = items;
        delete mUpdateButton;
        mUpdateButton = nullptr;
        mOfferAnchor = nullptr;
        if (offered) {
            const QString version = items.front().version;
            // The lambda holds its own QPointer, which goes null if the checker is destroyed, so a
            // late click does nothing.
            mUpdateButton = new UpdateButton(
                version,
                [updates = mUpdates] {
                    if (updates)
                        TitleBar::pressUpdate(*updates);
                },
                mTheme, this);
            mRow->insertWidget(0, mUpdateButton, 0, Qt::AlignVCenter);
            // The anchor goes with the button; no escape action or closing fade of its own.
            mOfferAnchor = inWindowPopover(mUpdateButton, TitleBar::offerPanelLabel(version), mTheme, mOfferView);
            // Carries the panel's own opening and closing back to the checker. The comparison
            // stops a loop: when setPresented() below follows the flag, the two already agree and
            // nothing is set.
            connect(mOfferAnchor, &InWindowPanelAnchor::presentedChanged, this, [updates = mUpdates](bool shown) {
                if (updates && updates->isOfferShown() != shown)
                    updates->setOfferShown(shown);
            });
        }
    }
    // Applied on each pass, so a flag change without new items still opens or closes the panel.
    if (mOfferAnchor)
        mOfferAnchor->setPresented(mUpdates && mUpdates->isOfferShown());
}

} // namespace corvane
