/*
 * Puts a spot's hand on screen as an entry form or as the played hand in one of three modes, and
 * writes the replay cursor that its rows and rail move. refresh() reads the content through the
 * input callback, show() picks form or played hand, and showPlayed() brings the meta line, felt,
 * rail and rows up to date, keeping the rows where they already show the content. Actions run the
 * other way: a cursor move is written to the spot's stored replay and then read back by refresh().
 * mMode, mRail and mShown are the state these steps share, and applyMode() has to follow each
 * building of rows, because it decides which of them are visible.
 */
#include "Corvane/views/hands/HandBlockView.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/hands/HandBlockDisplay.h"
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/hands/PlayedHandStore.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/hands/AliasRenamePopoverView.h"
#include "Corvane/views/hands/HandBlockRows.h"
#include "Corvane/views/hands/HandCardPickerView.h"
#include "Corvane/views/hands/HandEntryForm.h"
#include "Corvane/views/hands/HandFeltV4View.h"
#include "Corvane/views/hands/HandRailView.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Only measured, by streetLabelWidth(); a row title wider than these six would have to be added
// here for the width to allow for it.
const std::array<QString, 6>& streetTitles()
{
    static const std::array<QString, 6> titles{u"PREFLOP"_s, u"FLOP"_s,     u"TURN"_s,
                                               u"RIVER"_s,   u"SHOWDOWN"_s, u"HAND OVER"_s};
    return titles;
}

// Used both to build the small buttons and to relabel them through setSpec(), so that a button
// changes its title and nothing else.
PushButton::Spec smallButton(QString title)
{
    return {std::move(title), MacControlSize::small, false, true, false, std::nullopt, std::nullopt, std::nullopt};
}

} // namespace

// The action-strip switch

ActionStripSwitch::ActionStripSwitch(Binding<bool> isOn, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mIsOn(std::move(isOn)), mEnv(this, theme)
{
    // The one source of the wording: the accessible name, the size hint and the painting all read
    // it back through text().
    setText(u"action strip"_s);
    // A button that is not checkable ignores setChecked(), so without this refresh() could not
    // turn the capsule to its accent colours.
    setCheckable(true);
    mEnv.setSwitch(true, std::nullopt, help);
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
    // The size policy is fixed, so the size hint is the size; the layout has to be told when the
    // scale behind it changes.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &QWidget::updateGeometry);
}

void ActionStripSwitch::refresh()
{
    // setChecked() does not go through nextCheckState(), so copying the binding into the checked
    // flag writes nothing back.
    setChecked(mIsOn.get());
    update();
}

// Qt calls this on a click. It flips the bound value and not the button's own flag, then reads the
// value back, so the switch shows what the binding really holds.
void ActionStripSwitch::nextCheckState()
{
    mIsOn.set(!mIsOn.get());
    refresh();
}

QSize ActionStripSwitch::sizeHint() const
{
    const double ws = mEnv.ws();
    const QFont font = HandBlockRows::entryStyle().font(ws);
    return QSizeF(std::ceil(QFontMetricsF(font).horizontalAdvance(text())) + 2 * 9 * ws,
                  HandBlockRows::entryStyle().lineHeightAt(ws) + 2 * ws)
        .toSize();
}

void ActionStripSwitch::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    const QColor color = (isChecked() ? Palette::accent : Palette::textSecondary).resolve(appearance);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that the 1-wide outline, centred on its path, stays inside
    // the widget: in a height of 18 the path is 17 high, and the radius of 8.5 makes the ends half
    // circles.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen((isChecked() ? Palette::accent : Palette::border).resolve(appearance), 1));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setFont(HandBlockRows::entryStyle().font(ws));
    painter.setPen(color);
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
}

// The block

HandBlockView::HandBlockView(Inputs inputs, const Theme& theme, QWidget* parent)
    : QWidget(parent), mInputs(std::move(inputs)), mEnv(this, theme), mMode(storedHandBlockViewMode(mInputs.defaults))
{
    // The switch's binding captures this reference and not the block, since the switch can sit in
    // a card outside it; the preferences have to outlive both.
    Preferences& defaults = mInputs.defaults;
    mAccessory = new QWidget;
    // The block owns the accessory until a card takes it, so it is freed even when no card ever
    // does.
    mAccessory->setParent(this);
    auto* accessoryRow = new QHBoxLayout(mAccessory);
    accessoryRow->setContentsMargins(0, 0, 0, 0);
    // The click only sets the session's flag; the handEntryOpenChanged connection below then runs
    // refresh(), which swaps the form in.
    mEdit = new PushButton(
        smallButton(u"Resume"_s), [this] { mInputs.session.setHandEntryOpen(true); }, theme);
    mEdit->setVisible(false);
    mStripSwitch = new ActionStripSwitch({[&defaults] { return defaults.readsAsTrue(stripShownKey); },
                                          [&defaults](const bool& on) { defaults.setBoolean(stripShownKey, on); }},
                                         theme);
    // Made before the row is filled, because the form supplies the row's first widget.
    mEntry = new HandEntryForm({mInputs.session, mInputs.store, mInputs.settings}, theme);
    accessoryRow->addWidget(mEntry->accessory(), 0, Qt::AlignVCenter);
    accessoryRow->addWidget(mEdit, 0, Qt::AlignVCenter);
    accessoryRow->addWidget(mStripSwitch, 0, Qt::AlignVCenter);
    // The setting is app-wide, so it can change from outside this block; this keeps the switch in
    // step, and other keys are ignored.
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (key == stripShownKey)
            mStripSwitch->refresh();
    });

    mColumn = new QVBoxLayout(this);
    mColumn->setContentsMargins(0, 0, 0, 0);
    mEntrySlot = new QWidget(this);
    mEntrySlot->setAccessibleName(u"Hand entry"_s);
    auto* entryColumn = new QVBoxLayout(mEntrySlot);
    entryColumn->setContentsMargins(0, 0, 0, 0);
    entryColumn->addWidget(mEntry);
    mColumn->addWidget(mEntrySlot);
    mPlayed = new QWidget(this);
    mPlayedColumn = new QVBoxLayout(mPlayed);
    mPlayedColumn->setContentsMargins(0, 0, 0, 0);
    mColumn->addWidget(mPlayed);

    // Unchanged text is dropped, so only a real edit reaches the store. mNoteText is set before
    // storing, so the field already reads the new text if the store causes a refresh.
    mNote = new MacTextField({[this] { return mNoteText; },
                              [this](const QString& text) {
                                  if (text == mNoteText)
                                      return;
                                  mNoteText = text;
                                  storeNote(text);
                              }},
                             {.label = noteLabel, .prompt = notePrompt, .size = MacControlSize::small}, theme);
    mNote->setVisible(false);

    mModeRow = new QWidget;
    auto* modeRow = new QHBoxLayout(mModeRow);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(0);
    mModeControl = new SegmentedControl(
        std::vector<SegmentedControl::Segment<HandBlockViewMode>>{{HandBlockViewMode::text, u"text"_s, std::nullopt},
                                                                  {HandBlockViewMode::table, u"table"_s, std::nullopt},
                                                                  {HandBlockViewMode::line, u"line"_s, std::nullopt}},
        Binding<HandBlockViewMode>{[this] { return mMode; },
                                   [this](const HandBlockViewMode& mode) { chooseMode(mode); }},
        {u"View"_s, MacControlSize::small, 0, true, std::nullopt, std::nullopt}, theme);
    modeRow->addWidget(mModeControl, 0, Qt::AlignVCenter);
    modeRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    mExpand = new PushButton(
        smallButton(u"Expand ↗"_s), [this] { mInputs.bus.post(Command::openHandTableLarge); }, theme);
    mCopy = new PushButton(
        smallButton(u"copy text"_s), [this] { copy(); }, theme);
    buttons->addWidget(mExpand, 0, Qt::AlignVCenter);
    buttons->addWidget(mCopy, 0, Qt::AlignVCenter);
    // The third item of the row, after the control and the stretch. applyScale() finds it as item
    // 2, so a widget added before it must change that index too.
    modeRow->addLayout(buttons);
    mTableSlot = new QWidget;
    mTableSlot->setAccessibleName(u"Table"_s);
    auto* table = new QVBoxLayout(mTableSlot);
    table->setContentsMargins(0, 0, 0, 0);
    table->setSpacing(0);
    // These stay in the column for the block's life; only the meta line and the rows come and
    // go with the content, so the note keeps the keyboard while its own typing is stored.
    mPlayedColumn->addWidget(mNote);
    mPlayedColumn->addWidget(mModeRow);
    mPlayedColumn->addWidget(mTableSlot);

    mToastHost = new ToastHost(Binding<ToastSlot>::of(mToast), theme, this);
    // The host lies over the block, and without this it would take clicks meant for the rows
    // beneath it.
    mToastHost->setAttribute(Qt::WA_TransparentForMouseEvents);

    mPickerAnchor = inWindowPopover(this, QString(), theme, [this] { return makePicker(); });
    // However the panel closes, it ends here, so a target does not outlast its picker and
    // picking() reads none again.
    connect(mPickerAnchor, &InWindowPanelAnchor::presentedChanged, this, [this](bool presented) {
        if (!presented)
            mPicking.reset();
    });

    connect(&mInputs.session, &SpotSession::handEntryOpenChanged, this, [this] { refresh(); });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { applyScale(); });
    applyScale();
    // Last, because show() touches the form, the note, the buttons and the played column, which
    // must all exist by then.
    refresh();
}

// The anchor is a child and is deleted by the base class, after mPicking is destroyed; a
// presentedChanged sent then would reset a member that no longer exists.
HandBlockView::~HandBlockView()
{
    // The anchor closes its panel; the block must not hear of it half gone.
    disconnect(mPickerAnchor, nullptr, this, nullptr);
}

double HandBlockView::streetLabelWidth(double ws)
{
    const QFont font = HandBlockRows::streetLabelStyle().font(ws);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& title : streetTitles())
        widest = std::max(widest, metrics.horizontalAdvance(title));
    // Rounded up so that the widest title is not cut: 66.4 becomes 67.
    return std::ceil(widest);
}

void HandBlockView::applyScale()
{
    const double ws = mEnv.ws();
    // Gaps are given at scale 1 and rounded after scaling. At 1.25 the 7 becomes 8.75 and so 9,
    // the 5 becomes 6.25 and so 6, and the 2 becomes 2.5 and so 3, as lround takes halves away
    // from zero.
    mColumn->setSpacing(int(std::lround(7 * ws)));
    mPlayedColumn->setSpacing(int(std::lround(7 * ws)));
    mTableSlot->layout()->setSpacing(int(std::lround(7 * ws)));
    static_cast<QHBoxLayout*>(mAccessory->layout())->setSpacing(int(std::lround(5 * ws)));
    mModeRow->layout()->setContentsMargins(0, int(std::lround(2 * ws)), 0, int(std::lround(2 * ws)));
    if (auto* buttons = mModeRow->layout()->itemAt(2)->layout())
        buttons->setSpacing(int(std::lround(6 * ws)));
    // The accessory is laid out by whichever card holds it, so its new size has to be announced
    // beyond this block.
    mAccessory->layout()->invalidate();
    mAccessory->updateGeometry();
}

void HandBlockView::refresh()
{
    show(mInputs.content());
}

void HandBlockView::show(const std::optional<HandBlockContent>& content)
{
    // Only a manual hand gets the form: while it has no streets yet, or while entry is open. A
    // manual hand with two streets and entry closed shows as played, and a hand that is not manual
    // does so even with entry open.
    const bool entryForm =
        content && content->isManual && (content->plan.streets.empty() || mInputs.session.handEntryOpen());
    // The outer optional tells "nothing shown yet" from "shown without a hand". A first call
    // without content therefore counts as a change and sets up the empty state, while a second one
    // does not.
    const bool changed = !mShown || *mShown != content;
    // Opening or closing entry can change the form without changing the content, so both are
    // compared.
    if (!changed && entryForm == mEntryForm)
        return;
    mEntryForm = entryForm;
    mEntrySlot->setVisible(entryForm);
    mEntry->accessory()->setVisible(entryForm);
    mEdit->setVisible(content && content->isManual && !entryForm);
    // The workspace's strip stands aside while a hand is entered, so its switch does too.
    mStripSwitch->setVisible(!entryForm);
    // Runs on a mere opening of the form as well, so that it starts from the hand as it is now.
    if (entryForm)
        mEntry->setContent(*content);
    mPlayed->setVisible(content && !entryForm);
    // When only the form opened or closed, the work ends here. Changed content goes on to
    // showPlayed() even behind the form, so the played part is already current when it comes back.
    if (!changed)
        return;
    mShown = content;
    if (content) {
        // The rail takes its place from the stored cursor, which is given as a street and an
        // action and needs the steps to be found among. Without a spot ID the rail keeps the index
        // it had.
        const std::vector<HandRail::Step> steps = HandRail::steps(*content);
        if (const std::optional<Uuid> spot = mInputs.session.spotID())
            mRail.seed(spot, content->cursor, steps, content->plan.cursorAction);
        // After the seeding, so that an override wins over the stored cursor.
        if (const std::optional<int> step = HandFeltV4View::feltStepOverride(int(steps.size())))
            mRail.index = std::size_t(*step);
    }
    // While the field has the focus its own text wins. Each edit is stored and can come back
    // through the content, and writing it into the field again would disturb the typing.
    if (!mNote->hasFieldFocus()) {
        mNoteText = content ? QString::fromStdString(content->contextNote) : QString();
        mNote->refresh();
    }
    if (!content) {
        clearRows();
        return;
    }
    if (content->isManual) {
        // A hand that has reached showdown is offered for editing; one that stopped earlier is
        // offered for resuming.
        const bool atShowdown = HandEntryEngine::state(content->plan).stage.showdown() != nullptr;
        mEdit->setSpec(smallButton(atShowdown ? u"Edit"_s : u"Resume"_s));
    }
    showPlayed(*content);
}

// The meta line and the rows go; the note, the mode row and the table stay in the column.
void HandBlockView::clearRows()
{
    // Dropped before the rows whose labels they were made for, so that renamePopover() cannot
    // return one tied to a deleted label.
    mRenamePopovers.clear();
    delete mMeta;
    mMeta = nullptr;
    qDeleteAll(mTextRows);
    mTextRows.clear();
    qDeleteAll(mLineRows);
    mLineRows.clear();
}

void HandBlockView::showPlayed(const HandBlockContent& content)
{
    // The cast holds because mMeta is only ever set to a HandMetaLineView, just below, or to null.
    // The line is replaced only when its data differs, and goes in at index 0 to stay above the
    // note.
    auto* meta = static_cast<HandMetaLineView*>(mMeta);
    if (!meta || meta->meta() != content.meta) {
        delete mMeta;
        mMeta = new HandMetaLineView(content.meta, mEnv.theme(), mInputs.settings, mPlayed);
        mPlayedColumn->insertWidget(0, mMeta);
    }
    // The note belongs to a tournament summary; without its number storeNote() would have nowhere
    // to write.
    mNote->setVisible(content.summaryNumber.has_value());
    // Kept current in every mode, so that choosing the table only has to show it.
    showTable(content);
    const int current = int(HandBlockDisplay::rowIndex(content.cursor, content.rows));
    if (rowsShow(content)) {
        // Only the cursor moved (or nothing the rows show changed): the rows stay, and with them
        // the focus and an open alias popover.
        for (HandStreetRowView* row : mTextRows)
            row->setRelation(HandBlockRows::relation(row->inputs().index, current));
        for (std::size_t i = 0; i < mLineRows.size(); ++i)
            mLineRows[i]->setCurrent(int(i) == current);
        applyMode();
    } else {
        rebuildRows(content, current);
    }
}

// Comparing the text rows is enough: the line rows are built in the same pass from the same rows
// and the same manual flag, so they go stale together.
bool HandBlockView::rowsShow(const HandBlockContent& content) const
{
    if (mTextRows.size() != content.rows.size())
        return false;
    // Worked out from the whole plan, so it is compared apart from the rows themselves.
    const std::vector<std::string> finalOrder = HandBlockDisplay::finalRowOrder(content.plan);
    for (std::size_t i = 0; i < mTextRows.size(); ++i) {
        const HandStreetRowView::Inputs& shown = mTextRows[i]->inputs();
        if (shown.row != content.rows[i] || shown.isManual != content.isManual || shown.finalOrder != finalOrder)
            return false;
    }
    return true;
}

// The street of the row holding the keyboard focus keeps it in the new rows: the focus moves
// there before the old rows go.
void HandBlockView::rebuildRows(const HandBlockContent& content, int current)
{
    const QWidget* focused = QApplication::focusWidget();
    // The focus may be on a label or card inside the row, so descendants count as well.
    const auto holdsFocus = [focused](const QWidget* row) {
        return focused && (row == focused || row->isAncestorOf(focused));
    };
    std::optional<std::size_t> focusedText;
    std::optional<std::size_t> focusedLine;
    for (std::size_t i = 0; i < mTextRows.size(); ++i)
        if (holdsFocus(mTextRows[i]))
            focusedText = i;
    for (std::size_t i = 0; i < mLineRows.size(); ++i)
        if (holdsFocus(mLineRows[i]))
            focusedLine = i;
    // The old rows leave the vectors but stay alive until the end, so applyMode() below sees only
    // the new rows while the focus still has a widget to move from.
    std::vector<HandStreetRowView*> oldText = std::exchange(mTextRows, {});
    std::vector<HandLineRowView*> oldLine = std::exchange(mLineRows, {});
    mRenamePopovers.clear();
    // The rename that was open belonged to a label of the old rows.
    mRenamePop.reset();

    const Theme& theme = mEnv.theme();
    const std::vector<std::string> finalOrder = HandBlockDisplay::finalRowOrder(content.plan);
    // One state serves all the row popovers and holds a single label's key, so starting a rename
    // replaces the one before.
    const Binding<AliasRenamePopover::State> renameState{
        [this] { return mRenamePop; }, [this](const AliasRenamePopover::State& state) { mRenamePop = state; }};
    for (std::size_t i = 0; i < content.rows.size(); ++i) {
        const HandBlockDisplay::Row& row = content.rows[i];
        auto* text =
            new HandStreetRowView({row, int(i), HandBlockRows::relation(int(i), current), content.isManual, finalOrder},
                                  theme, mInputs.settings, mPlayed);
        // The street is copied into the handler, because row refers to content that is gone by the
        // time of a click.
        connect(text, &QAbstractButton::clicked, this, [this, street = row.street] { moveCursor(street); });
        connect(text, &HandStreetRowView::boardCardClicked, this,
                [this](int slot) { setPicking(HandManualEdit::BoardSlot{slot}); });
        connect(text, &HandStreetRowView::shownCardClicked, this, [this](const std::string& player, int index) {
            setPicking(HandManualEdit::ShownCard{player, index});
        });
        connect(text, &HandStreetRowView::labelClicked, this, [this](HandPlayerLabel* label) {
            if (!label->renameTarget())
                return;
            mRenamePop = AliasRenamePop::State{label->key(), *label->renameTarget()};
            // All are told, not only the clicked label's, since the one open before has to notice
            // that the state has moved on.
            for (AliasRenamePopover* popover : mRenamePopovers)
                popover->sync();
        });
        for (HandPlayerLabel* label : text->labels())
            if (label->renameTarget())
                mRenamePopovers.push_back(aliasRenamePopover(label, label->key(), renameState, mInputs.store, theme));
        mTextRows.push_back(text);
        mPlayedColumn->addWidget(text);
    }
    // Compact rows are paired with the full rows by index, for the title and the current mark, so
    // compactRows() must keep the order and return no more rows than it was given.
    const std::vector<HandBlockDisplay::CompactRow> compact = HandBlockDisplay::compactRows(content.rows);
    for (std::size_t i = 0; i < compact.size(); ++i) {
        auto* line = new HandLineRowView(compact[i], QString::fromStdString(content.rows[i].title), int(i) == current,
                                         content.isManual, theme, mInputs.settings, mPlayed);
        connect(line, &QAbstractButton::clicked, this, [this, street = compact[i].street] { moveCursor(street); });
        connect(line, &HandLineRowView::boardCardClicked, this,
                [this](int slot) { setPicking(HandManualEdit::BoardSlot{slot}); });
        mLineRows.push_back(line);
        mPlayedColumn->addWidget(line);
    }
    // Shown or hidden by the mode before one of them can take the focus.
    applyMode();
    // The new row is found by position. With the focus on index 3 and only three new rows, 3 < 3
    // fails and the focus is not carried over.
    if (focusedText && *focusedText < mTextRows.size())
        mTextRows[*focusedText]->setFocus(Qt::OtherFocusReason);
    if (focusedLine && *focusedLine < mLineRows.size())
        mLineRows[*focusedLine]->setFocus(Qt::OtherFocusReason);
    qDeleteAll(oldText);
    qDeleteAll(oldLine);
}

// The felt at the rail's step over the rail. Both stay for the block's life, so an open label
// popover, the felt's measurements and the rail's playing outlive a change of the content.
void HandBlockView::showTable(const HandBlockContent& content)
{
    std::vector<HandRail::Step> steps = HandRail::steps(content);
    // Has to come before the steps are moved into the rail view below, which leaves this vector
    // emptied.
    HandBlockDisplay::FeltState state = HandRail::feltState(content, steps, std::int64_t(mRail.index));
    // The felt and the rail view are built together on the first hand, so testing one answers for
    // both.
    if (mFelt) {
        mFelt->setState(std::move(state));
        mRailView->setSteps(std::move(steps));
        // The index lives in mRail and show() may just have seeded it anew, so the rail has to
        // read it again.
        mRailView->refresh();
        return;
    }
    auto* table = static_cast<QVBoxLayout*>(mTableSlot->layout());
    mFelt = new HandFeltV4View(std::move(state), false, mInputs.store, mEnv.theme(), mInputs.settings, mTableSlot);
    table->addWidget(mFelt);
    // The rail counts in signed numbers and mRail.index is unsigned, so the setter raises
    // negatives to 0; a plain cast would turn -1 into a huge index.
    mRailView = new HandRailView(
        std::move(steps),
        {[this] { return std::int64_t(mRail.index); },
         [this](const std::int64_t& index) { mRail.index = std::size_t(std::max<std::int64_t>(index, 0)); }},
        [this](std::int64_t from, std::int64_t to) { railMoved(from, to); }, false, mEnv.theme(), nullptr, mTableSlot);
    table->addWidget(mRailView);
}

// The felt follows the rail; crossing into another street moves the spot's replay cursor to
// the step moved to, which the next seeding, also after a relaunch, finds where the rail stands.
void HandBlockView::railMoved(std::int64_t from, std::int64_t to)
{
    // The outer level is empty before the first show, the inner one when there is no hand.
    if (!mShown || !*mShown)
        return;
    const HandBlockContent& content = **mShown;
    const std::vector<HandRail::Step>& steps = mRailView->steps();
    mFelt->setState(HandRail::feltState(content, steps, to));
    // Two answers in one: the outer optional says whether the move crossed into another street,
    // the inner one which, and that may be none.
    const std::optional<std::optional<HHStreet>> street = HandRail::streetChange(
        std::size_t(std::max<std::int64_t>(from, 0)), std::size_t(std::max<std::int64_t>(to, 0)), steps);
    // Within one street only the felt moves. Nothing is stored, so playing through a street's
    // actions does not save at each step.
    if (!street)
        return;
    // Set before the refresh, which seeds mRail again, so that the rail and the stored replay
    // already name the same street and action.
    mRail.cursor = *street;
    mRail.action = HandRail::cursorAction(steps, std::size_t(std::max<std::int64_t>(to, 0)));
    const std::optional<HandBlockContent> current = mInputs.content();
    if (!current)
        return;
    setReplayCursor(*street, mRail.action, current->plan, mInputs.session, mInputs.store);
    // Must stay last: content above refers into mShown, which show() can overwrite.
    refresh();
}

// The one place where mMode reaches the widgets. It runs after a change of mode and also after
// rows are built, since new rows do not know the mode.
void HandBlockView::applyMode()
{
    // The mode may have come from the preferences and not from a click, so the control has to read
    // it again.
    mModeControl->refresh();
    const bool line = mMode == HandBlockViewMode::line;
    mCopy->setSpec(smallButton(line ? u"copy compact"_s : u"copy text"_s));
    mExpand->setVisible(mMode == HandBlockViewMode::table);
    mTableSlot->setVisible(mMode == HandBlockViewMode::table);
    // The rail starts stopped at 1× each time the table is shown.
    if (mRailView && mMode != HandBlockViewMode::table) {
        // A rail still playing out of sight could cross into another street and move the replay
        // cursor unseen.
        mRailView->stop();
        mRailView->setSpeed(1);
    }
    // A row's size may have changed with the scale while it was hidden, when the layout did
    // not hear of it.
    for (HandStreetRowView* row : mTextRows) {
        row->setVisible(mMode == HandBlockViewMode::text);
        row->updateGeometry();
    }
    for (HandLineRowView* row : mLineRows) {
        row->setVisible(line);
        row->updateGeometry();
    }
    mPlayedColumn->invalidate();
}

// Saved at once, so that another block picks it up in its showEvent(). mMode is set first because
// applyMode() reads it.
void HandBlockView::chooseMode(HandBlockViewMode mode)
{
    mMode = mode;
    mInputs.defaults.setString(handBlockViewModeKey, QString::fromUtf8(rawValue(mode)));
    applyMode();
}

// The summary number is taken from the content as it is now; without one the text is dropped and
// nothing is stored.
void HandBlockView::storeNote(const QString& text)
{
    const std::optional<HandBlockContent> content = mInputs.content();
    if (!content || !content->summaryNumber)
        return;
    TournamentSummaries::setContextNote(text.toStdString(), *content->summaryNumber, mInputs.store);
}

void HandBlockView::moveCursor(std::optional<HHStreet> street)
{
    const std::optional<HandBlockContent> content = mInputs.content();
    if (!content)
        return;
    // A street stands for its last action here, or for the last one before it. The rows learn of
    // the move only through the refresh that follows, which reads the stored cursor back.
    setReplayCursor(street, content->plan, mInputs.session, mInputs.store);
    refresh();
}

void HandBlockView::copy()
{
    const std::optional<HandBlockContent> content = mInputs.content();
    if (!content)
        return;
    // Taken from the content and not from the widgets, so the table mode copies the same text as
    // the text mode.
    const std::string text = mMode == HandBlockViewMode::line ? HandBlockDisplay::oneLineText(content->rows)
                                                              : HandBlockDisplay::plainText(content->rows);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
    mToast.post({u"Copied"_s, true});
    mToastHost->refresh();
    // After the host's refresh, so that the place is worked out for the bubble now showing.
    placeToast();
}

void HandBlockView::setPicking(std::optional<HandManualEdit::Target> target)
{
    mPicking = std::move(target);
    const std::optional<SpotReplayStore::Plan> plan = currentPlan();
    if (mPicking && plan)
        mPickerAnchor->setLabel(QString::fromStdString(HandManualEdit::prompt(*mPicking, *plan)));
    // Clicking a second card while the picker is open gives the open panel the new target instead
    // of closing it. In the other cases the panel is open exactly when there is both a target and
    // a plan, so passing none closes it.
    if (mPickerAnchor->isPresented() && mPicking)
        mPickerAnchor->update();
    else
        mPickerAnchor->setPresented(mPicking.has_value() && plan.has_value());
}

std::optional<SpotReplayStore::Plan> HandBlockView::currentPlan() const
{
    if (const std::optional<Uuid> id = mInputs.session.spotID())
        if (const std::shared_ptr<SpotModel> spot = mInputs.store.spotModel(*id); spot && spot->replay())
            return SpotReplayStore::plan(*spot->replay());
    // None only when there is neither a stored replay nor content, and then setPicking() opens
    // nothing.
    const std::optional<HandBlockContent> content = mInputs.content();
    return content ? std::optional(content->plan) : std::nullopt;
}

// mPicker is a QPointer and turns null by itself once the picker is deleted. The cast holds
// because only makePicker() sets it.
HandCardPickerView* HandBlockView::picker() const
{
    return static_cast<HandCardPickerView*>(mPicker.data());
}

QWidget* HandBlockView::makePicker()
{
    const std::optional<SpotReplayStore::Plan> plan = currentPlan();
    // Both are dereferenced below, and the anchor calls this later than setPicking(), so they are
    // checked again.
    if (!mPicking || !plan)
        return nullptr;
    // The picker closes itself through the anchor and not directly, so that presentedChanged fires
    // and clears mPicking.
    auto* picker = new HandCardPickerView({*mPicking, *plan, mInputs.session, mInputs.store, mInputs.settings,
                                           [this] { mPickerAnchor->setPresented(false); }},
                                          mEnv.theme());
    mPicker = picker;
    return picker;
}

// Looks through the popovers in row order and returns the first with the key; null when no label
// that can be renamed has it.
AliasRenamePopover* HandBlockView::renamePopover(const QString& key) const
{
    for (AliasRenamePopover* popover : mRenamePopovers)
        if (popover->key() == key)
            return popover;
    return nullptr;
}

// The toast host is in no layout, so it has to be put back on the bottom edge at each new size.
void HandBlockView::resizeEvent(QResizeEvent*)
{
    placeToast();
}

// Coming on screen again, as with its tab or once shown from the menu, the block takes the mode
// chosen last in any block.
void HandBlockView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimised window is restored, and
    // do not count as coming on screen again.
    if (event->spontaneous())
        return;
    const HandBlockViewMode stored = storedHandBlockViewMode(mInputs.defaults);
    if (stored == mMode)
        return;
    // Set directly and not through chooseMode(), which would write the value just read back to the
    // preferences.
    mMode = stored;
    applyMode();
}

// The bubble on the bottom edge of the column.
void HandBlockView::placeToast()
{
    mToastHost->placeAtBottom(rect(), 0);
}

namespace {

// The shared end of the three setters: it stores the cursor first, then puts the matching board on
// the spot. A spot that cannot be found returns early, before either is touched.
void storeCursor(std::optional<HHStreet> street, std::int64_t action, const SpotReplayStore::Plan& plan,
                 SpotSession& session, PlayedHandStore& store)
{
    const std::optional<Uuid> id = session.spotID();
    if (!id)
        return;
    const std::shared_ptr<SpotModel> spot = store.spotModel(*id);
    if (!spot || !spot->replay())
        return;
    SpotReplay& replay = *spot->replay();
    const std::string text = street ? std::string(rawValue(*street)) : std::string();
    // Saved only on a real change. Choosing the same street twice writes once, but the board is
    // still set again below, as it may have been changed meanwhile.
    if (replay.cursorStreetRaw() != text || replay.cursorAction() != action) {
        replay.setCursorStreetRaw(text);
        replay.setCursorAction(action);
        store.persist("set replay cursor");
    }
    // The board is set without the manual-edit callback, which would clear the cursor again.
    session.boardSlots().setBoard(HandBlockDisplay::board(street, plan));
    // After the slots are filled, so that the analyzer gets the board of this cursor and not the
    // one before.
    session.boardSlots().pushToAnalyzer();
}

} // namespace

void HandBlockView::setReplayCursor(std::optional<HHStreet> street, const SpotReplayStore::Plan& plan,
                                    SpotSession& session, PlayedHandStore& store)
{
    // When no action lies at or before the street, -1 is stored for the action while the street
    // itself is kept.
    storeCursor(street, HandBlockDisplay::lastActionIndex(street, plan).value_or(-1), plan, session, store);
}

// Takes the action as given instead of the street's last one, because a rail step can stand in the
// middle of a street.
void HandBlockView::setReplayCursor(std::optional<HHStreet> street, std::optional<std::int64_t> action,
                                    const SpotReplayStore::Plan& plan, SpotSession& session, PlayedHandStore& store)
{
    storeCursor(street, action.value_or(-1), plan, session, store);
}

void HandBlockView::setReplayCursor(std::optional<std::int64_t> actionIndex, const SpotReplayStore::Plan& plan,
                                    SpotSession& session, PlayedHandStore& store)
{
    if (actionIndex && *actionIndex >= 0) {
        // Finds the street by a running total. With streets of 6, 4 and 3 actions, index 7 fails
        // against 6 and is met by 10, so it is in the second street; index 6 falls there too, as 6
        // > 6 fails. Index 13 is never exceeded and clears the cursor. The flat index is stored as
        // it is, not made relative to the street.
        std::int64_t total = 0;
        for (const SpotReplayStore::StreetPlan& played : plan.streets) {
            total += std::int64_t(played.actions.size());
            if (total > *actionIndex) {
                storeCursor(played.street, *actionIndex, plan, session, store);
                return;
            }
        }
    }
    storeCursor(std::nullopt, -1, plan, session, store);
}

} // namespace corvane
