/*
 * Builds two cards, one of saved ranges and one of imported hand histories. Each takes its data
 * through setContent(), which returns early on equal content and otherwise runs rebuild(), which
 * empties the card's surface and makes the rows afresh. Scale and appearance changes run rebuild()
 * too, because fonts, margins and colours are fixed when a row is made. Clicks go out through the
 * callbacks given to the constructors; the cards change no data themselves.
 */
#include "Corvane/views/home/HomeSideCards.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/Divider.h"
#include "Corvane/components/design/LiftedBacking.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/RelativeTime.h"
#include "Corvane/views/home/HomeDropZone.h"
#include "Corvane/views/home/HomeFittedName.h"
#include "Corvane/views/home/HomePlainButton.h"
#include "CorvanePersistence/startup/StoreMessages.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainterPath>
#include <QTimeZone>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

constexpr double cardRadius = 12;
// A row fills its card from edge to edge: its ring lies inside it.
constexpr double rowRingRadius = 6;
// Positive insets draw the ring 3 × ws inside the row, where the button's default of -4 and -1
// would put it outside.
const QMarginsF rowRingInsets(3, 3, 3, 3);

void setInk(QWidget& label, const NamedColor& ink, Appearance appearance)
{
    // Inside a row, a button, a label would take the button's text role otherwise.
    label.setForegroundRole(QPalette::WindowText);
    // The colour is resolved now and stays in the palette, so a change of appearance needs another
    // call.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, ink.resolve(appearance));
    label.setPalette(palette);
}

// A note inset 14 × ws at the sides and 10 × ws above and below, as both cards show it.
QWidget* insetNote(Note*& note, const QString& text, const Theme& theme, double ws, QWidget* parent)
{
    // The holder owns the note, so the pointer handed out through note is good only until the
    // card's clear() deletes the holder.
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(qRound(14 * ws), qRound(10 * ws), qRound(14 * ws), qRound(10 * ws));
    note = new Note({text, false}, std::nullopt, {}, QString(), theme, holder);
    layout->addWidget(note);
    return holder;
}

QHBoxLayout* rowLayout(HomePlainButton& row, double ws, double vertical)
{
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(qRound(14 * ws), qRound(vertical * ws), qRound(14 * ws), qRound(vertical * ws));
    return layout;
}

} // namespace

HomeSectionLabel::HomeSectionLabel(const QString& title, const Theme& theme, QWidget* parent)
    : QLabel(title.toUpper(), parent), mEnv(this, theme)
{
    setTextFormat(Qt::PlainText);
    // The label shows capitals; screen readers get the title as written.
    setAccessibleName(title);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeSectionLabel::applyScale);
    connect(&theme, &Theme::appearanceChanged, this, &HomeSectionLabel::applyScale);
    applyScale();
}

void HomeSectionLabel::applyScale()
{
    const double ws = mEnv.ws();
    setFont(TypeStyle::eyebrow.font(ws));
    // The hand histories card gives Show All the same foot of 4 × ws; the two must change together
    // to stay on one baseline.
    setContentsMargins(0, 0, 0, qRound(4 * ws));
    setInk(*this, Palette::textSecondary, mEnv.appearance());
}

HomeSideCardSurface::HomeSideCardSurface(const Theme& theme, QWidget* parent)
    : QWidget(parent), mTheme(theme), mEnv(this, theme)
{
    new LiftedBacking(
        this, Palette::surface, Shadow::card(),
        [this](const QSizeF& size) {
            const double radius = cardRadius * mEnv.ws();
            QPainterPath path;
            path.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
            return path;
        },
        theme);
    mStack = new QVBoxLayout(this);
    mStack->setContentsMargins(0, 0, 0, 0);
    mStack->setSpacing(0);
}

void HomeSideCardSurface::clear()
{
    // takeAt() only detaches an item, so the item and its widget are each deleted here. Deletion
    // is immediate: pointers to rows or notes dangle afterwards, and both cards reset theirs right
    // after the call.
    while (QLayoutItem* item = mStack->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    mHasRow = false;
}

void HomeSideCardSurface::addItem(QWidget* item)
{
    item->setParent(this);
    mStack->addWidget(item);
    // Shown now rather than on the layout's next turn, so the card's size counts it at once.
    item->show();
}

// The divider goes in before a row, so three rows get two and the last has none beneath it. Items
// added by addItem() do not count: the first row under a note or the drop zone has no divider.
void HomeSideCardSurface::addRow(QWidget* row)
{
    if (mHasRow)
        addItem(new Divider(mTheme));
    addItem(row);
    mHasRow = true;
}

HomeRangesCard::HomeRangesCard(std::function<void(const Uuid&)> onPick, const Theme& theme, QWidget* parent)
    : QWidget(parent), mOnPick(std::move(onPick)), mTheme(theme), mEnv(this, theme)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(new HomeSectionLabel(u"Ranges"_s, theme, this));
    mSurface = new HomeSideCardSurface(theme, this);
    stack->addWidget(mSurface);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeRangesCard::rebuild);
    connect(&theme, &Theme::appearanceChanged, this, &HomeRangesCard::rebuild);
    rebuild();
}

QString HomeRangesCard::countText(double combos)
{
    return countNoun(u"combo", combos);
}

void HomeRangesCard::setContent(bool searching, std::vector<Entry> entries)
{
    // Cutting comes before the comparison, so a change beyond the last shown row does not rebuild
    // the card.
    if (entries.size() > maximumRows)
        entries.resize(maximumRows);
    // Equal content leaves the rows standing, and with them a row's keyboard focus, which deleting
    // them would lose.
    if (mBuilt && searching == mSearching && entries == mEntries)
        return;
    mSearching = searching;
    mEntries = std::move(entries);
    rebuild();
}

void HomeRangesCard::rebuild()
{
    mBuilt = true;
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    static_cast<QVBoxLayout*>(layout())->setSpacing(qRound(8 * ws));
    mSurface->clear();
    mNote = nullptr;
    mRows.clear();
    // The hint is for an empty collection; a search without hits leaves the surface empty.
    if (!mSearching && mEntries.empty())
        mSurface->addItem(insetNote(mNote, u"Ranges you save show here. Save one from a spot's Ranges menu."_s, mTheme,
                                    ws, mSurface));
    for (const Entry& entry : mEntries) {
        auto* row = new HomePlainButton(mTheme);
        row->setRingShape(rowRingRadius, rowRingInsets);
        // The button does not paint this text; it names the row for screen readers, while the
        // labels below do the drawing.
        row->setText(entry.name + u", "_s + countText(entry.combos));
        row->setHelp(u"New spot with this range as Hero"_s);
        row->setFixedHeight(qRound(34 * ws));
        QHBoxLayout* line = rowLayout(*row, ws, 0);
        line->setSpacing(qRound(10 * ws));
        auto* name = new HomeFittedName(entry.name, row);
        name->setFont(TypeStyle::control.font(ws));
        setInk(*name, Palette::textPrimary, appearance);
        auto* count = new QLabel(countText(entry.combos), row);
        count->setTextFormat(Qt::PlainText);
        count->setFont(TypeStyle::row.font(ws, std::nullopt, true));
        count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setInk(*count, Palette::textSecondary, appearance);
        line->addWidget(name, 1);
        line->addWidget(count);
        // The id is copied because entry refers into mEntries, which a later setContent()
        // replaces.
        connect(row, &QAbstractButton::clicked, this, [this, id = entry.id] {
            if (mOnPick)
                mOnPick(id);
        });
        mSurface->addRow(row);
        mRows.push_back(row);
    }
}

HomeHandHistoriesCard::HomeHandHistoriesCard(std::function<void(const QString&)> onSearch, DropRoute importFiles,
                                             const Theme& theme, QWidget* parent)
    : QWidget(parent), mOnSearch(std::move(onSearch)), mTheme(theme), mEnv(this, theme)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(new HomeSectionLabel(u"Hand Histories"_s, theme, this), 0, Qt::AlignBottom);
    header->addStretch(1);
    auto* showAll = new HomePlainButton(mTheme, this);
    mShowAll = showAll;
    mShowAll->setText(u"Show All"_s);
    showAll->setHelp(u"Show every imported spot"_s);
    mShowAll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button's size comes from the layout around this label. rebuild() finds the label with
    // findChild(), so it has to stay the only QLabel in the button.
    auto* showAllText = new QLabel(u"Show All"_s, mShowAll);
    auto* showAllLine = new QHBoxLayout(mShowAll);
    showAllLine->setContentsMargins(0, 0, 0, 0);
    showAllLine->addWidget(showAllText);
    header->addWidget(mShowAll, 0, Qt::AlignBottom);
    connect(mShowAll, &QAbstractButton::clicked, this, [this] {
        if (mOnSearch)
            mOnSearch(u"imported"_s);
    });
    stack->addLayout(header);
    mSurface = new HomeSideCardSurface(theme, this);
    stack->addWidget(mSurface);
    mZone = new HomeDropZone(std::move(importFiles), theme);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeHandHistoriesCard::rebuild);
    connect(&theme, &Theme::appearanceChanged, this, &HomeHandHistoriesCard::rebuild);
    rebuild();
}

QString HomeHandHistoriesCard::titleText(const HomeHandHistories::Upload& upload)
{
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(upload.handDate.time_since_epoch()).count();
    // The day is read in UTC, so an upload shows the same day whatever the machine's time zone,
    // and the C locale keeps the month names English. A hand of 5 March gives "Mar 5" after the
    // game title.
    const QDateTime day = QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc());
    return QString::fromStdString(upload.gameTitle) + u" · "_s + QLocale::c().toString(day, u"MMM d"_s);
}

QString HomeHandHistoriesCard::subtitleText(const HomeHandHistories::Upload& upload, StoreDate now)
{
    return pluralized(u"hand", upload.hands) + u" · "_s + RelativeTime::shortText(upload.importedAt, now);
}

// now takes part in the comparison: the same uploads with a later now still rebuild, which renews
// the ages.
void HomeHandHistoriesCard::setContent(std::vector<HomeHandHistories::Upload> uploads, bool unreadable, StoreDate now)
{
    // The ages are worked out once per content; they do not tick on their own.
    if (mBuilt && uploads == mUploads && unreadable == mUnreadable && now == mNow)
        return;
    mUploads = std::move(uploads);
    mUnreadable = unreadable;
    mNow = now;
    rebuild();
}

void HomeHandHistoriesCard::rebuild()
{
    mBuilt = true;
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    static_cast<QVBoxLayout*>(layout())->setSpacing(qRound(8 * ws));
    auto* showAllText = mShowAll->findChild<QLabel*>();
    // Sits on the label's baseline, which stands 4 × ws above the header's foot.
    mShowAll->layout()->setContentsMargins(0, 0, 0, qRound(4 * ws));
    showAllText->setFont(TypeStyle::row.font(ws, QFont::Medium));
    setInk(*showAllText, Palette::accent, appearance);
    // The button is hidden while there are no uploads, even when that is because the imports could
    // not be read.
    mShowAll->setVisible(!mUploads.empty());

    // The zone lives on through rebuilds so a drop in flight keeps its target. It stays inside
    // the card meanwhile, so it keeps the workspace scale and its size changes reach the page.
    mZone->setParent(this);
    // The zone has to be out of its old holder by now: clear() deletes the holder and would take
    // the zone with it.
    mSurface->clear();
    mNote = nullptr;
    mRows.clear();
    auto* zoneHolder = new QWidget(mSurface);
    auto* zoneInset = new QVBoxLayout(zoneHolder);
    const bool more = !mUploads.empty() || mUnreadable;
    // Whatever follows brings its own room, 10 for the note or 9 for a row, so the foot drops to
    // 4: at scale 1 a first row's title stands 4 + 9 = 13 below the zone. Alone, the zone has 10
    // all round.
    zoneInset->setContentsMargins(qRound(10 * ws), qRound(10 * ws), qRound(10 * ws), qRound((more ? 4 : 10) * ws));
    zoneInset->addWidget(mZone);
    // Changing the parent hides a widget, so the zone is shown again after each move.
    mZone->show();
    mSurface->addItem(zoneHolder);
    // Note and rows do not exclude each other: uploads given along with unreadable show below the
    // note.
    if (mUnreadable)
        mSurface->addItem(insetNote(mNote, QString::fromStdString(StoreMessages::importsNotRead(std::nullopt)), mTheme,
                                    ws, mSurface));
    for (const HomeHandHistories::Upload& upload : mUploads) {
        const QString title = titleText(upload);
        auto* row = new HomePlainButton(mTheme);
        row->setRingShape(rowRingRadius, rowRingInsets);
        row->setText(title);
        row->setHelp(u"Show this upload's spots: "_s + title);
        auto* lines = new QVBoxLayout(row);
        lines->setContentsMargins(qRound(14 * ws), qRound(9 * ws), qRound(14 * ws), qRound(9 * ws));
        lines->setSpacing(qRound(2 * ws));
        auto* name = new HomeFittedName(title, row);
        name->setFont(TypeStyle::control.font(ws, QFont::Medium));
        setInk(*name, Palette::textPrimary, appearance);
        auto* subtitle = new QLabel(subtitleText(upload, mNow), row);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setFont(TypeStyle::caption.font(ws, std::nullopt, true));
        setInk(*subtitle, Palette::textSecondary, appearance);
        lines->addWidget(name);
        lines->addWidget(subtitle);
        // The search text is copied into the handler, as upload refers into mUploads, which a
        // later setContent() replaces.
        connect(row, &QAbstractButton::clicked, this, [this, game = QString::fromStdString(upload.gameTitle)] {
            if (mOnSearch)
                mOnSearch(game);
        });
        mSurface->addRow(row);
        mRows.push_back(row);
    }
}

} // namespace corvane
