#include "Corvane/views/main/WindowCommands.h"

#include "Corvane/app/CommandBus.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeSearch.h"
#include "Corvane/home/QuickSwitcherPerform.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/WindowStandIns.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

QuickSwitcherStandIn::QuickSwitcherStandIn(const QString& editing, std::unique_ptr<SwitcherRead> read,
                                           Perform perform, const Theme& theme, QWidget* parent)
    : QWidget(parent), mEditing(editing), mRead(std::move(read)), mPerform(std::move(perform))
{
    setAccessibleName(u"Open"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    mField = new QLineEdit(this);
    mField->setPlaceholderText(u"Search spots and ranges"_s);
    mField->setAccessibleName(u"Search"_s);
    mField->installEventFilter(this);
    layout->addWidget(mField);
    mModel = new QStandardItemModel(this);
    mList = new QListView(this);
    mList->setAccessibleName(u"Matches"_s);
    mList->setModel(mModel);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setFocusPolicy(Qt::NoFocus);
    mList->setUniformItemSizes(true);
    mList->setFixedHeight(240);
    mList->setFrameShape(QFrame::NoFrame);
    const Appearance appearance = theme.appearance();
    QPalette rows = mList->palette();
    rows.setColor(QPalette::Base, Palette::surface.resolve(appearance));
    rows.setColor(QPalette::Text, Palette::textPrimary.resolve(appearance));
    rows.setColor(QPalette::Highlight, Palette::accent.resolve(appearance));
    rows.setColor(QPalette::HighlightedText, Palette::onAccent.resolve(appearance));
    mList->setPalette(rows);
    layout->addWidget(mList);
    auto* seat = new QLabel(u"Ranges load into "_s + editing, this);
    seat->setTextFormat(Qt::PlainText);
    QPalette palette = seat->palette();
    palette.setColor(QPalette::WindowText, Palette::textSecondary.resolve(appearance));
    seat->setPalette(palette);
    layout->addWidget(seat);
    setFixedWidth(520);
    new OpensOnFieldModifier(this);
    connect(mField, &QLineEdit::textChanged, this, &QuickSwitcherStandIn::refresh);
    refresh();
}

QuickSwitcherStandIn::~QuickSwitcherStandIn() = default;

std::optional<int> QuickSwitcherStandIn::lit() const
{
    const QModelIndex current = mList->currentIndex();
    return current.isValid() ? std::optional(current.row()) : std::nullopt;
}

void QuickSwitcherStandIn::refresh()
{
    mRows = (*mRead)(mField->text()).rows();
    mModel->clear();
    for (const QuickSwitcher::Row& row : mRows) {
        auto* item = new QStandardItem(row.detail.isEmpty() ? row.name : row.name + u"  ·  "_s + row.detail);
        item->setAccessibleText(row.name);
        mModel->appendRow(item);
    }
    if (!mRows.empty())
        mList->setCurrentIndex(mModel->index(0, 0));
}

bool QuickSwitcherStandIn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mField || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<int> row = lit();
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!row)
            return true;
        const int step = key->key() == Qt::Key_Up ? -1 : 1;
        mList->setCurrentIndex(mModel->index(std::clamp(*row + step, 0, int(mRows.size()) - 1), 0));
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (row && mPerform)
            mPerform(QuickSwitcherAction::choosing(mRows[std::size_t(*row)].item));
        return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

QString switcherSeatLabel(int seat)
{
    return seat <= 0 ? u"Hero"_s : u"Villain "_s + QString::number(seat);
}

WindowCommands::WindowCommands(Services services)
    : QObject(&services.content), mContent(services.content), mSpotStore(services.spotStore), mBus(services.bus),
      mBeep(std::move(services.beep)), mOpenSettings(std::move(services.openSettings)), mLibrary(services.library),
      mDefaults(services.defaults), mNow(std::move(services.now)), mTheme(services.theme)
{
    const Theme& theme = services.theme;
    mSwitcher = inWindowSwitcher(&mContent, u"Open"_s, theme, [this, &theme] {
        const SpotSession* active = mContent.tabs().activeSession();
        auto read = std::make_unique<SwitcherRead>(mSpotStore, mLibrary, mDefaults,
                                                   active ? active->spotID() : std::nullopt, mNow);
        mSwitcherView = new QuickSwitcherStandIn(
            switcherSeatLabel(active ? active->activeCast() : 0), std::move(read),
            [this](const QuickSwitcherAction& action) {
                mSwitcher->setPresented(false);
                QuickSwitcher::perform(action, mContent.tabs(), mLibrary);
            },
            theme);
        return mSwitcherView.data();
    });
    mDeleteAlert = new ConfirmationAlert(&mContent, Binding<bool>::of(mShowDeleteAlert),
                                         [this](const Confirmation::Answer& answer) { answerDelete(answer); });
    mDeleteSelectionAlert =
        new ConfirmationAlert(&mContent, Binding<bool>::of(mShowDeleteSelectionAlert),
                              [this](const Confirmation::Answer& answer) { answerDeleteSelection(answer); });

    mBus.listen(Command::showSettingsWindow, this, [this](const QVariant& pane) { showSettings(pane); });
    mBus.listen(Command::openCommand, this, [this] { openCommand(); });
    mBus.listen(Command::saveSpot, this, [this] { saveSpot(); });
    mBus.listen(Command::saveRange, this, [this] { saveRange(); });
    // The Range Library's own presenter shows it; its hidden working range is made here.
    mBus.listen(Command::showRangeLibrary, this, [this] { ensureWorkingRange(); });
    mBus.listen(Command::importHandHistory, this, [this](const QVariant& url) { importHandHistory(url); });
    mBus.listen(Command::newHandEntry, this, [this] { newHandEntry(); });
    mBus.listen(Command::openHandTableLarge, this, [this] { setShowsHandTableLarge(true); });
    mContent.installEventFilter(this);
    mSaveSheets = new SaveSheetsOverWindow(mContent, mContent.tabs(), mSpotStore, mLibrary,
                                           [this](Toast::Spec toast) { mContent.showToast(std::move(toast)); });
}

WindowCommands::~WindowCommands() = default;

void WindowCommands::showSettings(const QVariant& pane)
{
    if (const std::optional<SettingsPane> named = settingsPaneTexts.find(pane.toString().toStdString()))
        SettingsPaneRequests::shared().setPending(named);
    if (mOpenSettings)
        mOpenSettings();
}

void WindowCommands::openCommand()
{
    if (!mContent.tabs().activeID()) {
        mBus.post(Command::focusHomeSearch);
        return;
    }
    mSpotStore.refresh();
    ensureWorkingRange();
    mSwitcher->setPresented(true);
}

void WindowCommands::saveSpot()
{
    TabManager& tabs = mContent.tabs();
    if (std::optional<Toast::Spec> saved = requestSaveSpot(tabs.activeSession(), mSpotStore, tabs, mBeep))
        mContent.showToast(std::move(*saved));
}

void WindowCommands::saveRange()
{
    if (!mContent.tabs().activeSession())
        return;
    ensureWorkingRange();
    mContent.tabs().raiseSaveSheet(SaveSheetPresentation::Sheet::range);
}

void WindowCommands::ensureWorkingRange()
{
    if (!mLibrary || mLibrary->findWorkingRange())
        return;
    mLibrary->makeWorkingRange();
    mSpotStore.persist("make working range");
}

void WindowCommands::confirmDelete(std::shared_ptr<SpotModel> spot)
{
    if (!spot)
        return;
    mDeleteTarget = std::move(spot);
    mDeleteAlert->setConfirmation(HomeSearch::deleteSpotPrompt(QString::fromStdString(mDeleteTarget->name())));
    mShowDeleteAlert = true;
    mDeleteAlert->refresh();
}

void WindowCommands::confirmDelete(std::vector<std::shared_ptr<SpotModel>> spots)
{
    if (spots.empty())
        return;
    mDeleteSelection = std::move(spots);
    mDeleteSelectionAlert->setConfirmation(HomeSearch::deleteSpotsConfirmation(std::int64_t(mDeleteSelection.size())));
    mShowDeleteSelectionAlert = true;
    mDeleteSelectionAlert->refresh();
}

void WindowCommands::answerDelete(const Confirmation::Answer& answer)
{
    const std::shared_ptr<SpotModel> target = std::exchange(mDeleteTarget, nullptr);
    if (target && answer.role == Confirmation::Answer::Role::destructive)
        mContent.tabs().deleteSpot(*target);
}

void WindowCommands::answerDeleteSelection(const Confirmation::Answer& answer)
{
    const std::vector<std::shared_ptr<SpotModel>> selection = std::exchange(mDeleteSelection, {});
    if (answer.role != Confirmation::Answer::Role::destructive)
        return;
    for (const std::shared_ptr<SpotModel>& spot : selection)
        mContent.tabs().deleteSpot(*spot);
}

void WindowCommands::importHandHistory(const QVariant& url)
{
    mImportURL = url.canConvert<QUrl>() && url.toUrl().isValid() ? std::optional(url.toUrl()) : std::nullopt;
    if (mImportSheet)
        return;
    mImportSheet = new HHImportSheet(mImportURL, mSpotStore, mContent.window());
    mImportSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(mImportSheet, &QDialog::finished, this, [this] { mImportURL.reset(); });
    mImportSheet->open();
}

void WindowCommands::newHandEntry()
{
    mHandEntryHanded = 6;
    if (mHandEntrySheet)
        return;
    mHandEntrySheet = new HandEntrySetupSheet(
        mHandEntryHanded,
        [this](const HandEntrySetup::Setup& setup) {
            HandEntryAssembly::start(HandEntryAssembly::spotPlan(setup), mSpotStore, mContent.tabs());
        },
        mContent.window());
    mHandEntrySheet->setAttribute(Qt::WA_DeleteOnClose);
    mHandEntrySheet->open();
}

void WindowCommands::setShowsHandTableLarge(bool shown)
{
    mShowHandTableLarge = shown;
    syncOverlay();
}

void WindowCommands::syncOverlay()
{
    SpotSession* active = mContent.tabs().activeSession();
    const bool shown = mShowHandTableLarge && active;
    if (mOverlay && (!shown || mOverlay->session() != active))
        delete mOverlay.data();
    if (!shown || mOverlay)
        return;
    mOverlay = new HandTableOverlay(*active, [this] { setShowsHandTableLarge(false); }, mTheme, &mContent);
    mOverlay->setGeometry(mContent.rect());
    mOverlay->show();
    mOverlay->raise();
}

bool WindowCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &mContent && event->type() == QEvent::Resize && mOverlay)
        mOverlay->setGeometry(mContent.rect());
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
