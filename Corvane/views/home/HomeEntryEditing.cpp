/*
 * Puts the editing tools for a spot's entry over Home's column: the context menu, the rename field
 * and the tag panel. The page holds the state, that is, what is being renamed or tagged and the
 * draft name; sync() compares it with the widgets here and opens, moves or closes them.
 * placedEntry() finds where an entry stands in the viewport, and an entry it can't find has its
 * editor closed. Edits, commits and dismissals go back to the page, so control runs in a circle
 * between its state and sync().
 */
#include "Corvane/views/home/HomeEntryEditing.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/app/menu/MenuItems.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/MenuItemStyle.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
#include "Corvane/views/home/HomeCardGrid.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "Corvane/views/home/SpotTagEditor.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPixmap>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// In points at scale 1; multiplied by the scale where the field is placed.
constexpr double renameFieldWidth = 206;

QIcon checkmarkIcon(const Theme& theme, double ws)
{
    const int side = int(std::lround(12 * ws));
    return QIcon(QPixmap::fromImage(
        symbolImage(Symbol::checkmark, QSize(side, side), 2, Palette::textPrimary.resolve(theme.appearance()))));
}

} // namespace

// The page asks for a menu or for focus through signals. A focus request syncs first, since the
// field may not exist until then, and it may still be absent afterwards if the entry isn't placed.
HomeEntryEditing::HomeEntryEditing(Services services, QObject* parent) : QObject(parent), mServices(services)
{
    connect(&mServices.page, &StartPageController::entryMenuRequested, this,
            [this](const HomeSpotMenu::Entry& entry, const QPoint& globalAt) { openMenu(entry, globalAt); });
    connect(&mServices.page, &StartPageController::renameFocusRequested, this, [this] {
        syncRenameField();
        if (mRenameField)
            mRenameField->editor()->setFocus(Qt::OtherFocusReason);
    });
}

HomeEntryEditing::~HomeEntryEditing()
{
    // The menu is the column's child, not this object's, so it would otherwise stay open after its
    // owner. With no menu the pointer is null and delete does nothing.
    delete mMenu.data();
}

double HomeEntryEditing::ws() const
{
    return WorkspaceContext::scaleOf(&mServices.column);
}

// Finds an entry by one of two routes. Recents and drafts are real widgets inside a grid, so their
// rectangle is mapped to the viewport; starred and listed spots are painted cells, so the delegate
// gives the rectangle. Nothing is returned when the entry isn't on show in the column.
std::optional<HomeEntryEditing::Placed> HomeEntryEditing::placedEntry(const HomeCardProbe::Key& key) const
{
    using Section = HomeCardProbe::Section;
    const QAbstractItemModel& model = *mServices.column.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (key.section == Section::recents || key.section == Section::drafts) {
            const auto* grid = qobject_cast<const HomeCardGrid*>(mServices.column.indexWidget(index));
            // Rows without a card grid are passed over, and so is a hidden grid, whose cards have
            // no place on screen.
            if (!grid || mServices.column.isRowHidden(row))
                continue;
            for (const auto* cards : {&grid->recentCards(), &grid->draftCards()})
                for (const HomeSpotCard* card : *cards)
                    if (card->entry().key == key)
                        return Placed{card->entry(), QRect(card->mapTo(mServices.column.viewport(),
                                                                       card->cardRect().topLeft().toPoint()),
                                                           card->cardRect().size().toSize())};
            continue;
        }
        // One spot can have a cell among the starred and another in the full list; this flag picks
        // the one the key means.
        const bool inStarred = key.section == Section::starred;
        for (const HomeBlockDelegate::Cell& cell : mServices.delegate.cells(index))
            if (cell.spotID == key.spotID && cell.inStarred == inStarred)
                if (auto entry = mServices.delegate.spotEntry().entry(key.spotID, true, inStarred, false))
                    return Placed{std::move(*entry), cell.rect};
    }
    return std::nullopt;
}

std::optional<int> HomeEntryEditing::rowOf(const HomeCardProbe::Key& key) const
{
    const auto* model = qobject_cast<const HomeBlocksListModel*>(mServices.column.model());
    if (!model)
        return std::nullopt;
    // All cards share the single row of the grid, so a card's key leads to that row and not to one
    // of its own.
    const bool onCard = key.section == HomeCardProbe::Section::recents || key.section == HomeCardProbe::Section::drafts;
    return onCard ? model->firstRow(HomeBlock::Kind::recentsAndDrafts) : model->row(key);
}

// The first point is in viewport coordinates, the second in screen coordinates. False means no
// spot cell lies there and no menu was opened.
bool HomeEntryEditing::contextMenu(const QPoint& at, const QPoint& globalAt)
{
    const QModelIndex index = mServices.column.indexAt(at);
    const auto cell = index.isValid() ? mServices.delegate.cellAt(index, at) : std::nullopt;
    if (!cell)
        return false;
    openMenu({cell->spotID, true, cell->inStarred}, globalAt);
    return true;
}

QMenu* HomeEntryEditing::openMenu(const HomeSpotMenu::Entry& entry, const QPoint& globalAt)
{
    const std::vector<HomeSpotMenu::Item> items = HomeSpotMenu::items(mServices.page, entry);
    // Checked before the old menu is deleted, so a request with nothing to offer leaves an open
    // menu alone.
    if (items.empty())
        return nullptr;
    delete mMenu.data();
    auto* menu = new QMenu(&mServices.column);
    // The menu deletes itself on closing, so the pointer returned to the caller is good only until
    // then.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuItemStyle::apply(*menu, mServices.theme);
    const std::shared_ptr<SpotModel> spot = mServices.page.listedSpot(entry.spotID);
    menu->setAccessibleName(spot && !spot->name().empty() ? QString::fromStdString(spot->name()) : u"Untitled"_s);
    const double scale = ws();
    // A lambda can't name itself, so it receives itself as an argument to descend into submenus of
    // any depth.
    const auto fill = [&](QMenu& into, const std::vector<HomeSpotMenu::Item>& list, const auto& self) -> void {
        for (const HomeSpotMenu::Item& item : list) {
            switch (item.kind) {
            case HomeSpotMenu::Item::Kind::divider: into.addSeparator(); break;
            case HomeSpotMenu::Item::Kind::submenu: {
                QMenu* sub = into.addMenu(menuText(item.title));
                sub->setFont(TypeStyle::control.font(scale));
                self(*sub, item.children, self);
                break;
            }
            case HomeSpotMenu::Item::Kind::action: {
                QAction* action = into.addAction(menuText(item.title));
                if (item.isCurrent)
                    action->setIcon(checkmarkIcon(mServices.theme, scale));
                if (item.destructive)
                    MenuItemStyle::markDestructive(*action);
                // The item and entry are captured by value: popup() returns at once, and the local
                // list is gone by the time the user picks an action.
                connect(action, &QAction::triggered, this,
                        [this, item, entry] { HomeSpotMenu::run(item, mServices.page, entry); });
                break;
            }
            }
        }
    };
    menu->setFont(TypeStyle::control.font(scale));
    fill(*menu, items, fill);
    mMenu = menu;
    menu->popup(globalAt);
    return menu;
}

// Asks both the page's state and the widgets here, because the two can differ until the next
// sync().
bool HomeEntryEditing::isActive() const
{
    const StartPageController::State& state = mServices.page.state();
    return state.renamingID || state.tagEditing || mRenameField || mTagShown;
}

// Positions are worked out only here, so this has to run after anything that changes the page's
// editing state or moves rows.
void HomeEntryEditing::sync()
{
    syncRenameField();
    syncTagPanel();
}

void HomeEntryEditing::syncRenameField()
{
    const StartPageController::State& state = mServices.page.state();
    // The key joins section and spot, so the field opens on the very entry where renaming began,
    // even if the spot is shown in several sections.
    const auto wanted =
        state.renamingID ? std::optional(HomeCardProbe::Key{state.renamingSection, *state.renamingID}) : std::nullopt;
    const std::optional<Placed> entry = wanted ? placedEntry(*wanted) : std::nullopt;
    if (!entry || mRenaming != wanted) {
        // Another spot's Rename… or the end of renaming: the old field goes unwritten.
        if (mRenameField) {
            mRenameField->hide();
            mRenameField->deleteLater();
        }
        mRenaming.reset();
        if (!entry)
            return;
    }
    const double scale = ws();
    bool placeOnScreen = false;
    // After a failed rename the spec carries the problem with the current draft, so the message
    // follows the text as it is corrected.
    MacTextField::Spec spec{.label = u"Spot name"_s,
                            .size = MacControlSize::small,
                            .error = state.renameFailed ? std::optional(MacTextField::nameProblem(state.renameDraft))
                                                        : std::nullopt};
    if (!mRenameField) {
        StartPageController& page = mServices.page;
        // The field is bound to the page's draft: it reads the text from there and writes each
        // edit back. Its parent is the viewport, which is the coordinate system of the placed
        // rectangle.
        mRenameField = new MacTextField(
            {[&page] { return page.state().renameDraft; }, [&page](const QString& text) { page.setRenameDraft(text); }},
            spec, mServices.theme, mServices.column.viewport());
        mRenameField->editor()->installEventFilter(this);
        mRenaming = wanted;
        // Only a newly made field may scroll the column; later syncs leave the user's scroll
        // position alone.
        placeOnScreen = true;
    } else if (mRenameField->spec() != spec) {
        // Set only on a difference, so an ordinary sync doesn't disturb the field.
        mRenameField->setSpec(spec);
    }
    const HomeSpotEntry::Layout parts = HomeSpotEntry::layout(entry->entry, QRectF(entry->rect), scale);
    const int height = mRenameField->sizeHint().height();
    // The hint includes room for the error text, which must not shift the box. With a hint of 34,
    // a reserve of 15 and a name 16 high, the box is 19 and starts 1.5 above the name line,
    // centred on it.
    const double box = height - MacTextField::errorReserve(spec, scale);
    const double top = parts.nameLine.y() + (parts.name.height - box) / 2;
    mRenameField->setGeometry(int(std::lround(parts.nameLine.x())), int(std::lround(top)),
                              int(std::lround(renameFieldWidth * scale)), height);
    mRenameField->show();
    mRenameField->raise();
    // A field opened on a row out of sight brings the row into the column's view.
    if (placeOnScreen && !mServices.column.viewport()->rect().contains(mRenameField->geometry()))
        if (const auto row = rowOf(*wanted))
            mServices.column.scrollTo(mServices.column.model()->index(*row, 0), QAbstractItemView::EnsureVisible);
}

void HomeEntryEditing::syncTagPanel()
{
    const std::optional<TagEditing>& wanted = mServices.page.state().tagEditing;
    const auto placed =
        wanted ? placedEntry({wanted->inStarred ? HomeCardProbe::Section::starred : HomeCardProbe::Section::allSpots,
                              wanted->spotID})
               : std::nullopt;
    const std::optional<QRect> row = placed ? std::optional(placed->rect) : std::nullopt;
    // The panel closes when the page wants another spot, or none, or when the entry has left the
    // column. If another is wanted and placed, the code below opens it in the same call.
    if (mTagShown && (mTagShown != wanted || !row)) {
        // Closed from outside: no dismissal to report.
        const TagEditing closing = *std::exchange(mTagShown, std::nullopt);
        mTagPanel->setPresented(false);
        // The page still wants this panel but its row is gone, so the page has to be told, or its
        // state would go on naming an editor that isn't open.
        if (!row && wanted == closing)
            mServices.page.tagPanelClosed(closing);
    }
    if (!wanted || !row)
        return;
    // Made on first use and kept: an invisible widget laid over the row gives the popover
    // something to anchor to. It lets mouse events through and takes no focus, so the row beneath
    // works as before.
    if (!mTagPresenting) {
        mTagPresenting = new QWidget(mServices.column.viewport());
        mTagPresenting->setAttribute(Qt::WA_TransparentForMouseEvents);
        mTagPresenting->setFocusPolicy(Qt::NoFocus);
        // The content is built from mTagShown as it stands when the panel asks, so one panel
        // serves every spot. A spot no longer listed gives no content.
        mTagPanel = inWindowPopover(mTagPresenting, u"Tags"_s, mServices.theme, [this]() -> QWidget* {
            const std::shared_ptr<SpotModel> spot = mTagShown ? mServices.page.listedSpot(mTagShown->spotID) : nullptr;
            if (!spot)
                return nullptr;
            return new SpotTagEditor(spot, mServices.store, mServices.defaults, mServices.theme);
        });
        connect(mTagPanel, &InWindowPanelAnchor::presentedChanged, this, [this](bool presented) {
            // The user or the window dismissed it.
            if (!presented && mTagShown)
                mServices.page.tagPanelClosed(*std::exchange(mTagShown, std::nullopt));
        });
    }
    // Renewed on each sync, so the anchor follows its row when the column scrolls or is laid out
    // anew.
    mTagPresenting->setGeometry(*row);
    mTagPresenting->show();
    if (!mTagShown) {
        // Must come before the panel is presented, as both the content and the dismissal handler
        // read it.
        mTagShown = wanted;
        mTagPanel->setPresented(true);
    }
}

bool HomeEntryEditing::eventFilter(QObject* watched, QEvent* event)
{
    if (mRenameField && watched == mRenameField->editor() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Return and Esc belong to the field: neither reaches the page.
        if (isReturnKey(key) || key.key() == Qt::Key_Escape) {
            // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary press instead
            // of triggering a shortcut. The rename is committed or cancelled only on the KeyPress
            // that follows, so it happens once per press.
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                if (isReturnKey(key))
                    mServices.page.commitRename();
                else
                    mServices.page.cancelRename();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
