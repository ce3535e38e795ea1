/*
 * Turns saved ranges and two sets of presets into the groups a panel shows, and holds the search,
 * rename and delete state around them. Each call of list() filters afresh by the query, but takes
 * unchanged saved rows from a cache that is emptied when the library signals new ranges. A rename
 * runs from beginRename() through draft edits to commitRename() or Escape. Saved ranges are looked
 * up again by id at the moment of use, since the library may have dropped them meanwhile.
 */
#include "Corvane/ranges/RangeLibrarySheet.h"

#include "Corvane/app/NameCheck.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/app/SettingsWords.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/SavedRangeFields.h"
#include "CorvanePersistence/library/StoredText.h"

#include <QRegularExpression>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

void appendPresetGroup(RangeLibraryList& list, RangeLibraryList::Section section,
                       const std::vector<SavedRange>& presets, const std::string& foldedNeedle)
{
    RangeLibraryList::Group group{section, {}, std::nullopt};
    for (const SavedRange& preset : presets) {
        const QString label = RangeLibrarySheet::presetLabel(QString::fromStdString(preset.name));
        // The search reads the label the row shows, so an ending cut off by presetLabel() cannot
        // be searched for; the item keeps the full stored name.
        if (!foldedNeedle.empty() && StoredText::folded(label.toStdString()).find(foldedNeedle) == std::string::npos)
            continue;
        group.rows.push_back({
            QuickSwitcherItem::preset(QString::fromStdString(preset.name)),
            label,
            RangeLibrarySheet::countDetail(RangeLibrary::weightedCount(preset.weights)),
            preset.weights,
        });
    }
    if (!group.rows.empty())
        list.groups.push_back(std::move(group));
}

} // namespace

std::vector<RangeLibraryList::Row> RangeLibraryList::allRows() const
{
    std::vector<Row> rows;
    for (const Group& group : groups)
        rows.insert(rows.end(), group.rows.begin(), group.rows.end());
    return rows;
}

RangeLibrarySheet::RangeLibrarySheet(RangeLibrary& library, std::vector<SavedRange> openRaises,
                                     std::vector<SavedRange> defense, Perform perform, QObject* parent)
    : QObject(parent), mLibrary(library), mOpenRaises(std::move(openRaises)), mDefense(std::move(defense)),
      mPerform(std::move(perform))
{
    connect(&mLibrary, &RangeLibrary::savedRangesChanged, this, [this] {
        // Cleared before the signal, because a listener such as RangeLibraryListModel calls list()
        // from its slot and would otherwise have cached rows matched to the new ranges by name and
        // date alone.
        mSavedRows.clear();
        emit listChanged();
    });
}

RangeLibrarySheet::~RangeLibrarySheet() = default;

QString RangeLibrarySheet::emptyLibraryLine()
{
    return u"Ranges you save show here. Save one from a spot's Ranges menu."_s;
}

QString RangeLibrarySheet::presetLabel(QStringView name)
{
    // The ending is cut only at the end of the name and after a space: "BTN 3bet ~7.5%" becomes
    // "BTN 3-Bet". The word boundaries leave "BB3bet" alone. Both patterns are static, so they are
    // built once and not for every label.
    static const QRegularExpression percentSuffix(uR"(\s+~\d+(\.\d+)?%$)"_s);
    static const QRegularExpression threeBet(uR"(\b3bet\b)"_s, QRegularExpression::CaseInsensitiveOption);
    QString label = name.toString();
    const QRegularExpressionMatch suffix = percentSuffix.match(label);
    if (suffix.hasMatch())
        label.truncate(suffix.capturedStart());
    label.replace(threeBet, u"3-Bet"_s);
    return label;
}

QString RangeLibrarySheet::countDetail(double count)
{
    return countNoun(u"combo", count) + u" \u00B7 "_s +
           NumberFormat::percent(count / fullRangeCombos * 100).toQString();
}

void RangeLibrarySheet::setQuery(const QString& query)
{
    if (query == mQuery)
        return;
    mQuery = query;
    emit changed();
    emit listChanged();
}

void RangeLibrarySheet::setRenameDraft(const QString& draft)
{
    if (draft == mRenameDraft)
        return;
    mRenameDraft = draft;
    mRenameError.reset();
    emit changed();
}

void RangeLibrarySheet::setAsking(bool asking)
{
    if (asking == mAsking)
        return;
    mAsking = asking;
    emit changed();
}

RangeLibraryList RangeLibrarySheet::list() const
{
    // A query of nothing but spaces trims to empty and lists everything, as no query does.
    const QString needle = NameCheck::trimmed(mQuery);
    const bool searching = !needle.isEmpty();
    const std::string utf8Needle = needle.toStdString();

    RangeLibraryList list;
    RangeLibraryList::Group yours{RangeLibraryList::Section::yours, {}, std::nullopt};
    for (const auto& range : mLibrary.savedRanges()) {
        if (searching && !SavedRangeFields::matchesSearch(*range, utf8Needle))
            continue;
        const std::string name = range->name();
        const StoreDate updatedAt = range->updatedAt();
        auto kept = mSavedRows.find(range->id());
        // A cached row is reused only while the range has the same name and date; otherwise it is
        // built again and replaces the old one. This spares working out the count and the grid on
        // every keystroke.
        if (kept == mSavedRows.end() || kept->second.name != name || kept->second.updatedAt != updatedAt) {
            RangeLibraryList::Row row{
                QuickSwitcherItem::range(range->id()),
                QString::fromStdString(name),
                RangeLibrarySheet::countDetail(RangeLibrary::totalWeight(*range)),
                RangeLibrary::weights(range->comboWeights()),
            };
            kept = mSavedRows.insert_or_assign(range->id(), SavedRow{name, updatedAt, std::move(row)}).first;
        }
        yours.rows.push_back(kept->second.row);
    }
    // Without a search the saved group stays even when it has no rows, with its hint line. During
    // a search an empty group is left out, which is what lets the groups run out and the no-match
    // line appear.
    if (!searching) {
        if (yours.rows.empty())
            yours.line = emptyLibraryLine();
        list.groups.push_back(std::move(yours));
    } else if (!yours.rows.empty()) {
        list.groups.push_back(std::move(yours));
    }

    const std::string foldedNeedle = searching ? StoredText::folded(utf8Needle) : std::string();
    appendPresetGroup(list, RangeLibraryList::Section::openRaises, mOpenRaises, foldedNeedle);
    appendPresetGroup(list, RangeLibraryList::Section::defense, mDefense, foldedNeedle);

    if (list.groups.empty())
        list.noMatchLine = noMatchLine(u"ranges", needle);
    return list;
}

void RangeLibrarySheet::open(const QuickSwitcherItem& item)
{
    if (mPerform)
        mPerform(QuickSwitcherAction::choosing(item));
}

std::shared_ptr<RangeModel> RangeLibrarySheet::model(const QuickSwitcherItem& item) const
{
    if (item.kind != QuickSwitcherItem::Kind::range)
        return nullptr;
    const auto& ranges = mLibrary.savedRanges();
    const auto found =
        std::find_if(ranges.begin(), ranges.end(), [&](const auto& range) { return range->id() == item.id; });
    return found == ranges.end() ? nullptr : *found;
}

bool RangeLibrarySheet::beginRename(const QuickSwitcherItem& item)
{
    // Looked up first, so a refused item leaves a rename already under way as it was.
    const auto range = model(item);
    if (!range)
        return false;
    mRenaming = item;
    mRenameDraft = QString::fromStdString(range->name());
    mRenameError.reset();
    emit changed();
    return true;
}

bool RangeLibrarySheet::commitRename()
{
    // The range is looked up again, as the library may have lost it since beginRename(); in that
    // case the rename just ends. The shared pointer keeps the range alive through the library
    // call.
    if (const auto range = mRenaming ? model(*mRenaming) : nullptr) {
        const RangeLibrary::RenameResult result = mLibrary.rename(*range, mRenameDraft);
        // A problem returns before endRename(), so mRenaming and the draft stay for another try.
        if (result.problem) {
            mRenameError = result.problem;
            emit changed();
            return false;
        }
        endRename();
        return result.succeeded();
    }
    endRename();
    return false;
}

bool RangeLibrarySheet::handleKey(int key)
{
    if (key != Qt::Key_Escape || !mRenaming)
        return false;
    endRename();
    return true;
}

void RangeLibrarySheet::confirmDelete()
{
    const auto range = mDeleting ? model(QuickSwitcherItem::range(*mDeleting)) : nullptr;
    if (range)
        mLibrary.remove(*range);
    // The question is dropped whether or not the range was still there, so an old id does not
    // linger into the next question.
    mAsking = false;
    mDeleting.reset();
    emit changed();
}

void RangeLibrarySheet::endRename()
{
    // mRenameDraft is left alone; beginRename() writes it anew for the next rename.
    mRenaming.reset();
    mRenameError.reset();
    emit changed();
}

} // namespace corvane
