/*
 * Lets the user pick parsed hands and a folder, and carries them through to the toast after the
 * import. land takes a parse and resets the filter, query and folder name; reapply turns the
 * filter into the shown hands, showShown passes them to the list, and sync brings the widgets in
 * line with the selection, duplicates, complaint and progress. requestImport checks the folder
 * name and asks when it is already taken, startImport hands the picks to the import service, and
 * the service's answer comes back through finishImport.
 */
#include "Corvane/views/hands/HHImportPicker.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/hands/HHImportAssembly.h"
#include "Corvane/spots/HHImportService.h"
#include "Corvane/views/hands/HHImportHandDelegate.h"
#include "Corvane/views/hands/HHImportHandListModel.h"
#include "Corvane/views/hands/HHImportLabels.h"
#include "Corvane/views/hands/HHImportProgressBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString noMatchText = u"No hands match \u2014 clear a filter."_s;
const QString complaintText = u"Name the folder \u2014 imported spots need a home, nothing lands loose."_s;

// Cuts spaces and tabs from both ends and leaves inner ones: "  Home game" becomes "Home game". A
// name of nothing but blanks comes out empty, which requestImport turns into the complaint.
std::string trimmedFolderName(const QString& name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(name[begin]))
        ++begin;
    // Stops at begin, so an all-blank name ends with both bounds equal and a length of 0.
    while (end > begin && blank(name[end - 1]))
        --end;
    return name.mid(begin, end - begin).toStdString();
}

// The picked count on its capsule.
class ImportCountCapsule final : public QLabel {
public:
    ImportCountCapsule(const Theme& theme, QWidget* parent) : QLabel(parent), mTheme(theme)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::chipBackground.resolve(mTheme.appearance()));
        // Half the height as the radius makes the ends full half circles at any scale.
        const double radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // The label opens its own painter on this widget, and only one may be active at a time, so
        // this one has to end before the text is drawn over the capsule.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    const Theme& mTheme;
};

// A tag an imported spot will show, as a dashed capsule; never compressed.
class ImportTagChip final : public QLabel {
public:
    ImportTagChip(const QString& tag, const Theme& theme, QWidget* parent) : QLabel(tag, parent), mTheme(theme)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setPlainToolTip(*this, u"Preview of the auto tags an imported spot derives on its Home row \u2014 derived at "
                               u"render, never stored"_s);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ink = Palette::tagText.resolve(mTheme.appearance());
        ink.setAlphaF(0.7);
        QPen dashed(ink, 1);
        // Dash lengths count in pen widths, so with a pen of 1 this is 3 on and 3 off.
        dashed.setDashPattern({3, 3});
        painter.setPen(dashed);
        // The pen is centred on the path, so half a unit inwards keeps the whole 1-wide stroke
        // inside the widget instead of clipping its outer half.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    const Theme& mTheme;
};

// A rounded box filled and outlined inside its edge: the folder row's box, the list's well.
class ImportWell final : public QWidget {
public:
    ImportWell(double radius, NamedColor fill, NamedColor edge, const Theme& theme, QWidget* parent)
        : QWidget(parent), mRadius(radius), mFill(fill), mEdge(edge), mTheme(theme)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(mEdge.resolve(mTheme.appearance()), 1));
        painter.setBrush(mFill.resolve(mTheme.appearance()));
        // Read at paint time, so a repaint is enough to follow a new scale: a radius of 8 at scale
        // 1.5 is drawn as 12.
        const double radius = mRadius * WorkspaceContext::scaleOf(this);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    double mRadius;
    NamedColor mFill;
    NamedColor mEdge;
    const Theme& mTheme;
};

QString streetHelp(HHStreet street)
{
    return u"Show hands whose deepest street is "_s + QString::fromUtf8(rawValue(street)) +
           u" \u2014 at least one street stays on"_s;
}

QString segmentTitle(const HHPickerFilter::Segment& segment)
{
    // A segment without a street stands for the showdown switch; toggleSegment reads it the same
    // way.
    if (!segment.street)
        return u"Showdown"_s;
    // There is no default case, so a compiler that checks enum switches can point out a street
    // added later.
    switch (*segment.street) {
    case HHStreet::preflop: return u"Pre"_s;
    case HHStreet::flop: return u"Flop"_s;
    case HHStreet::turn: return u"Turn"_s;
    case HHStreet::river: return u"River"_s;
    }
    return {};
}

// sync replaces a button's whole spec, so both the first build and later updates go through here
// to differ in nothing but title and enabled state.
PushButton::Spec pickerButtonSpec(const QString& title, bool enabled)
{
    return {title, MacControlSize::regular, false, enabled, false, std::nullopt, std::nullopt, std::nullopt};
}

} // namespace

// The column's order matters beyond looks: applyScale finds the filter bar as the first item, the
// selection row as the second and the folder row as the last.
HHImportPicker::HHImportPicker(Services services, QWidget* parent)
    : QWidget(parent), mStore(services.store), mImports(services.imports), mTheme(services.theme),
      mToast(std::move(services.toast))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    // The filter bar.
    auto* filters = new QHBoxLayout;
    // The field reads mQuery through the binding, so code that changes mQuery itself, as land
    // does, has to call refresh afterwards.
    mSearch = new MacTextField(
        Binding<QString>{[this] { return mQuery; }, [this](const QString& text) { setQuery(text); }},
        MacTextField::Spec{.label = u"Search hands"_s, .prompt = u"Search hand # or your cards"_s}, mTheme, this);
    std::vector<SegmentedControl::Segment<HHPickerFilter::Segment>> segments;
    for (const HHPickerFilter::Segment& segment : HHPickerFilter::Segment::allCases())
        segments.push_back({segment, segmentTitle(segment),
                            segment.street ? streetHelp(*segment.street) : u"Only hands that went to showdown"_s});
    mSegments = new SegmentedControl(
        std::move(segments),
        std::function<bool(const HHPickerFilter::Segment&)>(
            [this](const HHPickerFilter::Segment& segment) { return isSegmentOn(segment); }),
        std::function<void(const HHPickerFilter::Segment&)>(
            [this](const HHPickerFilter::Segment& segment) { toggleSegment(segment); }),
        SegmentedControl::Options{u"Filters"_s, MacControlSize::regular, 0, true, std::nullopt, std::nullopt}, mTheme,
        this);
    mSegments->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    filters->addWidget(mSearch, 1);
    filters->addWidget(mSegments);
    column->addLayout(filters);

    // The selection row.
    auto* selection = new QHBoxLayout;
    mCount = new ImportCountCapsule(mTheme, this);
    mSelectAll = new PushButton(
        pickerButtonSpec(u"Select all shown"_s, true), [this] { selectAllShown(); }, mTheme, this);
    mClear = new PushButton(
        pickerButtonSpec(u"Clear"_s, true), [this] { clearSelection(); }, mTheme, this);
    mDuplicateLine = importPlainLabel(this);
    setPlainToolTip(*mDuplicateLine, u"Importing into that folder skips them; a separate folder takes them."_s);
    selection->addWidget(mCount);
    selection->addWidget(mSelectAll);
    selection->addWidget(mClear);
    selection->addStretch(1);
    selection->addWidget(mDuplicateLine);
    column->addLayout(selection);

    // The list, or the note when nothing is shown.
    mListFrame = new ImportWell(9, Palette::surfaceSunken, Palette::divider, mTheme, this);
    auto* frame = new QVBoxLayout(mListFrame);
    frame->setContentsMargins(1, 1, 1, 1);
    // The model refers to the mSelection member itself, so it sees the new set after
    // replaceSelection points the member elsewhere.
    mModel = new HHImportHandListModel(
        mSelection, mDuplicates, [this](const ParsedHand& hand) { toggleHand(hand); }, this);
    mList = new QListView(mListFrame);
    mList->setAccessibleName(u"Hands"_s);
    mList->setModel(mModel);
    mList->setItemDelegate(new HHImportHandDelegate(
        mTheme, [this] { return WorkspaceContext::scaleOf(this); }, mList));
    // Lets the view take one row's size for all rows instead of measuring each, which matters for
    // a long session.
    mList->setUniformItemSizes(true);
    mList->setFrameShape(QFrame::NoFrame);
    // Picks live in mSelection and show as check states, so the view's own selection stays off and
    // cannot disagree with them.
    mList->setSelectionMode(QAbstractItemView::NoSelection);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Neither the list nor its viewport paints a background, so the well's fill shows behind the
    // rows.
    mList->viewport()->setAutoFillBackground(false);
    mList->setAutoFillBackground(false);
    mEmpty = new Note(Note::Spec{noMatchText, false}, std::nullopt, {}, QString(), mTheme, mListFrame);
    frame->addWidget(mList);
    frame->addWidget(mEmpty);
    column->addWidget(mListFrame);

    mListLine = importPlainLabel(this);
    mListLine->setAlignment(Qt::AlignHCenter);
    column->addWidget(mListLine);
    mImportBar = new HHImportProgressBar(u"Importing"_s, mTheme, this);
    column->addWidget(mImportBar);

    // The folder row.
    auto* folderRow = new QHBoxLayout;
    mFolderBox = new ImportWell(8, Palette::surfaceSunken, Palette::border, mTheme, this);
    auto* box = new QHBoxLayout(mFolderBox);
    mFolderCaption = importPlainLabel(mFolderBox);
    mFolderCaption->setText(u"Folder"_s);
    mFolderField = new MacTextField(Binding<QString>{[this] { return mFolderName; },
                                                     [this](const QString& text) {
                                                         mFolderName = text;
                                                         folderNameChanged();
                                                     }},
                                    MacTextField::Spec{.label = u"Folder name"_s,
                                                       .prompt = u"Folder name"_s,
                                                       .size = MacControlSize::small,
                                                       .ringsError = true,
                                                       .wrapsError = true},
                                    mTheme, mFolderBox);
    box->addWidget(mFolderCaption);
    box->addWidget(mFolderField, 1);
    mImportedChip = new ImportTagChip(u"imported"_s, mTheme, mFolderBox);
    mKindChip = new ImportTagChip(u"cash"_s, mTheme, mFolderBox);
    box->addWidget(mImportedChip);
    box->addWidget(mKindChip);
    // Starts disabled; sync enables it once a hand is picked and no import is running.
    mImportButton = new PushButton(
        pickerButtonSpec(importTitle(0, false), false), [this] { requestImport(); }, mTheme, this);
    folderRow->addWidget(mFolderBox, 1);
    folderRow->addWidget(mImportButton, 0, Qt::AlignVCenter);
    column->addLayout(folderRow);

    // The alert follows mCollisionShown through the binding and reports an answer by its title,
    // which answerCollision compares.
    mCollisionAlert =
        new ConfirmationAlert(this, Binding<bool>::of(mCollisionShown),
                              [this](const Confirmation::Answer& answer) { answerCollision(answer.title); });

    if (WorkspaceContext* context = WorkspaceContext::find(parentWidget()))
        connect(context, &WorkspaceContext::scaleChanged, this, &HHImportPicker::applyScale);
    connect(&mTheme, &Theme::appearanceChanged, this, &HHImportPicker::applyScale);
    // This and reapply both end in sync, which touches the widgets built above, so they must stay
    // after the last of them.
    applyScale();
    reapply();
}

HHImportPicker::~HHImportPicker() = default;

void HHImportPicker::applyScale()
{
    const double ws = WorkspaceContext::scaleOf(this);
    const Appearance appearance = mTheme.appearance();
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setSpacing(qRound(8 * ws));
    // These casts are unchecked and go by position. The column has six items, the filter bar at 0,
    // the selection row at 1 and the folder row at 5; a new first or last item would break them.
    static_cast<QHBoxLayout*>(column->itemAt(0)->layout())->setSpacing(qRound(6 * ws));
    static_cast<QHBoxLayout*>(column->itemAt(1)->layout())->setSpacing(qRound(9 * ws));
    static_cast<QHBoxLayout*>(column->itemAt(column->count() - 1)->layout())->setSpacing(qRound(9 * ws));
    auto* box = static_cast<QHBoxLayout*>(mFolderBox->layout());
    box->setContentsMargins(qRound(10 * ws), qRound(6 * ws), qRound(10 * ws), qRound(6 * ws));
    box->setSpacing(qRound(7 * ws));

    mCount->setFont(TypeStyle::row.font(ws));
    mCount->setContentsMargins(qRound(9 * ws), qRound(2 * ws), qRound(9 * ws), qRound(2 * ws));
    tintImportLabel(*mCount, Palette::textPrimary.resolve(appearance));
    mDuplicateLine->setFont(TypeStyle::caption.font(ws));
    tintImportLabel(*mDuplicateLine, Palette::textSecondary.resolve(appearance));
    mListLine->setFont(TypeStyle::row.font(ws));
    tintImportLabel(*mListLine, Palette::textSecondary.resolve(appearance));
    mFolderCaption->setFont(TypeStyle::caption.font(ws));
    tintImportLabel(*mFolderCaption, Palette::textSecondary.resolve(appearance));
    for (QLabel* chip : {mImportedChip, mKindChip}) {
        QFont italic = TypeStyle::caption.font(ws);
        italic.setItalic(true);
        chip->setFont(italic);
        // Margins are rounded to whole pixels after scaling: at 1.25 the 7 becomes 8.75 and then
        // 9, and the 1.5 becomes 1.875 and then 2.
        chip->setContentsMargins(qRound(7 * ws), qRound(1.5 * ws), qRound(7 * ws), qRound(1.5 * ws));
        tintImportLabel(*chip, Palette::tagText.resolve(appearance));
    }
    // Not scaled, because the well's outline is 1 wide at any scale and the rows only need to keep
    // clear of it.
    static_cast<QVBoxLayout*>(mListFrame->layout())->setContentsMargins(1, 1, 1, 1);
    mEmpty->setContentsMargins(qRound(26 * ws), qRound(26 * ws), qRound(26 * ws), qRound(26 * ws));
    sync();
}

// Names the folder after the first hand's game title and day, even when later hands differ. A
// parse without hands gives an empty name.
QString HHImportPicker::defaultFolderName(const SessionParse& parse)
{
    if (parse.hands.empty())
        return {};
    const ParsedHand& first = parse.hands.front();
    return QString::fromStdString(first.gameTitle + " \u00B7 " + ImportDates::shortDay(first.timestamp));
}

// While an import runs the count is left out of the title.
QString HHImportPicker::importTitle(std::int64_t picked, bool importing)
{
    return importing ? u"Importing\u2026"_s : u"Import "_s + pluralized(u"hand", picked);
}

QString HHImportPicker::outcomeMessage(const HHBulkImport::Outcome& outcome, HHBulkImport::FolderTarget target)
{
    const QString name = QString::fromStdString(outcome.folderName);
    const QString place =
        target == HHBulkImport::FolderTarget::newFolder ? u"a separate folder \u201C"_s + name + u"\u201D"_s : name;
    const QString replays = pluralized(u"replay", outcome.attachedReplays) + u" attached"_s;
    QString message;
    // Replays lead the message only when they are all that was written. With 3 spots, 2 replays
    // and 1 duplicate it names the spots, then the replays, then the skipped one; with 0 spots and
    // 2 replays it starts with the replays; with neither it reports 0 spots created.
    if (outcome.attachedReplays < 1 || outcome.importedCount != 0) {
        message = pluralized(u"spot", outcome.importedCount) + u" created in "_s + place;
        if (outcome.attachedReplays > 0)
            message += u" \u00B7 "_s + replays;
    } else {
        message = replays + u" in "_s + place;
    }
    if (outcome.skippedDuplicates > 0)
        message +=
            u" \u00B7 "_s + NumberFormat::grouped(outcome.skippedDuplicates).toQString() + u" already there, skipped"_s;
    return message;
}

// Takes over a new parse, which must not be null. A start brings picks and shown rows worked out
// beforehand; without one both are worked out here.
void HHImportPicker::land(std::shared_ptr<const SessionParse> parse, std::string sourceFileName,
                          std::map<std::string, std::string> sourceFiles, std::optional<HHPickerFilter::Start> start)
{
    mParse = std::move(parse);
    mSourceFileName = std::move(sourceFileName);
    mSourceFiles = std::move(sourceFiles);
    mFilter = HHPickerFilter{};
    mQuery.clear();
    mFolderName = defaultFolderName(*mParse);
    mFolderComplaint.reset();
    // Needs the new folder name and must come before the selection, since both paths below use the
    // duplicates to decide what is picked.
    mDuplicates = HHBulkImport::duplicateIDs(mFolderName.toStdString(), mStore);
    mSearch->refresh();
    mFolderField->refresh();
    if (!start) {
        replaceSelection(HHPickerFilter::initialSelection(mParse->hands, mDuplicates));
        reapply();
        return;
    }
    // The picks that came with the start may include hands this folder already holds, so those are
    // dropped here.
    for (const std::string& duplicate : mDuplicates)
        start->picked.erase(duplicate);
    replaceSelection(std::move(start->picked));
    // The old pointers lead into the previous parse, so the list is rebuilt from the new one
    // before showShown reads it.
    mShown.clear();
    mShown.reserve(start->shown.size());
    // Each index counts into this parse's hands and is not range-checked, so the start must come
    // from the same parse.
    for (const std::size_t index : start->shown)
        mShown.push_back(&mParse->hands[index]);
    showShown();
}

bool HHImportPicker::isSegmentOn(const HHPickerFilter::Segment& segment) const
{
    return mFilter.isOn(segment);
}

// Showdown flips freely, but the last street cannot be turned off: with flop and river on,
// toggling flop leaves river, and toggling river after that changes nothing.
void HHImportPicker::toggleSegment(const HHPickerFilter::Segment& segment)
{
    if (!segment.street)
        mFilter.showdownOnly = !mFilter.showdownOnly;
    else if (!mFilter.streets.contains(*segment.street))
        mFilter.streets.insert(*segment.street);
    else if (mFilter.streets.size() > 1)
        mFilter.streets.erase(*segment.street);
    reapply();
}

void HHImportPicker::setQuery(const QString& query)
{
    // Two copies are kept in step: the QString the field shows and the UTF-8 string the filter
    // reads.
    mQuery = query;
    mFilter.query = query.toStdString();
    reapply();
}

void HHImportPicker::selectAllShown()
{
    if (mImporting)
        return;
    // The hands the named folder holds already stay as they are: importing there skips them.
    std::vector<const ParsedHand*> fresh;
    std::ranges::copy_if(mShown, std::back_inserter(fresh),
                         [this](const ParsedHand* hand) { return !mDuplicates.contains(hand->id); });
    // The set is moved through the helper and back instead of being copied; the reference stays
    // good because mSelection is not pointed elsewhere in between.
    std::set<std::string>& selection = selectionToChange();
    selection = HHPickerFilter::selectionAdding(fresh, std::move(selection));
    sync();
}

// Drops every pick, including those the filter hides at the moment.
void HHImportPicker::clearSelection()
{
    if (mImporting)
        return;
    replaceSelection({});
    sync();
}

void HHImportPicker::toggleHand(const ParsedHand& hand)
{
    // The rows can still be clicked during an import, so the refusal has to be made here.
    if (mImporting)
        return;
    std::set<std::string>& selection = selectionToChange();
    // erase returns how many it removed; 0 means the hand was not picked, so it is added.
    if (!selection.erase(hand.id))
        selection.insert(hand.id);
    sync();
}

// Which hands count as duplicates depends on the name, so they are looked up again on each edit,
// and an earlier complaint goes away.
void HHImportPicker::folderNameChanged()
{
    mFolderComplaint.reset();
    mDuplicates = HHBulkImport::duplicateIDs(mFolderName.toStdString(), mStore);
    sync();
}

// Starts the import at once when no folder has the name; otherwise it only raises the question,
// and answerCollision goes on from there.
void HHImportPicker::requestImport()
{
    if (!mParse || mImporting)
        return;
    const std::string name = trimmedFolderName(mFolderName);
    if (name.empty()) {
        mFolderComplaint = complaintText;
        sync();
        return;
    }
    mFolderComplaint.reset();
    const auto existing = HHBulkImport::folders(name, mStore);
    if (existing.empty()) {
        startImport(name, HHBulkImport::FolderTarget::named);
        return;
    }
    // Keeps the trimmed name the question was asked about, so the answer acts on that one and not
    // on whatever the field holds by then.
    mCollision = HHBulkImport::Collision{name, std::int64_t(existing.size())};
    mCollisionAlert->setConfirmation(
        Confirmation{HHBulkImport::collisionTitle(name, mCollision->matchCount),
                     HHBulkImport::collisionMessage(mCollision->matchCount),
                     {Confirmation::Answer{u"Add to existing"_s, Confirmation::Answer::Role::plain},
                      Confirmation::Answer{u"Create separate folder"_s, Confirmation::Answer::Role::plain},
                      Confirmation::Answer{u"Cancel"_s, Confirmation::Answer::Role::cancel}}});
    // The alert reads this flag through its binding, so it must be set before the refresh.
    mCollisionShown = true;
    mCollisionAlert->refresh();
}

void HHImportPicker::answerCollision(const QString& answer)
{
    // Taking the collision out makes each question good for one answer; a second one finds nothing
    // and returns.
    const std::optional<HHBulkImport::Collision> collision = std::exchange(mCollision, std::nullopt);
    mCollisionShown = false;
    if (!collision)
        return;
    // These titles must match the ones given in requestImport letter for letter. Cancel, or any
    // other title, starts nothing.
    if (answer == u"Add to existing"_s)
        startImport(collision->name, HHBulkImport::FolderTarget::named);
    else if (answer == u"Create separate folder"_s)
        startImport(collision->name, HHBulkImport::FolderTarget::newFolder);
}

void HHImportPicker::startImport(const std::string& folderName, HHBulkImport::FolderTarget target)
{
    // Checked again because the answer to the question arrives later than the check in
    // requestImport.
    if (!mParse || mImporting)
        return;
    mFolderComplaint.reset();
    // Set before sync, so the buttons are already disabled when the work is handed over.
    mImporting = true;
    mImportProgress = 0;
    sync();
    // The first pointer shares ownership of the whole parse while pointing at its hands, so they
    // stay alive even if land replaces mParse during the import. The time is cut down to whole
    // seconds.
    HHBulkImport::Request request{std::shared_ptr<const std::vector<ParsedHand>>(mParse, &mParse->hands),
                                  mSelection,
                                  folderName,
                                  mSourceFiles,
                                  mSourceFileName,
                                  std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
                                  target};
    mImports.run(
        std::move(request), this,
        [this](std::size_t written, std::size_t total) {
            // 30 of 120 gives 0.25. A total of 0 counts as done, which avoids dividing by zero.
            // Only the bar is updated, since a full sync would recount duplicates and refresh the
            // rows at each step.
            mImportProgress = total > 0 ? double(written) / double(total) : 1.0;
            syncImportBar();
        },
        [this, folderName, target](const HHBulkImport::Answer& answer) { finishImport(answer, folderName, target); });
}

// Clears the picks when the import succeeded or had nothing left to add; after a missing name or a
// partial write they stay, so the user can try again.
void HHImportPicker::finishImport(const HHBulkImport::Answer& answer, const std::string& folderName,
                                  HHBulkImport::FolderTarget target)
{
    mImporting = false;
    // The folder may hold more hands now. This looks up the name in the field at present, while
    // the toasts use the name the import ran with.
    mDuplicates = HHBulkImport::duplicateIDs(mFolderName.toStdString(), mStore);
    const QString name = QString::fromStdString(folderName);
    if (answer.failure == HHBulkImport::Failure::nothingToImport) {
        replaceSelection({});
        mToast(ToastSpec{u"Nothing to import \u2014 the selected hands are already in "_s + name, false});
    } else if (answer.failure == HHBulkImport::Failure::emptyFolderName) {
        mFolderComplaint = complaintText;
    } else if (answer.outcome && !answer.outcome->allWritten) {
        // The counts hold only what reached the disk; the picked hands stay for another try.
        mToast(ToastSpec{u"Some hands could not be written to \u201C"_s + name +
                             u"\u201D; the alert under the header says why. Import again to add them \u2014 hands "
                             u"already there are skipped."_s,
                         false});
    } else if (answer.outcome) {
        replaceSelection({});
        mToast(ToastSpec{outcomeMessage(*answer.outcome, target), true});
    }
    sync();
    // Progress stays above zero for these 600 ms, which keeps the bar on screen a moment after the
    // work ends. Giving this as the context drops the timer if the picker is destroyed first.
    QTimer::singleShot(600, this, [this] {
        // Another import may have begun within the delay, and its progress must not be reset.
        if (mImporting)
            return;
        mImportProgress = 0;
        sync();
    });
}

void HHImportPicker::reapply()
{
    // Before the first land there is no parse, and the constructor already calls this, so the list
    // is simply empty then.
    mShown = mParse ? mFilter.apply(mParse->hands) : std::vector<const ParsedHand*>{};
    showShown();
}

// Expects mShown to be filled already; land comes here directly when a start supplies the rows,
// and reapply after filtering.
void HHImportPicker::showShown()
{
    mModel->setHands(mShown);
    mSegments->refresh();
    const double ws = WorkspaceContext::scaleOf(this);
    const double rows = HHImportHandDelegate::rowHeight * double(mShown.size());
    // The limit applies before scaling, so it grows with the scale too. Five hands need 5 * 34 =
    // 170, or 255 at scale 1.5, unless the limit is lower; beyond it the list scrolls.
    mList->setFixedHeight(qRound(std::min(rows, listHeightLimit) * ws));
    // Just one of the list and the note is visible at a time.
    mList->setVisible(!mShown.empty());
    mEmpty->setVisible(mShown.empty());
    sync();
}

// Derives what the widgets show from the current state and changes none of that state, so it can
// be called after any change and as often as needed.
void HHImportPicker::sync()
{
    mCount->setText(NumberFormat::grouped(std::int64_t(mSelection->size())).toQString() + u" selected"_s);
    mCount->setAccessibleName(mCount->text());
    mSelectAll->setSpec(pickerButtonSpec(u"Select all shown"_s, !mImporting));
    mClear->setSpec(pickerButtonSpec(u"Clear"_s, !mImporting));
    // Counts duplicates among the shown hands only, so the number follows the filter as well as
    // the folder name.
    const auto shownDuplicates =
        std::ranges::count_if(mShown, [this](const ParsedHand* hand) { return mDuplicates.contains(hand->id); });
    mDuplicateLine->setVisible(shownDuplicates > 0);
    mDuplicateLine->setText(NumberFormat::grouped(std::int64_t(shownDuplicates)).toQString() +
                            u" already in a folder of this name \u2014 skipped there"_s);
    mModel->marksChanged();

    mListLine->setVisible(mParse != nullptr);
    if (mParse) {
        mListLine->setText(
            HHPickerFilter::header(std::int64_t(mShown.size()), mParse->hands, mParse->skippedHands, mParse->notes));
        QStringList notes;
        for (const std::string& note : mParse->notes)
            notes << QString::fromStdString(note);
        // Notes from the parse take the tooltip, one per line; the help on the order of hands
        // appears only when there are none.
        setPlainToolTip(*mListLine, notes.isEmpty() ? HHPickerFilter::orderHelp(mParse->hands) : notes.join(u'\n'));
    }
    syncImportBar();

    MacTextField::Spec field = mFolderField->spec();
    field.error = mFolderComplaint;
    // sync also runs while the folder name is being typed, so the field gets a new spec only when
    // the complaint has changed.
    if (field != mFolderField->spec())
        mFolderField->setSpec(field);
    // The first hand decides for the whole parse; with no parse or no hands the chip says cash.
    const bool cash = !mParse || mParse->hands.empty() || mParse->hands.front().gameKind == HHGameKind::cash;
    mKindChip->setText(cash ? u"cash"_s : u"tournament"_s);
    mImportButton->setSpec(pickerButtonSpec(importTitle(std::int64_t(mSelection->size()), mImporting),
                                            !mSelection->empty() && !mImporting));
}

// Makes a new set instead of changing the old one, so anyone still holding the old pointer keeps
// the picks it was given.
void HHImportPicker::replaceSelection(std::set<std::string> selection)
{
    mSelection = std::make_shared<std::set<std::string>>(std::move(selection));
}

// Copies the set first if someone else shares it, such as an import request, so a later click
// cannot change the picks that holder sees. Fetch the reference again for each change, as a kept
// one may belong to a set since replaced.
std::set<std::string>& HHImportPicker::selectionToChange()
{
    if (mSelection.use_count() > 1)
        mSelection = std::make_shared<std::set<std::string>>(*mSelection);
    return *mSelection;
}

void HHImportPicker::syncImportBar()
{
    // Shown at 0 as soon as an import starts, and afterwards until finishImport's timer sets the
    // progress back to 0.
    mImportBar->setVisible(mImporting || mImportProgress > 0);
    mImportBar->setFraction(mImportProgress);
}

} // namespace corvane
