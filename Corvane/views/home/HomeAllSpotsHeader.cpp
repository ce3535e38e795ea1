/*
 * Builds the title row over Home's spots and switches it between its normal and its selection
 * controls. Each control is made once in the constructor; refresh() then reads the controller's
 * selection state and shows, hides and relabels them. The callbacks only call the controller, and
 * the row does not listen for the controller's changes, so it follows one only when refresh() is
 * called. Scale changes arrive separately, through the ControlEnvironment that the row and the
 * chip each have.
 */
#include "Corvane/views/home/HomeAllSpotsHeader.h"

#include "Corvane/app/menu/MenuItems.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/views/home/HomeFolderNameField.h"
#include "Corvane/views/home/HomeSideCards.h"
#include "CorvanePersistence/library/FolderModel.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace corvane {

using namespace Qt::StringLiterals;

namespace {

// Points at scale 1.
constexpr double rowSpacing = 10;
constexpr double chipSide = 9;
constexpr double chipEnd = 3;

int px(double points)
{
    // Rounds to the nearest whole pixel, halves upwards here: an end margin of 3 at scale 1.5 is
    // 4.5 and becomes 5.
    return int(std::lround(points));
}

PushButton::Spec smallButton(const QString& title, const QString& help)
{
    return {title, MacControlSize::small, false, true, false, std::nullopt, help, std::nullopt};
}

// The options are replaced as a whole, so refresh() builds the full set again just to change
// whether the pop-up is enabled.
PopUpButton::Options moveToOptions(bool enabled)
{
    return {u"Move to"_s, MacControlSize::small,
            false,        enabled,
            std::nullopt, u"Move every selected spot into a folder — disabled with nothing selected"_s};
}

} // namespace

HomeCountChip::HomeCountChip(const Theme& theme, QWidget* parent) : QLabel(parent), mEnv(this, theme)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeCountChip::applyScale);
    // The text colour is stored in the palette, so a repaint alone would keep the old appearance's
    // colour.
    connect(&theme, &Theme::appearanceChanged, this, &HomeCountChip::applyScale);
    applyScale();
}

void HomeCountChip::applyScale()
{
    const double ws = mEnv.ws();
    setFont(TypeStyle::caption.font(ws));
    setContentsMargins(px(chipSide * ws), px(chipEnd * ws), px(chipSide * ws), px(chipEnd * ws));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Palette::textPrimary.resolve(mEnv.appearance()));
    setPalette(colours);
    // The font and the margins both feed the size hint, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void HomeCountChip::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QLabel opens its own on the same widget; two at
        // once are not allowed.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Appearance appearance = mEnv.appearance();
        // The hairline lies inside the capsule.
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Half the height makes the ends full half circles: a chip 24 high has a capsule of 23 and
        // a radius of 11.5.
        const double radius = capsule.height() / 2;
        painter.setPen(QPen(Palette::border.resolve(appearance), 1));
        painter.setBrush(Palette::surface.resolve(appearance));
        painter.drawRoundedRect(capsule, radius, radius);
    }
    QLabel::paintEvent(event);
}

HomeAllSpotsHeader::HomeAllSpotsHeader(StartPageController& controller, const Theme& theme, QWidget* parent)
    : QWidget(parent), mController(controller), mEnv(this, theme)
{
    mTitle = new HomeSectionLabel(u"All spots"_s, theme, this);
    mSelect = new PushButton(
        smallButton(u"Select"_s,
                    u"Select spots — click rows to build a selection, then Move to ▸ files them together"_s),
        [this] { mController.enterSelectionMode(); }, theme, this);
    mNewFolder = new PushButton(
        smallButton(u"New Folder"_s, u"New folder — name it inline; an empty name cancels"_s),
        [this] { mController.startNewFolder(false); }, theme, this);
    mChip = new HomeCountChip(theme, this);
    mMoveTo = new PopUpButton(
        [this](QMenu& menu) {
            const auto& folders = mController.content().allSpots.folders;
            for (const auto& folder : folders) {
                // The action keeps a copy of the id, so it does not depend on the folder list
                // staying as it was when the menu was filled.
                const Uuid id = folder->id();
                connect(menu.addAction(menuText(toQString(folder->name()))), &QAction::triggered, this,
                        [this, id] { mController.moveSelection(id); });
            }
            // With no folders, the New folder item stands alone, without a line above it.
            if (!folders.empty())
                menu.addSeparator();
            connect(menu.addAction(u"New folder…"_s), &QAction::triggered, this,
                    [this] { mController.startNewFolder(true); });
        },
        moveToOptions(false), theme, this);
    mDone = new PushButton(
        smallButton(u"Done"_s, u"Stop selecting and clear the selection (Esc)"_s),
        [this] { mController.leaveSelectionMode(); }, theme, this);

    mLayout = new QHBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->addWidget(mTitle, 0, Qt::AlignVCenter);
    mLayout->addStretch(1);
    // Both modes' controls share the row behind the stretch. Hidden widgets take no room in a
    // layout, so the visible set closes up at the right edge.
    for (QWidget* control : std::initializer_list<QWidget*>{mSelect, mNewFolder, mChip, mMoveTo, mDone})
        mLayout->addWidget(control, 0, Qt::AlignVCenter);
    // A click leaves the keys where they are, so Done does not end a folder name being typed:
    // the buttons take them only by Tab, and the row hands them back.
    for (QWidget* control : std::initializer_list<QWidget*>{mSelect, mNewFolder, mMoveTo, mDone})
        control->setFocusPolicy(Qt::TabFocus);
    HomeFolderNameField::leavesKeysInField(*this);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeAllSpotsHeader::applyScale);
    applyScale();
    refresh();
}

void HomeAllSpotsHeader::refresh()
{
    const HomeSelection::State& selection = mController.state().selection;
    mSelect->setVisible(!selection.inMode);
    mNewFolder->setVisible(!selection.inMode);
    mChip->setVisible(selection.inMode);
    mMoveTo->setVisible(selection.inMode);
    mDone->setVisible(selection.inMode);
    mChip->setText(mController.selectionCountText());
    // Selection mode can be on with nothing picked; Move to then shows but is disabled until there
    // is at least one id.
    mMoveTo->setOptions(moveToOptions(!selection.ids.empty()));
}

void HomeAllSpotsHeader::applyScale()
{
    mLayout->setSpacing(px(rowSpacing * mEnv.ws()));
}

} // namespace corvane
