#include "Corvane/views/home/HomeEntryEditing.h"

#include "Corvane/app/MenuItems.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/MenuItemStyle.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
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

constexpr double renameFieldWidth = 206;

QIcon checkmarkIcon(const Theme& theme, double ws)
{
    const int side = int(std::lround(12 * ws));
    return QIcon(QPixmap::fromImage(
        symbolImage(Symbol::checkmark, QSize(side, side), 2, Palette::textPrimary.resolve(theme.appearance()))));
}

bool isReturn(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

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
    delete mMenu.data();
}

double HomeEntryEditing::ws() const
{
    return WorkspaceContext::scaleOf(&mServices.column);
}

std::optional<QRect> HomeEntryEditing::entryRect(const Uuid& spotID, bool inStarred) const
{
    const QAbstractItemModel& model = *mServices.column.model();
    for (int row = 0; row < model.rowCount(); ++row)
        for (const HomeBlockDelegate::Cell& cell : mServices.delegate.cells(model.index(row, 0)))
            if (cell.spotID == spotID && cell.inStarred == inStarred)
                return cell.rect;
    return std::nullopt;
}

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
    if (items.empty())
        return nullptr;
    delete mMenu.data();
    auto* menu = new QMenu(&mServices.column);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuItemStyle::apply(*menu, mServices.theme);
    const std::shared_ptr<SpotModel> spot = mServices.page.listedSpot(entry.spotID);
    menu->setAccessibleName(spot && !spot->name().empty() ? QString::fromStdString(spot->name()) : u"Untitled"_s);
    const double scale = ws();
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

bool HomeEntryEditing::isActive() const
{
    const StartPageController::State& state = mServices.page.state();
    return state.renamingID || state.tagEditing || mRenameField || mTagShown;
}

void HomeEntryEditing::sync()
{
    syncRenameField();
    syncTagPanel();
}

void HomeEntryEditing::syncRenameField()
{
    const StartPageController::State& state = mServices.page.state();
    const std::optional<QRect> place = state.renamingID ? entryRect(*state.renamingID, false) : std::nullopt;
    const auto entry =
        place ? mServices.delegate.spotEntry().entry(*state.renamingID, true, false, false) : std::nullopt;
    if (!entry || mRenaming != state.renamingID) {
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
    MacTextField::Spec spec{.label = u"Spot name"_s,
                            .prompt = std::nullopt,
                            .kind = MacTextField::Kind::text,
                            .size = MacControlSize::small,
                            .error = state.renameFailed ? std::optional(MacTextField::nameProblem(state.renameDraft))
                                                        : std::nullopt,
                            .alignment = std::nullopt,
                            .isEnabled = true,
                            .whyDisabled = std::nullopt,
                            .help = std::nullopt,
                            .wraps = false,
                            .ringsError = false};
    if (!mRenameField) {
        StartPageController& page = mServices.page;
        mRenameField = new MacTextField({[&page] { return page.state().renameDraft; },
                                         [&page](const QString& text) { page.setRenameDraft(text); }},
                                        spec, mServices.theme, mServices.column.viewport());
        mRenameField->editor()->installEventFilter(this);
        mRenaming = state.renamingID;
    } else if (mRenameField->spec() != spec) {
        mRenameField->setSpec(spec);
    }
    const HomeSpotEntry::Layout parts = HomeSpotEntry::layout(*entry, QRectF(*place), scale);
    const int height = mRenameField->sizeHint().height();
    const double box = height - MacTextField::errorReserve(spec, scale);
    const double top = parts.nameLine.y() + (parts.name.height - box) / 2;
    mRenameField->setGeometry(int(std::lround(parts.nameLine.x())), int(std::lround(top)),
                              int(std::lround(renameFieldWidth * scale)), height);
    mRenameField->show();
    mRenameField->raise();
}

void HomeEntryEditing::syncTagPanel()
{
    const std::optional<TagEditing>& wanted = mServices.page.state().tagEditing;
    const std::optional<QRect> row = wanted ? entryRect(wanted->spotID, wanted->inStarred) : std::nullopt;
    if (mTagShown && (mTagShown != wanted || !row)) {
        // Closed from outside: no dismissal to report.
        const TagEditing closing = *std::exchange(mTagShown, std::nullopt);
        mTagPanel->setPresented(false);
        if (!row && wanted == closing)
            mServices.page.tagPanelClosed(closing);
    }
    if (!wanted || !row)
        return;
    if (!mTagPresenting) {
        mTagPresenting = new QWidget(mServices.column.viewport());
        mTagPresenting->setAttribute(Qt::WA_TransparentForMouseEvents);
        mTagPresenting->setFocusPolicy(Qt::NoFocus);
        mTagPanel = inWindowPopover(mTagPresenting, u"Tags"_s, mServices.theme, [this]() -> QWidget* {
            const std::shared_ptr<SpotModel> spot =
                mTagShown ? mServices.page.listedSpot(mTagShown->spotID) : nullptr;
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
    mTagPresenting->setGeometry(*row);
    mTagPresenting->show();
    if (!mTagShown) {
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
        if (isReturn(key) || key.key() == Qt::Key_Escape) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                if (isReturn(key))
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
