/*
 * Builds and paints a titled workspace card, with a title row above the caller's content. The
 * stored actions decide whether there is a block menu: setActions() sets the context menu policies
 * from them, and showContextMenu() asks menu() afresh at each request. Both the hide cross and the
 * menu's hide entry write false through the visibility binding, and nothing here hides the widget
 * itself. Lengths are set again by applyScale() at every scale change, while painting reads the
 * scale and appearance each time.
 */
#include "Corvane/views/analysis/BlockCard.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The hide cross: the 11-point symbol, tertiary.
SymbolButton::Look hideLook()
{
    return {
        Symbol::xmark, Palette::textTertiary, [](double ws) { return SymbolButton::side(TypeStyle::caption, ws); }, {}};
}

} // namespace

const QString BlockCard::hideHelp = u"Hide this block (restore via Customize Panel, ☰, or the View menu)"_s;

BlockCard::BlockCard(QString title, Binding<bool> isVisible, Actions actions, QWidget* accessory, QWidget* content,
                     const Theme& theme, QWidget* parent)
    : QWidget(parent), mTitle(std::move(title)), mIsVisible(std::move(isVisible)), mActions(std::move(actions)),
      mEnv(this, theme), mAccessory(accessory), mContent(content)
{
    setAccessibleName(mTitle);
    mColumn = new QVBoxLayout(this);
    mRow = new QWidget(this);
    mRowLayout = new QHBoxLayout(mRow);
    mRowLayout->setContentsMargins(0, 0, 0, 0);
    mTitleText = new WorkspaceText(TypeStyle::eyebrow, Palette::textSecondary, WorkspaceText::Flow::line, theme, mRow);
    // Only the shown text is upper case; the accessible name keeps the title as it was given.
    mTitleText->setText(mTitle.toUpper());
    mTitleText->setAccessibleName(mTitle);
    mRowLayout->addWidget(mTitleText);
    if (mAccessory) {
        mAccessory->setParent(mRow);
        mRowLayout->addWidget(mAccessory);
    }
    mRowLayout->addStretch(1);
    mHide = new SymbolButton(hideLook(), theme, mRow);
    mHide->setHelp(hideHelp, u"Hide "_s + mTitle);
    connect(mHide, &QAbstractButton::clicked, this, [this] { mIsVisible.set(false); });
    mRowLayout->addWidget(mHide);
    mColumn->addWidget(mRow);
    if (mContent) {
        mContent->setParent(this);
        mColumn->addWidget(mContent);
    }
    // Connected once for the card's life: the signal comes only while setActions() has the row on
    // the custom policy. It carries a point in the row's coordinates, but the popup needs a global
    // one.
    connect(mRow, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showContextMenu(mRow->mapToGlobal(at)); });
    // Run for the policies it sets; the parameter is taken by value, so the member is copied
    // before it is assigned to.
    setActions(mActions);
    applyScale();
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &BlockCard::applyScale);
}

std::optional<BlockMenu> BlockCard::menu() const
{
    if (!mActions.onCustomize)
        return std::nullopt;
    // The hide entry captures a copy of the binding, not the card, so it does not reach back into
    // this widget.
    return BlockMenu{mTitle, mActions.onMoveUp, mActions.onMoveDown, [binding = mIsVisible] { binding.set(false); },
                     mActions.onCustomize};
}

void BlockCard::setActions(Actions actions)
{
    mActions = std::move(actions);
    // Without a customise action there is no menu anywhere on the card.
    mRow->setContextMenuPolicy(mActions.onCustomize ? Qt::CustomContextMenu : Qt::NoContextMenu);
    setContextMenuPolicy(mActions.onCustomize ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

QMenu* BlockCard::contextMenu() const
{
    return mContextMenu;
}

void BlockCard::applyScale()
{
    // Layouts take whole pixels: at scale 1.3 the padding 15.6 becomes 16 and the spacing 10.4
    // becomes 10.
    const int pad = int(std::lround(padding()));
    mColumn->setContentsMargins(pad, pad, pad, pad);
    mColumn->setSpacing(int(std::lround(spacing())));
    mRowLayout->setSpacing(int(std::lround(spacing())));
    update();
}

void BlockCard::showContextMenu(const QPoint& at)
{
    const std::optional<BlockMenu> blockMenu = menu();
    if (!blockMenu)
        return;
    // At most one menu exists at a time. A closed menu deletes itself, which turns the QPointer
    // null, so this then deletes nothing.
    delete mContextMenu.data();
    mContextMenu = new QMenu(this);
    mContextMenu->setAttribute(Qt::WA_DeleteOnClose);
    BlockMenuItems::fill(*mContextMenu, *blockMenu);
    mContextMenu->popup(at);
}

void BlockCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    // The border lies inside the edge.
    const double inset = borderWidth / 2;
    // The pen straddles its path, so the path moves in by half the border, 0.5. The radius shrinks
    // by as much: at scale 1 it is 9.5, which puts the border's outer edge at 10.
    const QRectF shape = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(Palette::border.resolve(appearance), borderWidth));
    painter.setBrush(Palette::surface.resolve(appearance));
    painter.drawRoundedRect(shape, cornerRadius() - inset, cornerRadius() - inset);
}

} // namespace corvane
