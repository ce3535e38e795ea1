/*
 * Keeps the lines of the live and the archived tags in step with the stored lists and the spots,
 * and carries out what the user does to a tag. An operation writes through HomeTagRegistry or the
 * SpotStore, then reload() copies the stored lists into State, compute() counts them against the
 * tally of the spots, and buildLines() touches the lines if something they show differs. Changes
 * from elsewhere join the same path through signals of Preferences and the store and through the
 * window's Show event. The tally is kept between runs, so it must be dropped after tags on spots
 * change and before the next compute().
 */
#include "Corvane/views/settings/HomeTagManager.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsRowChrome.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "Corvane/views/settings/TagListLine.h"
#include "Corvane/views/settings/TagNameChip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString quotedTag(const QString& name)
{
    return u"\u201C"_s + name + u"\u201D"_s;
}

// The symbols of the line buttons: a little taller than the callout text they stand beside.
SymbolButton::Look lineSymbolLook(Symbol symbol, const NamedColor& color)
{
    return {symbol, color, [](double) { return SymbolButton::side(TypeStyle::body, 1); }, {}};
}

PushButton::Spec plainButton(const QString& title)
{
    return {title, MacControlSize::regular, false, true, false, std::nullopt, std::nullopt, std::nullopt};
}

MacTextField::Spec tagFieldSpec(const QString& label, std::optional<QString> prompt, MacControlSize size)
{
    return {.label = label, .prompt = std::move(prompt), .size = size};
}

// Lays the lines out in this order, above the ones kept at the end of the layout.
// Moves only the lines not yet at their place, so a change of one tag touches few lines.
void orderLines(QVBoxLayout& layout, const std::vector<TagListLine*>& lines, bool isShown)
{
    // Inserting pushes back whatever follows, which keeps the add line last. With a, b laid out
    // and b, a wanted, index 0 holds a, so b is taken out and inserted at 0; index 1 then already
    // holds a and nothing else moves.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        TagListLine* line = lines[index];
        const QLayoutItem* placed = layout.itemAt(int(index));
        if (!placed || placed->widget() != line) {
            layout.removeWidget(line);
            layout.insertWidget(int(index), line);
        }
        line->setHairline(index > 0);
        // A line put into a parent already on screen needs its own show. While the parent is still
        // hidden, the lines come up together with it.
        if (isShown && line->isHidden())
            line->show();
    }
}

// Lets go of the lines no longer shown, once the event that asked for it is over.
void dropLines(QVBoxLayout& layout, std::vector<TagListLine*>& lines)
{
    for (TagListLine*& line : lines) {
        // An empty slot is a line that take() in buildLines() handed to the new list, so it must
        // stay in the layout.
        if (!line)
            continue;
        layout.removeWidget(line);
        line->hide();
        line->deleteLater();
        line = nullptr;
    }
}

// Runs a change of the tags on spots; false when it had spots to change and its save failed.
bool tagChangeSaved(SpotStore& store, const std::function<int()>& change)
{
    // Zero changed spots can mean that no spot had the tag or that the save failed, and the count
    // of save attempts tells them apart. With 5 attempts before, a result of 0 and still 5 after
    // is a success with nothing to do, while 0 and 6 after is a failure.
    const int attempts = store.persistCount();
    return change() > 0 || store.persistCount() == attempts;
}

} // namespace

QString tagUsageText(const HomeTagRegistry::Entries& entries)
{
    // Counts of 3, 0 and 1 give 2 in use and 3 - 2 = 1 unused. The size is made signed before the
    // subtraction to match the type of the sum.
    std::int64_t inUse = 0;
    for (const HomeTagRegistry::Entry& entry : entries)
        inUse += entry.count > 0 ? 1 : 0;
    const auto unused = static_cast<std::int64_t>(entries.size()) - inUse;
    return NumberFormat::grouped(inUse).toQString() + u" in use \u00B7 "_s + NumberFormat::grouped(unused).toQString() +
           u" unused"_s;
}

const QString& HomeTagManager::searchKeywords()
{
    static const QString keywords = u"tags manage add rename delete archive archived restore permanently"_s;
    return keywords;
}

// The widgets come first and reload() last, because compute() and buildLines() use mUsage, mOrder,
// mAddLine and both sections without checking them. The window is the parent just until the Tags
// section exists. Context and state are kept by reference and must outlive the manager.
HomeTagManager::HomeTagManager(SettingsPaneContext& context, State& state, SpotStore* store)
    : QObject(&context.window()), mContext(context), mState(state), mStore(store)
{
    const Theme& theme = context.theme();
    mTagLines = new QWidget;
    mTagLayout = new QVBoxLayout(mTagLines);
    mTagLayout->setContentsMargins(0, 0, 0, 0);
    mTagLayout->setSpacing(0);
    // The add line goes in first and alone; orderLines() later inserts the tag lines in front of
    // it.
    mTagLayout->addWidget(addLine());
    mTags = new SettingsSection(u"Tags"_s, {mTagLines}, accessory(),
                                SettingsSection::footerText(TagNameChip::renameHint(), theme), theme);

    mArchivedLines = new QWidget;
    mArchivedLayout = new QVBoxLayout(mArchivedLines);
    mArchivedLayout->setContentsMargins(0, 0, 0, 0);
    mArchivedLayout->setSpacing(0);
    mArchived = new SettingsSection(u"Archived tags"_s, {mArchivedLines}, nullptr, nullptr, theme);
    // The sections own this manager's lifetime: it goes with the pane that shows it.
    setParent(mTags);

    Preferences& defaults = context.values().defaults();
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(HomeTagRegistry::knownTagsKey) ||
            key == QLatin1String(HomeTagRegistry::archivedTagsKey) || key == QLatin1String(HomeTagRegistry::tagSortKey))
            reload();
    });
    if (store)
        connect(store, &SpotStore::recentsChanged, this, [this] {
            // Dropped during our own refresh too, so that the next compute() reads the spots again
            // instead of relying on a tally taken before it.
            mSpotTally.reset();
            // After an operation of ours the lists were computed from the changed spots already.
            if (!mOwnRefresh)
                compute();
        });
    // The window's Show event reaches eventFilter() this way. Qt removes the filter by itself when
    // the manager is destroyed.
    context.window().installEventFilter(this);
    reload();
}

MacTextField* HomeTagManager::renameField() const
{
    return mRenameField.data();
}

QWidget* HomeTagManager::accessory()
{
    const Theme& theme = mContext.theme();
    auto* accessory = new SettingsRowChrome(new QWidget, false, theme);
    accessory->layout()->setContentsMargins(0, 0, 0, 0);
    accessory->setWash(mContext.rowWash(searchKeywords()));
    auto* line = new QHBoxLayout(accessory->content());
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    mUsage = new SettingsText(QString(), TypeStyle::caption, Palette::textSecondary, false, theme);
    line->addWidget(mUsage, 0, Qt::AlignVCenter);
    Preferences& defaults = mContext.values().defaults();
    // Choosing an order just stores it. The lists are sorted again when Preferences reports the
    // changed sort key to the handler connected in the constructor, and compute() then refreshes
    // this control.
    mOrder = new SegmentedControl(
        std::vector<SegmentedControl::Segment<HomeTagSort>>{{HomeTagSort::az, u"A\u2013Z"_s, std::nullopt},
                                                            {HomeTagSort::count, u"Most used"_s, std::nullopt}},
        Binding<HomeTagSort>{[&defaults] { return HomeTagSort::load(defaults); },
                             [this](const HomeTagSort& order) { mContext.values().setTagSortRaw(order.rawValue()); }},
        SegmentedControl::Options{u"Tag order"_s, MacControlSize::regular, 0, true, std::nullopt, std::nullopt}, theme);
    line->addWidget(mOrder, 0, Qt::AlignVCenter);
    return accessory;
}

QWidget* HomeTagManager::addLine()
{
    const Theme& theme = mContext.theme();
    State& state = mState;
    // Bound to the state and not to the manager, so a half-typed name is still there when the pane
    // is filled again with a new manager.
    mNewTag = new MacTextField(Binding<QString>::of(state.newTag),
                               tagFieldSpec(u"New tag"_s, u"New tag"_s, MacControlSize::regular), theme);
    mNewTag->setFixedWidth(newTagFieldWidth);
    if (auto* editor = qobject_cast<QLineEdit*>(mNewTag->editor()))
        connect(editor, &QLineEdit::returnPressed, this, &HomeTagManager::add);
    auto* addButton = new PushButton(
        plainButton(u"Add"_s), [this] { add(); }, theme);
    mAddLine = new TagListLine({mNewTag, addButton, nullptr}, addLineSpacing, std::nullopt, theme);
    mAddLine->setHairline(false);
    return mAddLine;
}

// Makes a new line for one tag, with a text field for the name if that tag is being renamed and a
// chip otherwise. In the first case it also sets mRenameField, which buildLines() relies on to
// find the field again.
TagListLine* HomeTagManager::tagLine(const HomeTagRegistry::Entry& entry)
{
    const Theme& theme = mContext.theme();
    State& state = mState;
    QWidget* name = nullptr;
    if (state.editingTag && *state.editingTag == entry.name) {
        mRenameField = new MacTextField(Binding<QString>::of(state.renameText),
                                        tagFieldSpec(u"Tag name"_s, std::nullopt, MacControlSize::small), theme);
        mRenameField->setFixedWidth(renameFieldWidth);
        auto* editor = qobject_cast<QLineEdit*>(mRenameField->editor());
        // Qt sends this signal on Return and also when the field loses focus, so clicking
        // elsewhere commits the name. Escape is caught earlier, by the event filter set next.
        connect(editor, &QLineEdit::editingFinished, this, &HomeTagManager::commitRename);
        editor->installEventFilter(this);
        name = mRenameField;
    } else {
        auto* chip = new TagNameChip(entry.name, TagNameChip::Look::tag, theme);
        chip->setOnRename([this, tag = entry.name] { startRename(tag); });
        name = chip;
    }
    auto* count =
        new SettingsText(pluralized(u"spot", entry.count), TypeStyle::caption, Palette::textSecondary, false, theme);
    // Decides what the button does for as long as this line lives. A tag on 3 spots gets the
    // archive box, which asks first through a prompt; a tag on 0 spots gets the minus and is
    // removed at once.
    const bool inUse = entry.count > 0;
    auto* button = new SymbolButton(
        lineSymbolLook(inUse ? Symbol::archivebox : Symbol::minusCircle, Palette::textTertiary), theme);
    button->setFocusPolicy(Qt::StrongFocus);
    if (inUse)
        button->setHelp(u"Archive "_s + quotedTag(entry.name) + u". Its spots keep it."_s, u"Archive "_s + entry.name);
    else
        button->setHelp(u"Remove "_s + quotedTag(entry.name), u"Remove "_s + entry.name);
    // The entry is copied into the handler because compute() replaces mEntries while lines made
    // earlier are still in use.
    connect(button, &QAbstractButton::clicked, this, [this, entry, inUse] {
        if (inUse)
            archive(entry);
        else
            remove(entry.name);
    });
    return new TagListLine({name, count, nullptr, button}, lineSpacing, entry, theme);
}

// Makes a line with two ways out of the archive: Restore acts at once, while the trash button goes
// through a prompt because it takes the tag off its spots.
TagListLine* HomeTagManager::archivedLine(const HomeTagRegistry::Entry& entry)
{
    const Theme& theme = mContext.theme();
    auto* chip = new TagNameChip(entry.name, TagNameChip::Look::archived, theme);
    auto* count =
        new SettingsText(pluralized(u"spot", entry.count), TypeStyle::caption, Palette::textSecondary, false, theme);
    PushButton::Spec restoreSpec = plainButton(u"Restore"_s);
    restoreSpec.help =
        u"Restore "_s + quotedTag(entry.name) + u". It returns to Home, search and the Tags\u2026 editor."_s;
    auto* restoreButton = new PushButton(
        restoreSpec, [this, name = entry.name] { restore(name); }, theme);
    restoreButton->setAccessibleName(u"Restore "_s + entry.name);
    auto* trash = new SymbolButton(lineSymbolLook(Symbol::trash, Palette::danger), theme);
    trash->setFocusPolicy(Qt::StrongFocus);
    trash->setHelp(u"Delete "_s + quotedTag(entry.name) + u" for good. Its spots lose it."_s,
                   u"Delete "_s + entry.name + u" for good"_s);
    connect(trash, &QAbstractButton::clicked, this, [this, entry] { deleteForGood(entry); });
    return new TagListLine({chip, count, nullptr, restoreButton, trash}, lineSpacing, entry, theme);
}

void HomeTagManager::reload()
{
    const Preferences& defaults = mContext.values().defaults();
    State& state = mState;
    state.knownTags = HomeTagRegistry::knownTags(defaults);
    // A list that was never stored reads as empty. This normalized copy is what the archived
    // section shows and what add() checks a typed name against.
    state.archivedTags = HomeTagRegistry::normalized(
        defaults.stringList(QString::fromLatin1(HomeTagRegistry::archivedTagsKey)).value_or(QStringList()));
    compute();
}

// Works out both lists from the stored tags, the tally and the sort order. The usage text and the
// order control are brought up to date each time, even when the lines can stay as they are.
void HomeTagManager::compute()
{
    const Preferences& defaults = mContext.values().defaults();
    const State& state = mState;
    const HomeTagSort sort = HomeTagSort::load(defaults);
    // The spots' tags are read again only after the spots changed.
    if (!mSpotTally)
        mSpotTally = mStore ? HomeTagRegistry::tally(*mStore) : HomeTagRegistry::Tally{};
    mEntries = HomeTagRegistry::entries(HomeTagRegistry::knownTags(defaults), *mSpotTally, sort,
                                        HomeTagRegistry::archivedTags(defaults));
    mArchivedEntries = HomeTagRegistry::entriesOf(state.archivedTags, *mSpotTally, sort);
    mUsage->setText(tagUsageText(mEntries));
    mOrder->refresh();
    // mShownEntries is unset until the first build, and an unset value differs even from an empty
    // list. The first run therefore always builds, which also hides the archived section when
    // there is nothing in it.
    if (mShownEntries == mEntries && mShownArchived == mArchivedEntries && mShownEditing == state.editingTag)
        return;
    buildLines();
}

// Matches the new entries with the lines already made: a matching line is moved to the new list, a
// missing one is made, and what remains in the old list is dropped.
void HomeTagManager::buildLines()
{
    const State& state = mState;
    // The line of a tag whose name is or was being edited is made afresh; every other line
    // that still shows the same entry stays.
    const std::optional<QString> wasEditing = mShownEditing;
    // Starting to rename a tag replaces its chip with a field because editingTag names it. Ending
    // the rename replaces the field with a chip because wasEditing still names it. An unset value
    // equals no name, so with no rename going on each line may be reused.
    const auto reusable = [&](const HomeTagRegistry::Entry& entry) {
        return entry.name != state.editingTag && entry.name != wasEditing;
    };
    // Gives out a line at most once by emptying its slot, so the slots still filled at the end are
    // exactly the lines to drop.
    const auto take = [](std::vector<TagListLine*>& old, const HomeTagRegistry::Entry& entry) -> TagListLine* {
        for (TagListLine*& line : old)
            if (line && line->entry() == entry)
                return std::exchange(line, nullptr);
        return nullptr;
    };
    mShownEntries = mEntries;
    mShownArchived = mArchivedEntries;
    mShownEditing = state.editingTag;
    ++mLinesBuilt;

    std::vector<TagListLine*> old = std::move(mTagLineWidgets);
    mTagLineWidgets.clear();
    QPointer<MacTextField> rename;
    for (const HomeTagRegistry::Entry& entry : mEntries) {
        TagListLine* line = reusable(entry) ? take(old, entry) : nullptr;
        if (!line) {
            // Cleared before each new line so that a field left from an earlier build is not taken
            // for one made here.
            mRenameField = nullptr;
            line = tagLine(entry);
        }
        // Remembered apart from the member, since a later new line in this loop clears
        // mRenameField again. After the loop the member gets this field back, or null when no tag
        // is being renamed.
        if (mRenameField && line->isAncestorOf(mRenameField))
            rename = mRenameField;
        mTagLineWidgets.push_back(line);
    }
    mRenameField = rename;
    // Painting is held back so that the steps between the old and the new order do not show.
    // Dropping comes before ordering, because old lines still in the layout would take up the
    // indexes that orderLines() compares.
    mTagLines->setUpdatesEnabled(false);
    dropLines(*mTagLayout, old);
    orderLines(*mTagLayout, mTagLineWidgets, mTagLines->isVisible());
    mAddLine->setHairline(!mTagLineWidgets.empty());
    mTagLines->setUpdatesEnabled(true);

    std::vector<TagListLine*> oldArchived = std::move(mArchivedLineWidgets);
    mArchivedLineWidgets.clear();
    for (const HomeTagRegistry::Entry& entry : mArchivedEntries) {
        // Archived names are not edited in place, so a matching line can be taken without asking
        // reusable().
        TagListLine* line = take(oldArchived, entry);
        mArchivedLineWidgets.push_back(line ? line : archivedLine(entry));
    }
    dropLines(*mArchivedLayout, oldArchived);
    orderLines(*mArchivedLayout, mArchivedLineWidgets, mArchivedLines->isVisible());
    // Before the pane takes the section it must not show as a window of its own.
    if (mArchivedEntries.empty())
        mArchived->hide();
    else if (mArchived->parentWidget())
        mArchived->show();
    // The field was made anew in this build and starts without focus. This waits until its line is
    // in the layout; commitRename() and cancelRename() clear the flag.
    if (mRenameField && state.renameFocused)
        mRenameField->editor()->setFocus(Qt::OtherFocusReason);
}

// Lets the store announce a change without computing the lists a second time. The flag covers
// signals that arrive while refresh() runs, so callers must have brought the lists up to date
// beforehand.
void HomeTagManager::refreshStore()
{
    if (!mStore)
        return;
    mOwnRefresh = true;
    mStore->refresh();
    mOwnRefresh = false;
}

void HomeTagManager::add()
{
    State& state = mState;
    const QString typed = state.newTag;
    // The field is emptied whatever comes of the name, also when it is blank or already known. It
    // has to be refreshed because the text changed behind its binding.
    state.newTag.clear();
    mNewTag->refresh();
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return;
    Preferences& defaults = mContext.values().defaults();
    const QString nameKey = HomeTagRegistry::key(name);
    // A typed name whose key matches an archived tag brings that tag back instead of adding a
    // second one. Keys are compared, not spellings.
    const bool archived = std::ranges::any_of(state.archivedTags,
                                              [&](const QString& tag) { return HomeTagRegistry::key(tag) == nameKey; });
    if (archived) {
        HomeTagRegistry::restore(name, defaults);
        reload();
        refreshStore();
        return;
    }
    // Without a store there are no tags on spots to compare with, and the stored lists alone
    // decide. An empty result means there is nothing to add, and the lists are simply read again.
    const QStringList fresh =
        HomeTagRegistry::newTags({name}, mStore ? HomeTagRegistry::tags(*mStore) : QStringList(), defaults);
    if (!fresh.isEmpty()) {
        defaults.setStringList(QString::fromLatin1(HomeTagRegistry::knownTagsKey),
                               HomeTagRegistry::normalized(HomeTagRegistry::knownTags(defaults) + fresh));
        if (mStore)
            mStore->recordAnalytics(AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::tag));
    }
    reload();
}

void HomeTagManager::startRename(const QString& name)
{
    State& state = mState;
    // A double click on another tag while one is being renamed commits that one first.
    if (state.editingTag)
        commitRename();
    // Setting the state is enough: compute() sees that editingTag differs from mShownEditing and
    // has the line rebuilt. The chip that asked for this sits in the line being replaced, which
    // works because dropLines() deletes later.
    state.editingTag = name;
    state.renameText = name;
    state.renameFocused = true;
    compute();
}

void HomeTagManager::commitRename()
{
    State& state = mState;
    if (!state.editingTag)
        return;
    const QString oldName = *state.editingTag;
    // Cleared before anything else. Taking the field away can make it send editingFinished again,
    // and that second call must find no rename to commit.
    state.editingTag.reset();
    state.renameFocused = false;
    const QString renamed = state.renameText.trimmed();
    // Typing " river " over river trims to the same name, so nothing is written and the chip just
    // comes back. An emptied field counts as no change as well.
    if (renamed.isEmpty() || renamed == oldName) {
        compute();
        return;
    }
    // A library whose save failed keeps its tags, and so do the stored lists.
    if (mStore &&
        !tagChangeSaved(*mStore, [&] { return mStore->renameTag(oldName.toStdString(), renamed.toStdString()); })) {
        compute();
        return;
    }
    // Dropped before the stored lists change, because that change can itself run reload() through
    // Preferences, and the old tally still counts the spots under the old name.
    mSpotTally.reset();
    HomeTagRegistry::renameKnown(oldName, renamed, mContext.values().defaults());
    reload();
    refreshStore();
}

void HomeTagManager::cancelRename()
{
    State& state = mState;
    // Cleared before compute() removes the field, so that losing focus on the way out does not
    // commit the text. renameText may keep its old value, as startRename() overwrites it.
    state.editingTag.reset();
    state.renameFocused = false;
    compute();
}

// Changes nothing yet. The prompt carries the name and count, and archiveConfirmed() does the work
// once the user agrees.
void HomeTagManager::archive(const HomeTagRegistry::Entry& entry)
{
    mContext.setArchivePrompt(HomeTagRegistry::ArchivePrompt{entry.name, entry.count});
}

// Needs no prompt and no store refresh, since the line offers it for tags with a count of zero and
// just the stored lists change.
void HomeTagManager::remove(const QString& name)
{
    HomeTagRegistry::forget(name.trimmed(), mContext.values().defaults());
    reload();
}

void HomeTagManager::restore(const QString& name)
{
    HomeTagRegistry::restore(name, mContext.values().defaults());
    reload();
    refreshStore();
}

void HomeTagManager::deleteForGood(const HomeTagRegistry::Entry& entry)
{
    mContext.setDeletePrompt(HomeTagRegistry::DeletePrompt{entry.name, entry.count});
}

// Static because the answer comes from the window's alert and not from a control of this manager.
// The spots keep the tag; a manager on show learns of the change through its Preferences and store
// connections.
void HomeTagManager::archiveConfirmed(SettingsPaneContext& context, SpotStore* store,
                                      const HomeTagRegistry::ArchivePrompt& prompt)
{
    HomeTagRegistry::archive(prompt.name, context.values().defaults());
    if (store)
        store->refresh();
}

void HomeTagManager::deleteConfirmed(SettingsPaneContext& context, SpotStore* store,
                                     const HomeTagRegistry::DeletePrompt& prompt)
{
    // A library whose save failed keeps the tag on its spots, and the archived list keeps it too.
    if (store && !tagChangeSaved(*store, [&] { return store->deleteTagPermanently(prompt.name.toStdString()); }))
        return;
    HomeTagRegistry::forgetArchived(prompt.name, context.values().defaults());
    if (store)
        store->refresh();
}

// Watches two objects: the window, to read everything again when it shows, and the rename field's
// editor, to catch Escape. The Show event is passed on so that the window still handles it.
bool HomeTagManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &mContext.window() && event->type() == QEvent::Show) {
        mSpotTally.reset();
        reload();
    }
    if (mRenameField && watched == mRenameField->editor() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape with a modifier is left to the editor. Returning true keeps the plain key from
        // travelling on to the editor and the widgets around it.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            cancelRename();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
