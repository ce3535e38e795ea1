#include "Corvane/views/settings/HomePane.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString autoTagsKeywords =
    u"show auto tags street chips preflop flop turn river home spots imported tournament cash hand history"_s;
const QString tagsKeywords = u"tags manage add rename delete archive archived restore permanently"_s;
const QString renameHint = u"Double-click a tag to rename it; every spot follows."_s;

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

} // namespace

// A line of the tag lists: its parts side by side, centred, in the settings row chrome, with
// its top hairline painted by the line itself, so a long list places no hairlines of its own.
class TagListLine final : public SettingsRowChrome {
public:
    TagListLine(const std::vector<QWidget*>& parts, int spacing, std::optional<HomeTagRegistry::Entry> entry,
                const Theme& theme)
        : SettingsRowChrome(lineContent(parts, spacing), false, theme), mEntry(std::move(entry)), mTheme(theme)
    {
    }

    const std::optional<HomeTagRegistry::Entry>& entry() const { return mEntry; }
    // Over every line but a list's first.
    void setHairline(bool shown)
    {
        if (shown == mHairline)
            return;
        mHairline = shown;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        SettingsRowChrome::paintEvent(event);
        if (!mHairline)
            return;
        QPainter painter(this);
        painter.fillRect(QRect(SettingsRowDivider::inset, 0, width() - 2 * SettingsRowDivider::inset, 1),
                         Palette::divider.resolve(mTheme.appearance()));
    }

private:
    static QWidget* lineContent(const std::vector<QWidget*>& parts, int spacing)
    {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(spacing);
        for (QWidget* part : parts) {
            if (!part) {
                // The flexible space: at least 4 beyond the spacing on either side.
                line->addSpacing(4 - spacing);
                line->addStretch(1);
                continue;
            }
            line->addWidget(part, 0, Qt::AlignVCenter);
        }
        return content;
    }

    std::optional<HomeTagRegistry::Entry> mEntry;
    const Theme& mTheme;
    bool mHairline = true;
};

namespace {

// Lays the lines out in this order, above the ones kept at the end of the layout.
// Moves only the lines not yet at their place, so a change of one tag touches few lines.
void orderLines(QVBoxLayout& layout, const std::vector<TagListLine*>& lines, bool isShown)
{
    for (std::size_t index = 0; index < lines.size(); ++index) {
        TagListLine* line = lines[index];
        const QLayoutItem* placed = layout.itemAt(int(index));
        if (!placed || placed->widget() != line) {
            layout.removeWidget(line);
            layout.insertWidget(int(index), line);
        }
        line->setHairline(index > 0);
        if (isShown && line->isHidden())
            line->show();
    }
}

// Lets go of the lines no longer shown, once the event that asked for it is over.
void dropLines(QVBoxLayout& layout, std::vector<TagListLine*>& lines)
{
    for (TagListLine*& line : lines) {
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
    const int attempts = store.persistCount();
    return change() > 0 || store.persistCount() == attempts;
}

} // namespace

const std::array<AutoTagChip, 7>& AutoTagChip::all()
{
    static const std::array<AutoTagChip, 7> chips{{
        {u"preflop"_s, u"No cards on the board."_s},
        {u"flop"_s, u"Three cards on the board."_s},
        {u"turn"_s, u"Four cards on the board."_s},
        {u"river"_s, u"Five cards on the board."_s},
        {u"imported"_s, u"Came from a hand history file."_s},
        {u"tournament"_s, u"Played in a tournament."_s},
        {u"cash"_s, u"Played at a cash table."_s},
    }};
    return chips;
}

QString tagUsageText(const HomeTagRegistry::Entries& entries)
{
    std::int64_t inUse = 0;
    for (const HomeTagRegistry::Entry& entry : entries)
        inUse += entry.count > 0 ? 1 : 0;
    const auto unused = static_cast<std::int64_t>(entries.size()) - inUse;
    return NumberFormat::grouped(inUse).toQString() + u" in use \u00B7 "_s + NumberFormat::grouped(unused).toQString() +
           u" unused"_s;
}

TagNameChip::TagNameChip(QString name, Look look, const Theme& theme, QWidget* parent)
    : QWidget(parent), mName(std::move(name)), mLook(look), mTheme(theme)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(mName);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    if (look == Look::tag) {
        setFocusPolicy(Qt::StrongFocus);
        setPlainToolTip(*this, renameHint);
    }
}

QFont TagNameChip::chipFont() const
{
    return mLook == Look::automatic ? TypeStyle::caption.font() : TypeStyle::control.font();
}

QSize TagNameChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    const TypeStyle& style = mLook == Look::automatic ? TypeStyle::caption : TypeStyle::control;
    return {int(std::ceil(metrics.horizontalAdvance(mName))) + 2 * horizontalPadding,
            int(std::ceil(style.lineHeight)) + 2 * verticalPadding};
}

void TagNameChip::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The ring stands beside the chip, so it is made once the chip has its place.
    if (!mRing && parentWidget())
        mRing = new FocusRingOverlay(this, mTheme, FocusRing{FocusRing::standard().color, 2, radius});
    if (mRing)
        mRing->setOn(true);
}

void TagNameChip::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (mRing)
        mRing->setOn(false);
}

void TagNameChip::keyPressEvent(QKeyEvent* event)
{
    const bool starts =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (starts && event->modifiers() == Qt::NoModifier && mOnRename) {
        mOnRename();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TagNameChip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (mOnRename) {
        mOnRename();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TagNameChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mTheme.appearance();
    const QRectF plate = QRectF(rect());
    if (mLook == Look::automatic) {
        QPen outline(Palette::borderDashed.resolve(appearance), 1);
        outline.setDashPattern({3, 2});
        outline.setMiterLimit(10);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        QColor fill = Palette::tagBackground.resolve(appearance);
        if (mLook == Look::archived)
            fill.setAlphaF(fill.alphaF() * archivedOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(plate, radius, radius);
    }
    painter.setFont(chipFont());
    painter.setPen((mLook == Look::tag ? Palette::tagText : Palette::textSecondary).resolve(appearance));
    painter.drawText(plate.adjusted(horizontalPadding, 0, -horizontalPadding, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     mName);
}

HomeTagManager::HomeTagManager(CorvaneSettingsView& view, SpotStore* store) : QObject(&view), mView(view), mStore(store)
{
    const Theme& theme = view.theme();
    mTagLines = new QWidget;
    mTagLayout = new QVBoxLayout(mTagLines);
    mTagLayout->setContentsMargins(0, 0, 0, 0);
    mTagLayout->setSpacing(0);
    mTagLayout->addWidget(addLine());
    mTags =
        new SettingsSection(u"Tags"_s, {mTagLines}, accessory(), SettingsSection::footerText(renameHint, theme), theme);

    mArchivedLines = new QWidget;
    mArchivedLayout = new QVBoxLayout(mArchivedLines);
    mArchivedLayout->setContentsMargins(0, 0, 0, 0);
    mArchivedLayout->setSpacing(0);
    mArchived = new SettingsSection(u"Archived tags"_s, {mArchivedLines}, nullptr, nullptr, theme);
    // The sections own this manager's lifetime: it goes with the pane that shows it.
    setParent(mTags);

    Preferences& defaults = view.values().defaults();
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(HomeTagRegistry::knownTagsKey) ||
            key == QLatin1String(HomeTagRegistry::archivedTagsKey) || key == QLatin1String(HomeTagRegistry::tagSortKey))
            reload();
    });
    if (store)
        connect(store, &SpotStore::recentsChanged, this, [this] {
            mSpotTally.reset();
            // After an operation of ours the lists were computed from the changed spots already.
            if (!mOwnRefresh)
                compute();
        });
    view.installEventFilter(this);
    reload();
}

MacTextField* HomeTagManager::renameField() const
{
    return mRenameField.data();
}

QWidget* HomeTagManager::accessory()
{
    const Theme& theme = mView.theme();
    auto* accessory = new SettingsRowChrome(new QWidget, false, theme);
    accessory->layout()->setContentsMargins(0, 0, 0, 0);
    accessory->setWash(mView.rowWash(tagsKeywords));
    auto* line = new QHBoxLayout(accessory->content());
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    mUsage = new SettingsText(QString(), TypeStyle::caption, Palette::textSecondary, false, theme);
    line->addWidget(mUsage, 0, Qt::AlignVCenter);
    Preferences& defaults = mView.values().defaults();
    mOrder = new SegmentedControl(
        std::vector<SegmentedControl::Segment<HomeTagSort>>{{HomeTagSort::az, u"A\u2013Z"_s, std::nullopt},
                                                            {HomeTagSort::count, u"Most used"_s, std::nullopt}},
        Binding<HomeTagSort>{[&defaults] { return HomeTagSort::load(defaults); },
                             [this](const HomeTagSort& order) { mView.values().setTagSortRaw(order.rawValue()); }},
        SegmentedControl::Options{u"Tag order"_s, MacControlSize::regular, 0, true, std::nullopt, std::nullopt}, theme);
    line->addWidget(mOrder, 0, Qt::AlignVCenter);
    return accessory;
}

QWidget* HomeTagManager::addLine()
{
    const Theme& theme = mView.theme();
    CorvaneSettingsView::TagManagerState& state = mView.tagManager();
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

TagListLine* HomeTagManager::tagLine(const HomeTagRegistry::Entry& entry)
{
    const Theme& theme = mView.theme();
    CorvaneSettingsView::TagManagerState& state = mView.tagManager();
    QWidget* name = nullptr;
    if (state.editingTag && *state.editingTag == entry.name) {
        mRenameField = new MacTextField(Binding<QString>::of(state.renameText),
                                        tagFieldSpec(u"Tag name"_s, std::nullopt, MacControlSize::small), theme);
        mRenameField->setFixedWidth(renameFieldWidth);
        auto* editor = qobject_cast<QLineEdit*>(mRenameField->editor());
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
    const bool inUse = entry.count > 0;
    auto* button = new SymbolButton(
        lineSymbolLook(inUse ? Symbol::archivebox : Symbol::minusCircle, Palette::textTertiary), theme);
    button->setFocusPolicy(Qt::StrongFocus);
    if (inUse)
        button->setHelp(u"Archive "_s + quotedTag(entry.name) + u". Its spots keep it."_s, u"Archive "_s + entry.name);
    else
        button->setHelp(u"Remove "_s + quotedTag(entry.name), u"Remove "_s + entry.name);
    connect(button, &QAbstractButton::clicked, this, [this, entry, inUse] {
        if (inUse)
            archive(entry);
        else
            remove(entry.name);
    });
    return new TagListLine({name, count, nullptr, button}, lineSpacing, entry, theme);
}

TagListLine* HomeTagManager::archivedLine(const HomeTagRegistry::Entry& entry)
{
    const Theme& theme = mView.theme();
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
    const Preferences& defaults = mView.values().defaults();
    CorvaneSettingsView::TagManagerState& state = mView.tagManager();
    state.knownTags = HomeTagRegistry::knownTags(defaults);
    state.archivedTags = HomeTagRegistry::normalized(
        defaults.stringList(QString::fromLatin1(HomeTagRegistry::archivedTagsKey)).value_or(QStringList()));
    compute();
}

void HomeTagManager::compute()
{
    const Preferences& defaults = mView.values().defaults();
    const CorvaneSettingsView::TagManagerState& state = mView.tagManager();
    const HomeTagSort sort = HomeTagSort::load(defaults);
    // The spots' tags are read again only after the spots changed.
    if (!mSpotTally)
        mSpotTally = mStore ? HomeTagRegistry::tally(*mStore) : HomeTagRegistry::Tally{};
    mEntries = HomeTagRegistry::entries(HomeTagRegistry::knownTags(defaults), *mSpotTally, sort,
                                        HomeTagRegistry::archivedTags(defaults));
    mArchivedEntries = HomeTagRegistry::entriesOf(state.archivedTags, *mSpotTally, sort);
    mUsage->setText(tagUsageText(mEntries));
    mOrder->refresh();
    if (mShownEntries == mEntries && mShownArchived == mArchivedEntries && mShownEditing == state.editingTag)
        return;
    buildLines();
}

void HomeTagManager::buildLines()
{
    const CorvaneSettingsView::TagManagerState& state = mView.tagManager();
    // The line of a tag whose name is or was being edited is made afresh; every other line
    // that still shows the same entry stays.
    const std::optional<QString> wasEditing = mShownEditing;
    const auto reusable = [&](const HomeTagRegistry::Entry& entry) {
        return entry.name != state.editingTag && entry.name != wasEditing;
    };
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
            mRenameField = nullptr;
            line = tagLine(entry);
        }
        if (mRenameField && line->isAncestorOf(mRenameField))
            rename = mRenameField;
        mTagLineWidgets.push_back(line);
    }
    mRenameField = rename;
    mTagLines->setUpdatesEnabled(false);
    dropLines(*mTagLayout, old);
    orderLines(*mTagLayout, mTagLineWidgets, mTagLines->isVisible());
    mAddLine->setHairline(!mTagLineWidgets.empty());
    mTagLines->setUpdatesEnabled(true);

    std::vector<TagListLine*> oldArchived = std::move(mArchivedLineWidgets);
    mArchivedLineWidgets.clear();
    for (const HomeTagRegistry::Entry& entry : mArchivedEntries) {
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
    if (mRenameField && state.renameFocused)
        mRenameField->editor()->setFocus(Qt::OtherFocusReason);
}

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
    CorvaneSettingsView::TagManagerState& state = mView.tagManager();
    const QString typed = state.newTag;
    state.newTag.clear();
    mNewTag->refresh();
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return;
    Preferences& defaults = mView.values().defaults();
    const QString nameKey = HomeTagRegistry::key(name);
    const bool archived = std::ranges::any_of(state.archivedTags,
                                              [&](const QString& tag) { return HomeTagRegistry::key(tag) == nameKey; });
    if (archived) {
        HomeTagRegistry::restore(name, defaults);
        reload();
        refreshStore();
        return;
    }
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
    CorvaneSettingsView::TagManagerState& state = mView.tagManager();
    // A double click on another tag while one is being renamed commits that one first.
    if (state.editingTag)
        commitRename();
    state.editingTag = name;
    state.renameText = name;
    state.renameFocused = true;
    compute();
}

void HomeTagManager::commitRename()
{
    CorvaneSettingsView::TagManagerState& state = mView.tagManager();
    if (!state.editingTag)
        return;
    const QString oldName = *state.editingTag;
    state.editingTag.reset();
    state.renameFocused = false;
    const QString renamed = state.renameText.trimmed();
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
    mSpotTally.reset();
    HomeTagRegistry::renameKnown(oldName, renamed, mView.values().defaults());
    reload();
    refreshStore();
}

void HomeTagManager::cancelRename()
{
    CorvaneSettingsView::TagManagerState& state = mView.tagManager();
    state.editingTag.reset();
    state.renameFocused = false;
    compute();
}

void HomeTagManager::archive(const HomeTagRegistry::Entry& entry)
{
    mView.setArchivePrompt(HomeTagRegistry::ArchivePrompt{entry.name, entry.count});
}

void HomeTagManager::remove(const QString& name)
{
    HomeTagRegistry::forget(name.trimmed(), mView.values().defaults());
    reload();
}

void HomeTagManager::restore(const QString& name)
{
    HomeTagRegistry::restore(name, mView.values().defaults());
    reload();
    refreshStore();
}

void HomeTagManager::deleteForGood(const HomeTagRegistry::Entry& entry)
{
    mView.setDeletePrompt(HomeTagRegistry::DeletePrompt{entry.name, entry.count});
}

void HomeTagManager::archiveConfirmed(CorvaneSettingsView& view, SpotStore* store,
                                      const HomeTagRegistry::ArchivePrompt& prompt)
{
    HomeTagRegistry::archive(prompt.name, view.values().defaults());
    if (store)
        store->refresh();
}

void HomeTagManager::deleteConfirmed(CorvaneSettingsView& view, SpotStore* store,
                                     const HomeTagRegistry::DeletePrompt& prompt)
{
    // A library whose save failed keeps the tag on its spots, and the archived list keeps it too.
    if (store && !tagChangeSaved(*store, [&] { return store->deleteTagPermanently(prompt.name.toStdString()); }))
        return;
    HomeTagRegistry::forgetArchived(prompt.name, view.values().defaults());
    if (store)
        store->refresh();
}

bool HomeTagManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &mView && event->type() == QEvent::Show) {
        mSpotTally.reset();
        reload();
    }
    if (mRenameField && watched == mRenameField->editor() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            cancelRename();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void fillHomePane(SettingsPaneFrame& frame, CorvaneSettingsView& view, SpotStore* store)
{
    const Theme& theme = view.theme();
    if (view.rowMatches(autoTagsKeywords)) {
        const QString name = u"Show auto tags"_s;
        const SettingsWords::Row* words = view.words().row(name);
        Preferences& defaults = view.values().defaults();
        auto* toggle = settingsRowSwitch(name, words->captionFor(QString()),
                                         Binding<bool>{[&view] { return view.values().showAutoTags(); },
                                                       [&view](const bool& on) { view.values().setShowAutoTags(on); }},
                                         theme);
        QObject::connect(&defaults, &Preferences::changed, toggle, [toggle](const QString& key) {
            if (key == u"homeShowAutoTags"_s)
                toggle->refresh();
        });
        auto* row = new SettingsRow(name, words->captionFor(QString()), true, toggle, theme);
        row->setWash(view.rowWash(autoTagsKeywords));
        auto* chips = new QWidget;
        chips->setObjectName(u"AutoTagChips"_s);
        auto* line = new QHBoxLayout(chips);
        line->setContentsMargins(SettingsRowChrome::horizontalInset, 2, SettingsRowChrome::horizontalInset, 12);
        line->setSpacing(6);
        for (const AutoTagChip& chip : AutoTagChip::all()) {
            auto* shown = new TagNameChip(chip.tag, TagNameChip::Look::automatic, theme);
            setPlainToolTip(*shown, chip.help);
            line->addWidget(shown, 0, Qt::AlignVCenter);
        }
        line->addStretch(1);
        frame.addContent(new SettingsSection(words->section, {row, chips}, nullptr, nullptr, theme));
    }
    if (!view.rowMatches(tagsKeywords))
        return;
    auto* manager = new HomeTagManager(view, store);
    frame.addContent(manager->tagsSection());
    frame.addContent(manager->archivedSection());
    manager->archivedSection()->setVisible(!manager->archivedEntries().empty());
    view.setPromptActions({[&view, store = QPointer<SpotStore>(store)](const HomeTagRegistry::ArchivePrompt& prompt) {
                               HomeTagManager::archiveConfirmed(view, store, prompt);
                           },
                           [&view, store = QPointer<SpotStore>(store)](const HomeTagRegistry::DeletePrompt& prompt) {
                               HomeTagManager::deleteConfirmed(view, store, prompt);
                           }});
}

} // namespace corvane
