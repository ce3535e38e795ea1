/*
 * Paints the main window's top row, lets its empty area drag the window, and opens the panel menu
 * from one of the two icon buttons. The constructor wires the buttons; panelMenu() builds the menu
 * on first use and keeps it, and syncPanelMenu() copies the gate and the blocks' visibility into
 * its entries. A press and the moves after it share mPressedAt to tell a drag from a click, while
 * a double-click goes through headerDoubleClick() to pick the window action. The theme, label and
 * command bus are held by reference, so they have to outlive the bar.
 */
#include "Corvane/views/main/HeaderBar.h"

#include "Corvane/app/CommandBus.h"
#include "Corvane/app/MenuServices.h"
#include "Corvane/app/menu/MenuActions.h"
#include "Corvane/app/menu/MenuItems.h"
#include "Corvane/app/menu/MenuShortcut.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/main/TitleBarItems.h"
#include "Corvane/views/main/UpdateOfferPopover.h"
#include "Corvane/views/main/WindowChrome.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace corvane {

HeaderIconButton::HeaderIconButton(Symbol symbol, const QString& help, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mSymbol(symbol), mTheme(theme)
{
    setFixedSize(side, side);
    setPlainToolTip(*this, help);
    setAccessibleName(help);
    // Tab reaches the button, but a click on it does not take the keyboard focus from the view in
    // use.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void HeaderIconButton::enterEvent(QEnterEvent* event)
{
    mHovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HeaderIconButton::leaveEvent(QEvent* event)
{
    mHovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void HeaderIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mTheme.appearance();
    // isDown() counts too, so a button pressed from the keyboard lights up without the pointer
    // over it.
    if (mHovering || isDown()) {
        QPainterPath square;
        square.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        painter.fillPath(square, Palette::surfaceHover.resolve(appearance));
    }
    const NamedColor& ink = mHovering || isDown() ? Palette::textPrimary : Palette::textTertiary;
    // Centres the symbol: (28 - 15) / 2 leaves 6.5 points on each side, a fraction kept because
    // symbolSize is a double.
    const QRectF symbol((width() - symbolSize) / 2, (height() - symbolSize) / 2, symbolSize, symbolSize);
    paintSymbol(painter, mSymbol, symbol, ink.resolve(appearance));
}

// The match is exact, case included, so "minimize" zooms. An empty optional equals neither text
// and ends at zoom as well.
HeaderDoubleClick headerDoubleClick(const std::optional<QString>& preference)
{
    if (preference == u"Minimize"_s)
        return HeaderDoubleClick::minimize;
    if (preference == u"None"_s)
        return HeaderDoubleClick::none;
    return HeaderDoubleClick::zoom;
}

HeaderBar::HeaderBar(Services services, QWidget* parent) : QWidget(parent), mServices(std::move(services))
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // It fills all of itself: nothing under it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const Theme& theme = mServices.theme;

    mPanelMenuButton = new HeaderIconButton(Symbol::line3Horizontal, u"Panel Menu"_s, theme);
    connect(mPanelMenuButton, &QAbstractButton::clicked, this,
            [this] { panelMenu()->popup(mPanelMenuButton->mapToGlobal(QPoint(0, mPanelMenuButton->height()))); });
    const QString settingsHelp = u"Settings ("_s + displayText(keyboardShortcut(MenuShortcut::settings)) + u")"_s;
    mSettingsButton = new HeaderIconButton(Symbol::gearshape, settingsHelp, theme);
    connect(mSettingsButton, &QAbstractButton::clicked, this, [this] {
        if (mServices.openSettings)
            mServices.openSettings();
    });

    UpdateOffer* updates = mServices.updates;
    // This can run long after the constructor. The QPointer turns null once the checker is
    // deleted, and the caller then gets an empty widget; the captured theme refers to the Theme
    // object itself, not to the local name.
    auto offerView = [checker = QPointer<UpdateChecker>(mServices.checker), &theme]() -> QWidget* {
        if (!checker)
            return new QWidget;
        return new UpdateOfferPopover(*checker, theme);
    };
    mLockup = new HeaderLockup(mServices.label, theme, this);
    mTrailing = new TitleBarTrailing(updates, mPanelMenuButton, mSettingsButton, offerView, theme, this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(leadingInset, 0, trailingInset, 0);
    row->setSpacing(spacing);
    row->addWidget(mLockup, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(mTrailing, 0, Qt::AlignVCenter);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

QMenu* HeaderBar::panelMenu()
{
    if (!mPanelMenu)
        mPanelMenu = buildPanelMenu();
    // Synced here as well as on aboutToShow, because a caller may read the entries without opening
    // the menu.
    syncPanelMenu();
    return mPanelMenu;
}

QMenu* HeaderBar::buildPanelMenu()
{
    auto* menu = new QMenu(this);
    // A menu is a window of its own and takes none of the header's fonts.
    menu->setFont(TypeStyle::control.font(1));
    menu->setAccessibleName(u"Panel Menu"_s);
    menu->addSection(u"Blocks"_s);
    if (MenuBlocks* blocks = mServices.blocks) {
        for (const MenuBlocks::Entry& entry : blocks->menuOrder()) {
            // The shortcut is the View menu's; the menu shows it without claiming it again.
            const KeyboardShortcut shortcut{entry.shortcut.toLower().unicode(), Qt::ControlModifier};
            QAction* toggle = menu->addAction(menuText(entry.title) + u'\t' + displayText(shortcut));
            // syncPanelMenu() tells the toggles from the other entries by this flag and finds each
            // one's block by the key in data().
            toggle->setCheckable(true);
            toggle->setData(entry.key);
            mPanelEntries.append(toggle);
            // triggered comes from the user's choice only, not from setChecked(). With toggled,
            // syncPanelMenu() would write the state it has just read back into the blocks.
            connect(toggle, &QAction::triggered, this, [this, key = entry.key](bool checked) {
                if (mServices.blocks)
                    mServices.blocks->setVisible(key, checked);
            });
        }
    }
    menu->addSeparator();
    for (const PanelMenu::Item::Kind kind : {PanelMenu::Item::Kind::customize, PanelMenu::Item::Kind::reset}) {
        const PanelMenu::Item item{kind, {}};
        QAction* action = menu->addAction(menuText(PanelMenu::title(item, {})));
        mPanelEntries.append(action);
        connect(action, &QAction::triggered, this,
                [this, item] { PanelMenu::perform(item, mServices.bus, mServices.blocks); });
    }
    connect(menu, &QMenu::aboutToShow, this, &HeaderBar::syncPanelMenu);
    return menu;
}

// Works before the menu exists too: syncPanelMenu() then returns at once, and the first
// panelMenu() call applies the stored mGated. The mouse attribute covers mTrailing together with
// its child widgets.
void HeaderBar::setGated(bool gated)
{
    mGated = gated;
    mTrailing->setAttribute(Qt::WA_TransparentForMouseEvents, gated);
    syncPanelMenu();
}

void HeaderBar::syncPanelMenu()
{
    if (!mPanelMenu)
        return;
    // The section title and the separator are not in mPanelEntries, so the gate leaves them alone.
    for (QAction* entry : std::as_const(mPanelEntries))
        entry->setEnabled(!mGated);
    for (QAction* action : mPanelMenu->actions()) {
        if (action->isCheckable() && mServices.blocks)
            action->setChecked(mServices.blocks->isVisible(action->data().toString()));
    }
}

void HeaderBar::doubleClicked()
{
    QWidget* window = this->window();
    // With no preference function the result is an empty optional, which means zoom.
    const std::optional<QString> preference =
        mServices.doubleClickPreference ? mServices.doubleClickPreference() : std::nullopt;
    switch (headerDoubleClick(preference)) {
    case HeaderDoubleClick::minimize: window->showMinimized(); break;
    case HeaderDoubleClick::none: break;
    case HeaderDoubleClick::zoom: toggleZoom(*window); break;
    }
}

void HeaderBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::windowBackground.resolve(mServices.theme.appearance()));
}

void HeaderBar::mousePressEvent(QMouseEvent* event)
{
    // No release handler clears mPressedAt, so a position can remain after a plain click;
    // mouseMoveEvent() therefore also checks that the left button is held.
    if (event->button() == Qt::LeftButton)
        mPressedAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void HeaderBar::mouseMoveEvent(QMouseEvent* event)
{
    // The move starts once the press becomes a drag, so that clicks and double-clicks stay ours.
    if (mPressedAt && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - *mPressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared first, so one press starts at most one system move. With a start distance of 10,
        // going from (100, 20) to (106, 25) gives 6 + 5 = 11 and gets here.
        mPressedAt.reset();
        // The handle is null until the window has a native one.
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
    }
    QWidget::mouseMoveEvent(event);
}

void HeaderBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click arrives here, not in mousePressEvent(), so the first
    // press's position has to go or a slight move would drag the window. The base handler is not
    // called because it forwards to mousePressEvent(), which would record a position again.
    mPressedAt.reset();
    if (event->button() == Qt::LeftButton)
        doubleClicked();
}

} // namespace corvane
