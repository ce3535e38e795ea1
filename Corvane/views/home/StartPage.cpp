/*
 * Puts the Home page together from a column of action buttons, a list of blocks, side cards and a
 * floating footer, and keeps them in step with a StartPageController that holds the state. State
 * flows in through sync(), which compares the controller's blocks with the model's, remakes the
 * rows or refreshes them in place, and ends in place(), which sets the parts' geometry by hand.
 * Input flows back: filters on the list and its viewport turn clicks, drags and keys into calls on
 * the controller or the delegate, whose changed signal or the controller's brings sync() round
 * again.
 */
#include "Corvane/views/home/StartPage.h"

#include "Corvane/app/CommandBus.h"
#include "Corvane/app/DroppedFiles.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/home/HomeHandHistories.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/home/HomeActionButton.h"
#include "Corvane/views/home/HomeAllSpotsHeader.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
#include "Corvane/views/home/HomeCardGrid.h"
#include "Corvane/views/home/HomeDropTargets.h"
#include "Corvane/views/home/HomeEntryEditing.h"
#include "Corvane/views/home/HomeFolderNameField.h"
#include "Corvane/views/home/HomeListControls.h"
#include "Corvane/views/home/HomePlainButton.h"
#include "Corvane/views/home/HomeSearchRow.h"
#include "Corvane/views/home/HomeSideCards.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "CorvanePersistence/library/RangeModel.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <utility>

namespace corvane {

namespace {

// Points at scale 1.
constexpr double pageTop = 28;
constexpr double pageSide = 40;
constexpr double columnGap = 28;
constexpr double actionGap = 8;
constexpr double afterNewSpot = 4;
constexpr double sideCardsTop = 30;
constexpr double sideCardGap = 20;
constexpr double sampleNoteBottom = 24;
constexpr double footerSide = 16;
constexpr double footerEnd = 8;
constexpr double footerSpacing = 14;
// An opacity, not a length: the cards of recents and drafts get it while selection mode is on.
constexpr double dimmed = 0.55;
constexpr int scrollMilliseconds = 180;

// The order counts twice. actionButton() uses the action's enum value as an index into mActions,
// so it has to match the enum; and place() and tabOrder() walk the buttons in this order from top
// to bottom.
constexpr std::array allActions{HomeAction::newSpot, HomeAction::newHand, HomeAction::importCrange,
                                HomeAction::rangeLibrary};

// Halves round away from zero, so 10.5 becomes 11. Layout sums are kept as doubles and rounded
// only when a geometry is set, so rounding errors do not add up down a column.
int px(double points)
{
    return int(std::lround(points));
}

// Null without a library or when no saved range has the id. Callers take that as a normal case: a
// click does nothing, and the card's weight is 0.
std::shared_ptr<RangeModel> savedRange(const RangeLibrary* library, const Uuid& id)
{
    if (!library)
        return nullptr;
    for (const std::shared_ptr<RangeModel>& range : library->savedRanges())
        if (range->id() == id)
            return range;
    return nullptr;
}

// The floating footer's frame: its own background with a hairline along the top.
class SelectionFooter final : public QWidget {
public:
    // The footer lies over the end of the list, so it fills its whole rectangle first. The
    // hairline is one unit high at any scale.
    SelectionFooter(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
    {
        setAccessibleName(QStringLiteral("Selection"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const Appearance appearance = mTheme.appearance();
        painter.fillRect(rect(), Palette::windowBackground.resolve(appearance));
        painter.fillRect(QRect(0, 0, width(), 1), Palette::border.resolve(appearance));
    }

private:
    const Theme& mTheme;
};

} // namespace

// The controller is made first because the delegate, the editing, the drop targets and the cards
// are built on it, and its signals are connected after the parts they touch. The parameter has
// been moved from by the time the body runs, so everything reads mServices.
StartPage::StartPage(Services services, QWidget* parent)
    : QWidget(parent), mServices(std::move(services)), mEnv(this, mServices.theme)
{
    mController = new StartPageController(
        StartPageController::Services{mServices.store, mServices.library, mServices.defaults, mServices.windows,
                                      mServices.callbacks, mServices.requests, mServices.tour, mServices.rigs},
        this);

    for (std::size_t i = 0; i < allActions.size(); ++i) {
        const HomeAction action = allActions[i];
        mActions[i] = new HomeActionButton(action, mServices.theme, this);
        // The callback is looked up at the click, not captured, so the controller's callbacks of
        // that moment are used. An owner may leave one empty; calling an empty std::function would
        // throw, hence the test. The last arm stands for the range library, the one action left.
        connect(mActions[i], &QAbstractButton::clicked, this, [this, action] {
            const HomeCallbacks& owner = mController->callbacks();
            const std::function<void()>& call = action == HomeAction::newSpot        ? owner.onNewSpot
                                                : action == HomeAction::newHand      ? owner.onNewHand
                                                : action == HomeAction::importCrange ? owner.onImportCrange
                                                                                     : owner.onManageLibrary;
            if (call)
                call();
        });
    }

    mModel = new HomeBlocksListModel(this);
    mBlocks = new HomeBlocksView(this);
    mBlocks->setAccessibleName(QStringLiteral("Home"));
    mBlocks->setModel(mModel);
    mDelegate = new HomeBlockDelegate(mServices.theme, *mController, *mBlocks);
    mBlocks->setItemDelegate(mDelegate);
    mEditing = new HomeEntryEditing(
        {*mController, *mBlocks, *mDelegate, mServices.store, mServices.defaults, mServices.theme}, this);
    mDropTargets = new HomeDropTargets(*mBlocks, *mDelegate, *mController, importRoute(), mServices.theme);
    mBlocks->setFrameShape(QFrame::NoFrame);
    mBlocks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mBlocks->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    mBlocks->setSelectionMode(QAbstractItemView::SingleSelection);
    mBlocks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mBlocks->setResizeMode(QListView::Adjust);
    mBlocks->viewport()->setAutoFillBackground(false);
    // Makes Qt send the viewport the hover events from which eventFilter() takes the point under
    // the pointer.
    mBlocks->viewport()->setAttribute(Qt::WA_Hover);
    mBlocks->setAutoFillBackground(false);
    // Two filters are needed: key presses arrive at the list itself, mouse, hover and context menu
    // events at its viewport.
    mBlocks->installEventFilter(this);
    mBlocksViewport = mBlocks->viewport();
    mBlocks->viewport()->installEventFilter(this);
    mScrollAnimation = new QPropertyAnimation(mBlocks->verticalScrollBar(), "value", this);
    // The rename field is placed from its folder's rectangle, which moves with each scroll value,
    // the steps of the animation included.
    connect(mBlocks->verticalScrollBar(), &QScrollBar::valueChanged, this, &StartPage::syncFolderRename);
    mScrollAnimation->setDuration(scrollMilliseconds);
    mScrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(mBlocks->verticalScrollBar(), &QScrollBar::valueChanged, mEditing, &HomeEntryEditing::sync);

    mSampleNote = new QLabel(QStringLiteral("Here's a sample spot to start with. Open it, or start a new one."), this);
    mSampleNote->setTextFormat(Qt::PlainText);

    mRangesCard = new HomeRangesCard(
        [this](const Uuid& id) {
            // The card only knows the id, so the range is looked up again at the click; one that
            // has been deleted since the card was filled is not found and nothing opens.
            const std::shared_ptr<RangeModel> range = savedRange(mServices.library, id);
            if (range && mController->callbacks().onPickRange)
                mController->callbacks().onPickRange(range);
        },
        mServices.theme, this);
    mRangesCard->setAccessibleName(QStringLiteral("Ranges"));
    mHandsCard = new HomeHandHistoriesCard([this](const QString& text) { mController->setQuery(text); }, importRoute(),
                                           mServices.theme, this);
    mHandsCard->setAccessibleName(QStringLiteral("Hand Histories"));

    mFooter = new SelectionFooter(mServices.theme, this);
    // Two nested layouts share the work: the footer's own margins are set in place(), the spacing
    // and the room for focus rings around the content in styleFooter().
    mFooterContent = new QWidget(mFooter);
    auto* footerLayout = new QHBoxLayout(mFooter);
    footerLayout->addWidget(mFooterContent);
    buildFooter();

    mAlert =
        new ConfirmationAlert(this,
                              Binding<bool>{[this] { return mAlertShown; },
                                            [this](const bool& shown) {
                                                mAlertShown = shown;
                                                // Gone without an answer: the question is dropped too. An answer
                                                // arrives before this runs and takes the question itself.
                                                if (!shown)
                                                    QTimer::singleShot(0, mController, [this] {
                                                        // A new question may have come up before this turn
                                                        // runs. The flag is then true again, and dropping
                                                        // the prompt would take away the new question
                                                        // instead of the old one.
                                                        if (!mAlertShown)
                                                            mController->setFolderDeletePrompt(std::nullopt);
                                                    });
                                            }},
                              [this](const Confirmation::Answer& answer) { mController->answerFolderDelete(answer); });
    connect(mController, &StartPageController::folderDeletePromptChanged, this, [this] {
        const auto confirmation = mController->folderDeleteConfirmation();
        // Set directly and before refresh(), because the alert reads the flag through its binding.
        // Going through the binding's setter instead would queue the dropping of the prompt.
        mAlertShown = confirmation.has_value();
        mAlert->setConfirmation(confirmation);
        mAlert->refresh();
    });

    mServices.bus.listen(Command::focusHomeSearch, this, [this] { mController->setSearchFocused(true); });

    connect(mController, &StartPageController::changed, this, &StartPage::sync);
    connect(mController, &StartPageController::scrollRequested, this, &StartPage::scrollTo);
    connect(mController, &StartPageController::searchFocusRequested, this, [this] {
        // The row is made only when the list first has a block for it, so a request can arrive
        // with nothing to focus. The two handlers below test for the same reason.
        if (mSearchRow)
            mSearchRow->field()->editor()->setFocus(Qt::OtherFocusReason);
    });
    connect(mController, &StartPageController::folderRenameFocusRequested, this, [this] {
        if (mFolderRename)
            mFolderRename->editor()->setFocus(Qt::OtherFocusReason);
    });
    connect(mController, &StartPageController::newFolderFocusRequested, this, [this] {
        if (mNewFolderEditor)
            mNewFolderEditor->nameField()->editor()->setFocus(Qt::OtherFocusReason);
    });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &StartPage::applyScale);
    connect(&mServices.theme, &Theme::appearanceChanged, this, &StartPage::applyAppearance);
    // The model is still empty, so these two style and place only the fixed parts. The blocks come
    // with the first sync().
    applyAppearance();
    applyScale();
}

StartPage::~StartPage() = default;

HomeActionButton* StartPage::actionButton(HomeAction action) const
{
    return mActions[std::size_t(action)];
}

QWidget* StartPage::blockWidget(HomeBlock::Kind kind) const
{
    // Null when no row of this kind has a widget in the list now. A widget that is kept over
    // resets, such as the search row, can exist and still be missing here.
    const auto found = mBlockWidgets.find(kind);
    return found == mBlockWidgets.end() ? nullptr : found->second;
}

HomeSearchRow* StartPage::searchRow() const
{
    return mSearchRow;
}

HomeListControls* StartPage::listControls() const
{
    return mListControls;
}

HomeFolderNameField* StartPage::folderRenameField() const
{
    return mFolderRename;
}

HomeAllSpotsHeader* StartPage::allSpotsHeader() const
{
    return mAllSpotsHeader;
}

QWidget* StartPage::sampleNote() const
{
    return mSampleNote;
}

QWidget* StartPage::selectionFooter() const
{
    return mFooter;
}

void StartPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; the controller hears only of the page itself being shown or hidden. sync() runs in
    // any case, so the page is up to date even if shown() signals no change.
    if (!event->spontaneous()) {
        mController->shown();
        sync();
    }
}

void StartPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        mController->hidden();
}

// Draws the controller's state of now: the rows, their widgets, the notes and the footer.
DropRoute StartPage::importRoute()
{
    // The route captures the bus and not the page, so it can be copied into the card and the drop
    // targets; the bus has to outlive them.
    return {mServices.executor, [&bus = mServices.bus](const QUrl& url) { postHandHistoryImport(bus, url); }};
}

void StartPage::sync()
{
    std::vector<HomeBlock> blocks = mController->blocks();
    // Rows are remade only when the blocks differ, since a reset costs the list its current entry
    // and the rows their widgets. The second test forces the first build and any case where the
    // widgets have been retired.
    const bool remade = blocks != mModel->blocks() || mBlockWidgets.empty();
    if (remade) {
        // The rows are made again: the keys stay on the entry they were on.
        const std::optional<HomeBlocksListModel::Identity> current = currentEntry();
        // Both have to be read before the reset, which clears the current index. The identity
        // finds the entry again wherever it has moved; the row number is the fallback when it is
        // gone.
        const int currentRow = mBlocks->currentIndex().row();
        // The order matters: retiring notes which row has the focus while the old widgets are
        // still showing, the reset follows, and the new widgets then take that focus before the
        // list's current entry is restored.
        retireBlockWidgets();
        mModel->setBlocks(std::move(blocks));
        syncBlockWidgets();
        restoreCurrentEntry(current, currentRow);
    } else if (auto* grid = static_cast<HomeCardGrid*>(blockWidget(HomeBlock::Kind::recentsAndDrafts))) {
        // The cards follow the content in place; their row is measured again when it grows
        // or shrinks.
        const int width = mBlocks->viewport()->width();
        const int before = grid->heightForWidth(width);
        grid->refresh();
        if (grid->heightForWidth(width) != before) {
            // The grid is found in mBlockWidgets only while the model has its row, so firstRow()
            // has a value here.
            const auto row = mModel->firstRow(HomeBlock::Kind::recentsAndDrafts);
            mBlocks->setRowHidden(*row, grid->heightForWidth(width) == 0);
            mDelegate->rowsResized();
        }
    }
    // The painted rows draw the selection and the store's spots of now; rows made again paint
    // anyway.
    if (!remade)
        mDelegate->updateChangedRows();
    const HomeSelection::State& selection = mController->state().selection;
    if (QWidget* recents = blockWidget(HomeBlock::Kind::recentsAndDrafts)) {
        // The cast relies on makeBlockWidget(), which gives the card grid this effect and no
        // other. While dimmed the cards also let the mouse through, so they cannot be clicked in
        // selection mode.
        auto* effect = static_cast<QGraphicsOpacityEffect*>(recents->graphicsEffect());
        effect->setOpacity(selection.inMode ? dimmed : 1);
        // An effect draws through a pixmap of its own; at full opacity the cards draw directly.
        effect->setEnabled(selection.inMode);
        recents->setAttribute(Qt::WA_TransparentForMouseEvents, selection.inMode);
    }
    if (mSearchRow)
        mSearchRow->refresh();
    if (mListControls)
        mListControls->refresh();
    if (mAllSpotsHeader)
        mAllSpotsHeader->refresh();
    // A field started again over the one shown starts empty.
    if (mNewFolderEditor)
        mNewFolderEditor->nameField()->field()->refresh();
    syncFolderRename();
    // Visibility and texts are settled before place(), which reserves room only for what is
    // visible and measures the footer from its contents.
    mSampleNote->setVisible(mController->showsSampleNote());
    // For a selection made outside selection mode: two selected spots bring the footer up, the
    // same two with the mode on do not.
    mFooter->setVisible(!selection.inMode && !selection.ids.empty());
    mFooterCount->setText(mController->selectionCountText());
    syncSideCards();
    place();
    mBlocks->partsChanged();
}

// The model was reset, which took the rows' widgets with it: each row that draws a widget
// gets a new one.
void StartPage::syncBlockWidgets()
{
    // This editor is not kept over resets, so the old pointer would be left on a widget that the
    // view is deleting. makeBlockWidget() sets it again if its row is still there.
    mNewFolderEditor = nullptr;
    for (int row = 0; row < mModel->rowCount(); ++row) {
        const HomeBlock& block = mModel->blocks()[std::size_t(row)];
        if (QWidget* widget = makeBlockWidget(block)) {
            mBlocks->setIndexWidget(mModel->index(row), widget);
            mBlockWidgets[block.kind] = widget;
        }
    }
    if (QWidget* focused = mFocusedBlock ? blockWidget(*mFocusedBlock) : nullptr) {
        // A row such as the search row passes the focus to its text field; one without a line edit
        // takes it itself. This comes after all widgets are in the list, so the target already has
        // its place.
        auto* field = focused->findChild<QLineEdit*>();
        (field ? static_cast<QWidget*>(field) : focused)->setFocus(Qt::OtherFocusReason);
    }
    // A block with nothing to show yet takes no row: the list would give it a default height.
    // A spot's row always has one, so it is never hidden.
    using Kind = HomeBlock::Kind;
    for (int row = 0; row < mModel->rowCount(); ++row)
        if (const Kind kind = mModel->blocks()[std::size_t(row)].kind;
            kind != Kind::looseSpot && kind != Kind::folderSpot && kind != Kind::starredRow)
            mBlocks->setRowHidden(row, mDelegate->sizeHint({}, mModel->index(row)).height() == 0);
    mDelegate->rowsResized();
    mBlocks->partsChanged();
}

// The view deletes a row's widget only later, so the old ones would show until then.
// The row that held the keyboard focus hands it to its new widget.
void StartPage::retireBlockWidgets()
{
    mFocusedBlock.reset();
    // Read before anything is hidden: hiding a widget that holds the focus makes Qt move the focus
    // elsewhere, and the row it was in could no longer be told.
    const QWidget* focused = QApplication::focusWidget();
    for (const auto& [kind, widget] : mBlockWidgets) {
        if (!widget)
            continue;
        if (focused && (widget == focused || widget->isAncestorOf(focused)))
            mFocusedBlock = kind;
        widget->hide();
    }
    mBlockWidgets.clear();
}

// Returns null for a kind that the delegate paints. The search row, the header, the controls and
// the card grid are made once and handed out again, with their inner state; the notes and the
// folder editor are made anew at each call.
QWidget* StartPage::makeBlockWidget(const HomeBlock& block)
{
    switch (block.kind) {
    case HomeBlock::Kind::searchRow:
        if (!mSearchRow) {
            mSearchRow = new HomeSearchRow(*mController, mServices.theme);
            // A view deletes its index widgets when the model is reset. Without this call the
            // member would be left pointing at a deleted row; the same holds for the other kept
            // widgets below.
            HomeBlockDelegate::keepAcrossResets(*mSearchRow);
        }
        return mSearchRow;
    case HomeBlock::Kind::allSpotsHeader:
        if (!mAllSpotsHeader) {
            mAllSpotsHeader = new HomeAllSpotsHeader(*mController, mServices.theme);
            HomeBlockDelegate::keepAcrossResets(*mAllSpotsHeader);
        }
        return mAllSpotsHeader;
    case HomeBlock::Kind::listControls:
        if (!mListControls) {
            mListControls = new HomeListControls(*mController, mServices.theme);
            HomeBlockDelegate::keepAcrossResets(*mListControls);
        }
        return mListControls;
    case HomeBlock::Kind::noMatchNote:
    case HomeBlock::Kind::emptyNote:
        return new Note({block.text, false}, std::nullopt, {}, QStringLiteral("Dismiss"), mServices.theme);
    case HomeBlock::Kind::recentsAndDrafts:
        // Kept while the rows under it change, so its cards that still show the same stay.
        if (!mCardGrid) {
            mCardGrid = new HomeCardGrid(*mController, mServices.theme);
            // sync() casts the grid's effect to this type without a test, so it has to be set as
            // soon as the grid exists.
            mCardGrid->setGraphicsEffect(new QGraphicsOpacityEffect(mCardGrid));
            HomeBlockDelegate::keepAcrossResets(*mCardGrid);
        } else {
            // A grid handed out again still shows the content of its last use.
            mCardGrid->refresh();
        }
        return mCardGrid;
    case HomeBlock::Kind::newFolderEditor: {
        mNewFolderEditor = new HomeNewFolderEditor(*mController, mServices.theme);
        return mNewFolderEditor;
    }
    default: return nullptr;
    }
}

void StartPage::buildFooter()
{
    auto* layout = new QHBoxLayout(mFooterContent);
    layout->setContentsMargins(0, 0, 0, 0);
    mFooterCount = new QLabel(mFooterContent);
    mFooterCount->setTextFormat(Qt::PlainText);
    // Plain buttons as wide as their titles.
    auto button = [this](const QString& title, auto action) {
        auto* made = new HomePlainButton(mServices.theme, mFooterContent);
        made->setText(title);
        made->setAccessibleName(title);
        made->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        made->setCursor(Qt::PointingHandCursor);
        // styleFooter() finds this label with findChild() to give it font and ink, so each button
        // has to keep a label of its own.
        auto* label = new QLabel(title, made);
        label->setTextFormat(Qt::PlainText);
        auto* line = new QHBoxLayout(made);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(label);
        // The action is a member function of the controller, which is also the receiver, so the
        // connection ends with the controller.
        connect(made, &QAbstractButton::clicked, mController, action);
        return made;
    };
    mFooterDelete = button(QStringLiteral("Delete"), &StartPageController::deleteSelected);
    mFooterCancel = button(QStringLiteral("Cancel"), &StartPageController::clearSelection);
    mFooterHint = new QLabel(QStringLiteral("Ctrl-click: toggle · Shift-click: range · Esc: clear"), mFooterContent);
    mFooterHint->setTextFormat(Qt::PlainText);
    layout->addWidget(mFooterCount);
    layout->addWidget(mFooterDelete);
    layout->addWidget(mFooterCancel);
    layout->addStretch(1);
    layout->addWidget(mFooterHint);
    styleFooter();
}

// Every text of the footer is the 11-point style, the weight changed where it stands out.
void StartPage::styleFooter()
{
    const double ws = mEnv.ws();
    const Appearance appearance = mServices.theme.appearance();
    auto* line = static_cast<QHBoxLayout*>(mFooterContent->layout());
    line->setSpacing(px(footerSpacing * ws));
    // Room above and below the buttons for their focus ring, which stands a point out from the
    // text.
    const int ringRoom = int(std::ceil(FocusRing::standard().width + ws));
    line->setContentsMargins(0, ringRoom, 0, ringRoom);
    auto style = [&](QLabel* label, std::optional<QFont::Weight> weight, const NamedColor& colour) {
        label->setFont(TypeStyle::caption.font(ws, weight));
        // Inside a button a label would take the button's text role otherwise.
        label->setForegroundRole(QPalette::WindowText);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour.resolve(appearance));
        label->setPalette(palette);
    };
    style(mFooterCount, QFont::DemiBold, Palette::textPrimary);
    style(mFooterDelete->findChild<QLabel*>(), QFont::Medium, Palette::danger);
    style(mFooterCancel->findChild<QLabel*>(), std::nullopt, Palette::textPrimary);
    style(mFooterHint, std::nullopt, Palette::textSecondary);
}

// The rename field stands over the folder's name in the column; it goes when the rename ends
// or the folder's row does.
void StartPage::syncFolderRename()
{
    const auto& renaming = mController->state().renamingFolderID;
    // Without a value in two cases: no folder is being renamed, or the folder has no row in the
    // list now.
    const auto row = renaming ? mModel->row(*renaming) : std::nullopt;
    if (!row || mFolderRenameID != renaming) {
        if (mFolderRename) {
            // The rename can end from within the field's own event, such as losing the focus, so
            // the field is hidden at once and deleted only on a later turn.
            mFolderRename->hide();
            mFolderRename->deleteLater();
        }
        mFolderRenameID.reset();
    }
    if (!row)
        return;
    if (!mFolderRename) {
        // The field is a child of the viewport, so the rectangles the delegate gives for a row can
        // be used as they are.
        mFolderRename = HomeFolderNameField::forRename(*mController, *renaming, mServices.theme, mBlocks->viewport());
        mFolderRenameID = renaming;
        mFolderRename->show();
    }
    const QRect name = mDelegate->folderNameRect(mModel->index(*row));
    const int height = mFolderRename->sizeHint().height();
    // Centred on the name, whatever the heights: with the name's centre at 100 and a field 22
    // high, the top goes to 89.
    mFolderRename->move(name.left(), name.center().y() - height / 2);
    mFolderRename->resize(mFolderRename->width(), height);
}

void StartPage::syncSideCards()
{
    const HomeSearch::Result& content = mController->content();
    std::vector<HomeRangesCard::Entry> ranges;
    for (const SavedRange& range : content.ranges) {
        const std::shared_ptr<RangeModel> model = savedRange(mServices.library, range.id);
        // The name comes from the content, the weight from the library's model; a range that the
        // library does not have is still listed, with weight 0.
        ranges.push_back({range.id, QString::fromStdString(range.name), model ? RangeLibrary::totalWeight(*model) : 0});
    }
    mRangesCard->setContent(content.searching, std::move(ranges));
    mHandsCard->setContent(content.uploads, content.uploadsUnreadable, std::chrono::system_clock::now());

    // Both cards are hidden first and only those the content asks for are shown again. mSidePlaces
    // keeps them in that order, which place() stacks from top to bottom and tabOrder() follows.
    mSidePlaces.clear();
    mRangesCard->hide();
    mHandsCard->hide();
    for (const HomeSideCard card : content.sideCards()) {
        QWidget* shown = card == HomeSideCard::ranges ? static_cast<QWidget*>(mRangesCard) : mHandsCard;
        shown->show();
        mSidePlaces.push_back(shown);
    }
}

// Lays the columns out for the page's width: the metrics decide whether the side cards sit
// in their own column or under the header actions.
void StartPage::place()
{
    // paintEvent() draws a surface at each plain button's rectangle, so a moved button needs the
    // page painted again. The old rectangles are kept to tell at the end whether any has moved.
    std::array<QRect, 4> buttonsBefore;
    for (std::size_t i = 0; i < mActions.size(); ++i)
        buttonsBefore[i] = mActions[i]->geometry();
    const double ws = mEnv.ws();
    mMetrics = HomeLayout::resolve(width(), ws);
    mController->setCardGrid(mMetrics.gridColumns, mMetrics.zoom);
    // Two factors are at work: the page's margins and the gaps between columns follow the zoom of
    // the resolved metrics, the spacing between neighbouring parts follows the workspace scale.
    const double z = mMetrics.zoom;
    double top = pageTop * z;
    if (mSampleNote->isVisible()) {
        const int noteWidth = std::max(0, width() - px(2 * pageSide * z));
        const int noteHeight = mSampleNote->heightForWidth(noteWidth);
        mSampleNote->setGeometry(px(pageSide * z), px(top), noteWidth, noteHeight);
        // With both factors 1 and a note 16 high, the columns start at 28 + 16 + 24 = 68 instead
        // of 28.
        top += noteHeight + sampleNoteBottom * ws;
    }
    const double left = pageSide * z;
    double y = top;
    for (HomeActionButton* button : mActions) {
        const int height = button->sizeHint().height();
        button->setGeometry(px(left), px(y), px(mMetrics.leadingWidth), height);
        // From 28 at scale 1, with the first button primary and 36 high and three others 32 high,
        // y runs 76, 116, 156, 196. The line after the loop takes off the last gap, so y becomes
        // 188, the bottom edge of the column.
        y += height + actionGap * ws + (button->isPrimary() ? afterNewSpot * ws : 0);
    }
    y -= actionGap * ws;
    const double middle = left + mMetrics.leadingWidth + columnGap * z;
    // The list reaches down to the page's bottom edge and the footer floats over it. A page
    // shorter than the top margin gets a height of 0, not a negative one.
    mBlocks->setGeometry(px(middle), px(top), px(mMetrics.mainWidth), std::max(0, height() - px(top)));

    const bool inRightColumn = mMetrics.trailingWidth.has_value();
    // Without a trailing column the side cards continue the first one: they take its left edge and
    // width and start below the buttons, at 188 + 30 = 218 in the example above.
    double sideX = inRightColumn ? middle + mMetrics.mainWidth + columnGap * z : left;
    double sideY = inRightColumn ? top : y + sideCardsTop * z;
    const double sideWidth = inRightColumn ? *mMetrics.trailingWidth : mMetrics.leadingWidth;
    for (QWidget* place : mSidePlaces) {
        // A card with a note wraps it to the width; one of rows alone has its own height.
        const int height =
            place->hasHeightForWidth() ? place->heightForWidth(px(sideWidth)) : place->sizeHint().height();
        place->setGeometry(px(sideX), px(sideY), px(sideWidth), height);
        sideY += height + sideCardGap * ws;
    }

    if (mFooter->isVisible()) {
        // The margins are set before the size hint is read, since they are part of the height by
        // which the footer is placed above the bottom edge.
        mFooter->layout()->setContentsMargins(px(footerSide * ws), px(footerEnd * ws), px(footerSide * ws),
                                              px(footerEnd * ws));
        const int height = mFooter->layout()->sizeHint().height();
        mFooter->setGeometry(0, this->height() - height, width(), height);
        mFooter->raise();
    }
    // The field and the panel stand on a row: the rows are laid out first.
    if (mEditing->isActive())
        mBlocks->doItemsLayout();
    mEditing->sync();
    // Runs at the end because the order depends on the metrics just resolved and on the parts that
    // sync() may have remade.
    orderTabs();
    // The page lifts the header actions' surfaces itself; what moves over it repaints by itself.
    for (std::size_t i = 0; i < mActions.size(); ++i)
        if (mActions[i]->geometry() != buttonsBefore[i]) {
            update();
            break;
        }
}

void StartPage::applyScale()
{
    mSampleNote->setFont(TypeStyle::control.font(mEnv.ws()));
    styleFooter();
    if (mModel->rowCount() > 0) {
        retireBlockWidgets();
        syncBlockWidgets();
    }
    // Comes last: the heights of the buttons, the wrapped note and the footer follow from the
    // scale and fonts that have just been set.
    place();
}

void StartPage::applyAppearance()
{
    QPalette palette = mSampleNote->palette();
    // A palette stores the resolved colour, so labels keep the old ink until it is set again. The
    // canvas and the surfaces are resolved in paintEvent() and need only the repaint below.
    palette.setColor(QPalette::WindowText, Palette::textSecondary.resolve(mServices.theme.appearance()));
    mSampleNote->setPalette(palette);
    styleFooter();
    update();
}

void StartPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
    // Row heights can depend on the list's width, so they are measured again after place() has set
    // it.
    mDelegate->rowsResized();
}

// Esc that no field or list inside the page took for itself.
void StartPage::keyPressEvent(QKeyEvent* event)
{
    // escape() acts on the state and reports whether it had anything to leave, so it has to be the
    // last test. When it had nothing, the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && mController->escape()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A click on the blank page, or on text that takes no click, takes the keys out of a field as a
// click on a control does: a folder name being typed is committed.
void StartPage::mousePressEvent(QMouseEvent* event)
{
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// Returning true ends the event here; anything else still reaches the list, which does its own
// work with it. Hover only stores the point and repaints the rows that changed.
bool StartPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mBlocksViewport) {
        if (HomeSpotEntry::isRestyle(*event))
            mDelegate->spotEntry().dropPictures();
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            mDelegate->spotEntry().setHoverPoint(static_cast<QHoverEvent*>(event)->position().toPoint());
            mDelegate->updateChangedRows();
            break;
        case QEvent::HoverLeave:
            mDelegate->spotEntry().setHoverPoint(std::nullopt);
            mDelegate->updateChangedRows();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (entryMouseEvent(static_cast<QMouseEvent*>(event)))
                return true;
            break;
        case QEvent::ContextMenu: {
            const auto* menu = static_cast<QContextMenuEvent*>(event);
            if (mEditing->contextMenu(menu->pos(), menu->globalPos()))
                return true;
            break;
        }
        default: break;
        }
    }
    if (watched == mBlocks && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool presses = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // pressCurrentEntry() reads the current index without checking it, so takesKeys() has to
        // hold first. Keys on other rows go on to the list.
        if (presses && key->modifiers() == Qt::NoModifier && HomeBlocksView::takesKeys(mBlocks->currentIndex())) {
            pressCurrentEntry();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A click reads its own modifiers. The second press of a double-click and its release do
// nothing more: the first click has acted already.
bool StartPage::entryMouseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = mBlocks->indexAt(at);
    // A cell is one spot within a row; a Starred row can hold several. A folder's row has no cell
    // of that sort and is recognised below by its kind, within its content rectangle only.
    const auto cell = index.isValid() ? mDelegate->cellAt(index, at) : std::nullopt;
    const bool onEntry = cell.has_value();
    const bool onFolder =
        index.isValid() && mDelegate->contentRect(index).contains(at) &&
        HomeBlock::Kind(index.data(HomeBlocksListModel::kindRole).toInt()) == HomeBlock::Kind::folderSection;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mIgnoreRelease = false;
        // A persistent index follows its row when others come or go and turns invalid when the
        // model is reset, so a release after the rows were remade does not act on whatever row
        // stands there now.
        mPressedRow = (onEntry || onFolder) && event->button() == Qt::LeftButton ? QPersistentModelIndex(index)
                                                                                 : QPersistentModelIndex();
        mPressedAt = at;
        return false;
    case QEvent::MouseButtonDblClick:
        // Qt sends press, release, double-click, release. The first release has acted as a click,
        // and this flag makes the last one do nothing.
        mIgnoreRelease = true;
        if (onFolder && mDelegate->folderNameRect(index).contains(at)) {
            mController->beginFolderRename(index.data(HomeBlocksListModel::folderIDRole).value<Uuid>());
            return true;
        }
        return onEntry || onFolder;
    case QEvent::MouseMove:
        // The distance is the sum of both axes: with a start distance of 10, moving from (100, 50)
        // to (106, 54) is just enough.
        if (mPressedRow.isValid() && (event->buttons() & Qt::LeftButton) &&
            (at - mPressedAt).manhattanLength() >= QApplication::startDragDistance()) {
            const QModelIndex pressed = mPressedRow;
            // The press is spent before the drag starts, so later moves cannot start a second one
            // and the release does not count as a click. The spot is the one under the press
            // point, not the one the pointer has reached.
            mPressedRow = QPersistentModelIndex();
            if (const auto dragged = mDelegate->cellAt(pressed, mPressedAt))
                dragSpot(dragged->spotID, dragged->inStarred);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease: {
        // Any release ends the press. It counts as a click only with the left button, not after a
        // double-click, and on the row where it began.
        const QPersistentModelIndex pressed = std::exchange(mPressedRow, QPersistentModelIndex());
        if (event->button() != Qt::LeftButton || std::exchange(mIgnoreRelease, false) || !(onEntry || onFolder) ||
            pressed != index)
            return false;
        if (onFolder) {
            const Uuid folderID = index.data(HomeBlocksListModel::folderIDRole).value<Uuid>();
            // The cross is tested first, so a click on it asks about deleting without also opening
            // or closing the folder. A folder that is being renamed does not toggle either.
            if (const auto cross = mDelegate->deleteCross(index, true); cross && cross->contains(QPointF(at)))
                mController->requestFolderDelete(folderID);
            else if (mController->state().renamingFolderID != folderID)
                mController->toggleFolder(folderID, event->modifiers() & Qt::AltModifier);
            return false;
        }
        // A cell may have no star, and then the click goes to the spot itself. False is returned
        // so the list can finish its own handling of the press.
        const auto star = mDelegate->starRect(*cell);
        mDelegate->click(*cell, star && star->contains(QPointF(at)), event->modifiers());
        return false;
    }
    default: return false;
    }
}

// Only a saved row with folders to drop it on drags, outside selection mode; it carries the
// spot's id as upper-case text.
void StartPage::dragSpot(const Uuid& spotID, bool inStarred)
{
    const auto entry = mDelegate->spotEntry().entry(spotID, true, inStarred, true);
    if (!entry || !entry->canDrag)
        return;
    const Uuid id = entry->key.spotID;
    // The drag starts in a function handed to the controller, so the viewport is watched by a
    // guarded pointer and the drag is dropped if it has gone.
    QPointer<QWidget> source = mBlocks->viewport();
    mController->dragSpot(id, [source, id] {
        if (!source)
            return;
        auto* drag = new QDrag(source);
        auto* data = new QMimeData;
        data->setText(toQString(id.uuidString()).toUpper());
        drag->setMimeData(data);
        // Runs until the drop or the cancelling. The drag owns its data, and Qt disposes of the
        // drag itself, so nothing is deleted here.
        drag->exec(Qt::MoveAction | Qt::CopyAction);
    });
}

// The one list of Tab stops, used for the keys inside the page and for the window's chain. It may
// contain hidden or disabled widgets; focusNextPrevChild() leaves those out at the moment of the
// key press.
std::vector<QWidget*> StartPage::tabOrder() const
{
    std::vector<QWidget*> order;
    // What Tab stops on inside a part, in the order its pieces were made.
    const auto add = [&order](QWidget* part) {
        if (!part)
            return;
        QList<QWidget*> pieces{part};
        pieces += part->findChildren<QWidget*>();
        // A piece with a focus proxy is left out because the focus would land on the proxy, and it
        // would count twice if that is listed too.
        for (QWidget* piece : pieces)
            if ((piece->focusPolicy() & Qt::TabFocus) && !piece->focusProxy())
                order.push_back(piece);
    };
    for (HomeActionButton* button : mActions)
        add(button);
    // Follows the picture on screen: cards under the actions come right after them, cards in their
    // own column after the list.
    const bool sideUnderActions = !mMetrics.trailingWidth.has_value();
    if (sideUnderActions)
        for (QWidget* card : mSidePlaces)
            add(card);
    add(mSearchRow);
    // The cards are added one by one, recents before drafts, because the grid keeps cards that
    // still show the same. The order in which they were made is then no longer the order in which
    // they stand.
    if (auto* grid = static_cast<HomeCardGrid*>(blockWidget(HomeBlock::Kind::recentsAndDrafts)))
        for (const auto* cards : {&grid->recentCards(), &grid->draftCards()})
            for (HomeSpotCard* card : *cards)
                add(card);
    add(mAllSpotsHeader);
    add(mListControls);
    add(mNewFolderEditor);
    // The list alone: the rows' controls inside it stand above.
    order.push_back(mBlocks);
    if (!sideUnderActions)
        for (QWidget* card : mSidePlaces)
            add(card);
    add(mFooterDelete);
    add(mFooterCancel);
    return order;
}

// The window's focus chain follows the order too, for what comes into the page from outside.
// The list is left out of it: the controls in its rows are its descendants, which the chain
// cannot order around it; Tab finds its place from the order itself.
void StartPage::orderTabs()
{
    std::vector<QWidget*> order = tabOrder();
    std::erase(order, static_cast<QWidget*>(mBlocks));
    // Links neighbours pairwise, so A, B, C gives A to B and B to C. Rows that are made again
    // enter the chain at its end, which is why place() repeats this.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool StartPage::focusNextPrevChild(bool next)
{
    const std::vector<QWidget*> order = tabOrder();
    const auto takes = [](const QWidget* widget) {
        return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
    };
    const auto at = std::ranges::find(order, QApplication::focusWidget());
    // The focus is on something the page does not list, so there is no position to step from and
    // Qt's own chain decides.
    if (at == order.end())
        return QWidget::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const std::ptrdiff_t step = next ? 1 : -1;
    // The index is signed so that it can run below zero: from position 2 backwards it tries 1 and
    // 0 and stops at -1.
    for (std::ptrdiff_t i = (at - order.begin()) + step; i >= 0 && i < std::ptrdiff_t(order.size()); i += step)
        if (takes(order[std::size_t(i)])) {
            order[std::size_t(i)]->setFocus(reason);
            return true;
        }
    // Past either end: on to what the window holds beyond the page, else round to the other end.
    for (QWidget* beyond = next ? (*at)->nextInFocusChain() : (*at)->previousInFocusChain(); beyond && beyond != *at;
         beyond = next ? beyond->nextInFocusChain() : beyond->previousInFocusChain())
        if (beyond != this && !isAncestorOf(beyond) && takes(beyond) && beyond->window() == window()) {
            beyond->setFocus(reason);
            return true;
        }
    QWidget* wrap = nullptr;
    // Nothing outside the page takes the focus, so it goes round: forwards to the first usable
    // stop, backwards to the last. With no usable stop at all Qt decides.
    if (next) {
        if (const auto first = std::ranges::find_if(order, takes); first != order.end())
            wrap = *first;
    } else if (const auto last = std::ranges::find_if(order.rbegin(), order.rend(), takes); last != order.rend()) {
        wrap = *last;
    }
    if (!wrap)
        return QWidget::focusNextPrevChild(next);
    wrap->setFocus(reason);
    return true;
}

// Return or Space on the list's current entry: a plain click on it, outside its star.
void StartPage::pressCurrentEntry()
{
    const QModelIndex index = mBlocks->currentIndex();
    if (HomeBlock::Kind(index.data(HomeBlocksListModel::kindRole).toInt()) == HomeBlock::Kind::folderSection) {
        mController->toggleFolder(index.data(HomeBlocksListModel::folderIDRole).value<Uuid>(), false);
        return;
    }
    const std::vector<HomeBlockDelegate::Cell> cells = mDelegate->cells(index);
    // The row may hold fewer cells than the remembered cell number, in which case the key does
    // nothing.
    if (mBlocks->currentCell() < int(cells.size()))
        mDelegate->click(cells[std::size_t(mBlocks->currentCell())], false, Qt::NoModifier);
}

// The entry the list's keys are on, as the rows name it: a spot's row or Starred copy, or a
// folder's row.
std::optional<HomeBlocksListModel::Identity> StartPage::currentEntry() const
{
    const QModelIndex index = mBlocks->currentIndex();
    // An index that takes no keys, an invalid one included, names no entry, so nothing has to be
    // found again after the reset.
    if (!HomeBlocksView::takesKeys(index))
        return std::nullopt;
    switch (HomeBlock::Kind(index.data(HomeBlocksListModel::kindRole).toInt())) {
    case HomeBlock::Kind::folderSection: return index.data(HomeBlocksListModel::folderIDRole).value<Uuid>();
    case HomeBlock::Kind::starredRow: {
        const QVariantList ids = index.data(HomeBlocksListModel::spotIDsRole).toList();
        if (mBlocks->currentCell() >= ids.size())
            return std::nullopt;
        // The same spot can stand in Starred and in the list below, so the section is part of the
        // key; without it the keys could jump from one copy to the other. A folder is named by its
        // bare id.
        return HomeCardProbe::Key{HomeCardProbe::Section::starred, ids[mBlocks->currentCell()].value<Uuid>()};
    }
    default:
        return HomeCardProbe::Key{HomeCardProbe::Section::allSpots,
                                  index.data(HomeBlocksListModel::spotIDRole).value<Uuid>()};
    }
}

void StartPage::restoreCurrentEntry(const std::optional<HomeBlocksListModel::Identity>& entry, int rowBefore)
{
    const auto row = entry ? mModel->row(*entry) : std::nullopt;
    if (!row) {
        // Gone from the list: the keys stay near where it stood.
        if (rowBefore < 0 || mModel->rowCount() == 0)
            return;
        // If row 9 held the keys and 6 rows are left, the search starts at row 5 and goes upwards
        // past hidden rows and rows without keys. If none is found, the list stays without a
        // current entry.
        const int near = std::min(rowBefore, mModel->rowCount() - 1);
        for (int at = near; at >= 0; --at)
            if (!mBlocks->isRowHidden(at) && HomeBlocksView::takesKeys(mModel->index(at))) {
                mBlocks->setCurrentEntry(mModel->index(at), 0);
                return;
            }
        return;
    }
    int cell = 0;
    if (const auto* key = std::get_if<HomeCardProbe::Key>(&*entry);
        key && key->section == HomeCardProbe::Section::starred) {
        const auto& ids = mModel->blocks()[std::size_t(*row)].spotIDs;
        // The cell is the spot's present position in the row: third in the list gives cell 2, even
        // if it stood elsewhere before. Other entries use cell 0.
        cell = int(std::ranges::find(ids, key->spotID) - ids.begin());
    }
    mBlocks->setCurrentEntry(mModel->index(*row), cell);
}

// Brings a row to the top or the centre of the column; a row that is not there leaves the
// column where it is.
void StartPage::scrollTo(const HomeScroll& scroll)
{
    // The row asked for may come from a change the list does not show yet, so the rows are brought
    // up to date first. The layout below is forced for the same reason: the rectangle is read from
    // it.
    sync();
    const auto row = mModel->row(scroll.identity);
    if (!row)
        return;
    mBlocks->doItemsLayout();
    QScrollBar* bar = mBlocks->verticalScrollBar();
    const QRect rect = mBlocks->visualRect(mModel->index(*row));
    // The rectangle is relative to what is in view, so the offset is added to the bar's value.
    // With the bar at 200 and a row 40 high at 350, top gives 550; centred in a viewport 500 high
    // it is 200 + 369 - 250 = 319. The clamp stops at the ends of the list.
    const int offset =
        scroll.align == HomeScroll::Align::top ? rect.top() : rect.center().y() - mBlocks->viewport()->height() / 2;
    const int target = std::clamp(bar->value() + offset, bar->minimum(), bar->maximum());
    // A scroll still running would overwrite a value set directly. A new animation starts from
    // wherever the old one had got to.
    mScrollAnimation->stop();
    if (!scroll.animated) {
        bar->setValue(target);
        return;
    }
    mScrollAnimation->setStartValue(bar->value());
    mScrollAnimation->setEndValue(target);
    mScrollAnimation->start();
}

bool StartPage::event(QEvent* event)
{
    // A side card whose content changed its height asks its parent, the page, to lay it out.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void StartPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mServices.theme.appearance();
    // The canvas goes down first over the whole page, then the surfaces; the buttons are child
    // widgets and paint themselves on top.
    painter.fillRect(rect(), Palette::canvas.resolve(appearance));
    const QColor surface = Palette::surface.resolve(appearance);
    // The side cards lift their own surfaces.
    for (HomeActionButton* button : mActions) {
        if (button->isPrimary())
            continue;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(button->geometry()), button->radius(), button->radius());
        // A child's painting is clipped to its own rectangle, so the page draws the shadow that
        // reaches beyond the button. Primary buttons are passed over and get no surface from here.
        LiftedSurface::paint(painter, shape, surface, Shadow::card(), appearance);
    }
}

} // namespace corvane
