/*
 * Applies the edits of one strength-groups preset to a working copy, mState; only
 * commitPresetName() and deletePreset() save to the preferences. Typed and painted texts wait in
 * mRangeDrafts, keyed by group index, until commitRange() or strokeEnded() passes them to
 * commitStroke(), which writes them into mState. Both then register an undo step with the brush,
 * whose token change leads back into restore(). A StrengthGroupsEditorPublisher on the stack
 * compares fields before and after a call and emits their signals when the outermost one is
 * destroyed, so methods can call one another without announcing a half-made change.
 */
#include "Corvane/ranges/StrengthGroupsEditor.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/ranges/ListMove.h"
#include "CorvaneCore/ranges/RangeParser.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"

#include <QByteArray>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Target = StrengthGroupsBrush::Target;

WeightedRange parsed(const QString& text)
{
    // The view passed to parse() borrows these bytes, so a local keeps them alive during the call.
    const QByteArray bytes = text.toUtf8();
    return RangeStringCodec::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// The first token of a non-empty text that reads no hand: "(empty)" for a text of commas and
// blanks only.
std::optional<QString> unreadableToken(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const std::vector<std::string> tokens =
        RangeParser::tokens(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (tokens.empty())
        return u"(empty)"_s;
    // Parsing each token on its own lets the error quote the piece at fault instead of the whole
    // text.
    for (const std::string& token : tokens)
        if (RangeStringCodec::parse(token).isEmpty())
            return QString::fromStdString(token);
    return std::nullopt;
}

// The number of two-card hands in a 52-card deck: 52 * 51 / 2.
constexpr int allCombos = 1326;

QString combosLine(int combos)
{
    QString line = countNoun(u"combo", double(combos));
    line += u" \u00B7 "_s;
    // The product is a double before the division, so nothing is cut off: 34 combos give 3400 /
    // 1326, about 2.56, shown as 2.6%.
    line += NumberFormat::percent(double(combos) * 100.0 / allCombos).toQString();
    return line;
}

} // namespace

// Collects what one call changed and announces it once the outermost call returns.
class StrengthGroupsEditorPublisher {
public:
    // The post-increment yields the depth before this call, so just the first publisher on the
    // stack sees 0 and takes the snapshot.
    explicit StrengthGroupsEditorPublisher(StrengthGroupsEditor& editor)
        : mEditor(editor), mOutermost(editor.mPublishing++ == 0)
    {
        if (mOutermost)
            mBefore.emplace(Before{editor.mState, editor.mRangeDrafts, editor.mRangeErrors, editor.mBrushPick,
                                   editor.mFocusedName, editor.mNameError});
    }
    ~StrengthGroupsEditorPublisher()
    {
        // The depth drops before any signal goes out, so a slot that edits the editor again gets
        // an outermost publisher of its own and its changes are announced too.
        --mEditor.mPublishing;
        if (!mOutermost)
            return;
        const Before& before = *mBefore;
        // Values are compared, not writes: a field that was set and put back within one call sends
        // no signal.
        if (before.state != mEditor.mState)
            emit mEditor.stateChanged();
        if (before.drafts != mEditor.mRangeDrafts)
            emit mEditor.rangeDraftsChanged();
        if (before.errors != mEditor.mRangeErrors)
            emit mEditor.rangeErrorsChanged();
        if (before.pick != mEditor.mBrushPick)
            emit mEditor.brushPickChanged();
        if (before.focus != mEditor.mFocusedName)
            emit mEditor.focusedNameChanged();
        if (before.nameError != mEditor.mNameError)
            emit mEditor.nameErrorChanged();
    }
    StrengthGroupsEditorPublisher(const StrengthGroupsEditorPublisher&) = delete;
    StrengthGroupsEditorPublisher& operator=(const StrengthGroupsEditorPublisher&) = delete;

private:
    // A field announced by the publisher needs an entry here, in the constructor and in the
    // destructor. The preset name and the delete question are not among them; their setters emit
    // by hand.
    struct Before {
        StrengthGroupsState state;
        StrengthGroupsEditor::RangeTexts drafts;
        StrengthGroupsEditor::RangeTexts errors;
        Target pick;
        std::optional<int> focus;
        std::optional<QString> nameError;
    };

    StrengthGroupsEditor& mEditor;
    bool mOutermost;
    // Empty in a nested publisher, which is why the destructor returns before reading it.
    std::optional<Before> mBefore;
};

StrengthGroupsEditor::StrengthGroupsEditor(Preferences& defaults, QObject* parent)
    : QObject(parent), mDefaults(defaults)
{
    // Loose buckets are edited as the preset the next launch would make of them; that copy is
    // only stored when the user saves.
    StrengthGroupsState document = StrengthGroupsState::load(defaults).adoptLooseBuckets();
    const QString name = document.activePreset.value_or(u"Custom"_s);
    const std::vector<StrengthGroupsState::Preset> builtIns = StrengthGroupsState::builtInPresets();
    const bool builtIn = std::any_of(builtIns.begin(), builtIns.end(),
                                     [&name](const StrengthGroupsState::Preset& p) { return p.name == name; });
    // Whose preset this is depends on the name alone. A built-in gets a fresh "copy" name that is
    // not yet taken, since saving will add a preset; a user preset keeps its name, so saving finds
    // and replaces the same entry.
    if (builtIn) {
        mSource = {Source::Kind::corvane, name};
        mPresetName = uniqueName(StrengthGroupsState::displayLabel(name) + u" copy"_s, document.takenPresetNames());
    } else {
        mSource = {Source::Kind::yours, name};
        mPresetName = name;
    }
    // From here on a hand belongs to one group at most; commitRange() keeps this up by taking
    // committed hands out of the other groups.
    document.buckets = StrengthGroupsState::exclusiveBuckets(document.buckets);
    mState = std::move(document);

    // Direct, so an undo has been applied by the time it returns.
    connect(&mBrush, &StrengthGroupsBrushController::restoreTokenChanged, this, [this] { restore(); });
}

void StrengthGroupsEditor::setPresetName(const QString& name)
{
    StrengthGroupsEditorPublisher publish(*this);
    // Cleared before the comparison, so entering the same name again also removes the error.
    mNameError.reset();
    if (name == mPresetName)
        return;
    mPresetName = name;
    emit presetNameChanged();
}

void StrengthGroupsEditor::setAskingToDelete(bool asking)
{
    if (asking == mIsAskingToDelete)
        return;
    mIsAskingToDelete = asking;
    emit askingToDeleteChanged();
}

void StrengthGroupsEditor::setBrushPick(Target pick)
{
    StrengthGroupsEditorPublisher publish(*this);
    // Stored unchecked; brushTarget() resolves an index outside the groups when the pick is read.
    mBrushPick = pick;
}

bool StrengthGroupsEditor::isGroup(int index) const
{
    return index >= 0 && std::size_t(index) < mState.buckets.size();
}

bool StrengthGroupsEditor::hasError(int row) const
{
    return isGroup(row) && mRangeErrors.contains(row);
}

StrengthGroupsState StrengthGroupsEditor::draftState() const
{
    StrengthGroupsState draft = mState;
    // Drafts go in as typed, unread and possibly overlapping other groups; stale entries beyond
    // the last group are skipped.
    for (const auto& [row, text] : mRangeDrafts)
        if (isGroup(row))
            draft.buckets[std::size_t(row)].range = text;
    return draft;
}

std::optional<Target> StrengthGroupsEditor::brushTarget() const
{
    // Tested before the empty case, so the remainder can be the target even without groups.
    if (mBrushPick.isRemainder())
        return Target::remainder();
    if (mState.buckets.empty())
        return std::nullopt;
    return Target::group(isGroup(mBrushPick.index) ? mBrushPick.index : 0);
}

std::vector<StrengthGroupsEditor::Row> StrengthGroupsEditor::rows() const
{
    const std::optional<Target> target = brushTarget();
    const StrengthGroupsPaneContent pane(draftState());
    std::vector<Row> list;
    list.reserve(pane.rows.size());
    for (std::size_t i = 0; i < pane.rows.size(); ++i) {
        const StrengthGroupsPaneContent::Row& paneRow = pane.rows[i];
        const int index = int(i);
        Row row;
        row.index = index;
        row.name = paneRow.name;
        row.combosLine = combosLine(paneRow.combos);
        // The pane's own range text has the hands of earlier groups taken out; showing it in a
        // group row would rewrite what the user is typing.
        row.range = paneRow.isTrash ? paneRow.range : rangeText(index);
        row.swatch = paneRow.swatch;
        row.isTrash = paneRow.isTrash;
        row.isBrush = target && (paneRow.isTrash ? target->isRemainder() : *target == Target::group(index));
        // A refused row keeps its fields open after the brush moves on, so its text can still be
        // corrected.
        row.showsFields = row.isBrush || (!paneRow.isTrash && hasError(index));
        list.push_back(std::move(row));
    }
    return list;
}

QString StrengthGroupsEditor::rangeText(int row) const
{
    if (!isGroup(row))
        return QString();
    // Presence decides, not content: a field the user has emptied stays empty instead of showing
    // the stored text again.
    if (const auto it = mRangeDrafts.find(row); it != mRangeDrafts.end())
        return it->second;
    return mState.buckets[std::size_t(row)].range;
}

QStringList StrengthGroupsEditor::rangeTexts() const
{
    QStringList texts;
    for (std::size_t i = 0; i < mState.buckets.size(); ++i)
        texts << rangeText(int(i));
    return texts;
}

void StrengthGroupsEditor::setDraft(const QString& text, int row)
{
    if (!isGroup(row))
        return;
    StrengthGroupsEditorPublisher publish(*this);
    mRangeDrafts[row] = text;
    mRangeErrors.erase(row);
}

std::optional<QString> StrengthGroupsEditor::rangeError(int row) const
{
    if (!hasError(row))
        return std::nullopt;
    return u"Corvane can\u2019t read \u201C"_s + mRangeErrors.at(row) + u"\u201D. The group keeps its hands."_s;
}

void StrengthGroupsEditor::commitRange(int row)
{
    if (!isGroup(row))
        return;
    StrengthGroupsEditorPublisher publish(*this);
    const QString text = rangeText(row).trimmed();
    // An empty text skips the check and commits a group without hands.
    if (!text.isEmpty()) {
        if (std::optional<QString> token = unreadableToken(text)) {
            // The draft stays and mState is untouched, so the user can go on from the refused
            // text.
            mRangeErrors[row] = std::move(*token);
            return;
        }
    }

    // The committed hands leave every other group.
    const WeightedRange committed = parsed(text);
    RangeTexts texts;
    for (std::size_t g = 0; g < mState.buckets.size(); ++g) {
        if (int(g) == row)
            continue;
        WeightedRange range = parsed(mState.buckets[g].range);
        bool lost = false;
        // A shared hand leaves the other group completely, whatever its weight. With "AA,KK" in
        // group 0, committing "KK" to group 1 zeroes the six KK combos in group 0, so texts holds
        // a new text for group 0 with AA left and "KK" for group 1. A group that loses nothing is
        // left out and keeps its own spelling.
        committed.forEach([&](const HandCombo& combo, double) {
            if (range[combo] > 0) {
                range.set(combo, 0);
                lost = true;
            }
        });
        if (lost)
            texts[int(g)] = QString::fromStdString(RangeStringCodec::serialize(range, RangeStringCodec::Style::upi));
    }
    // The committed row keeps the user's trimmed wording rather than a serialized form.
    texts[row] = text;

    std::set<int> indices;
    for (const auto& entry : texts)
        indices.insert(entry.first);
    // Taken before commitStroke(), which overwrites these texts and can change the active preset;
    // undo needs both as they were.
    const RangeTexts before = currentTexts(indices);
    const std::optional<QString> beforePreset = mState.activePreset;

    // Another group that lost hands keeps the text the user is typing there.
    std::set<int> keeping;
    for (const auto& entry : mRangeDrafts)
        if (entry.first != row)
            keeping.insert(entry.first);
    commitStroke(texts, keeping);

    // A commit that changes nothing leaves no undo step. The preset is compared as well, because
    // it can change while the texts stay equal.
    if (before != texts || beforePreset != mState.activePreset)
        mBrush.registerRestore(before, beforePreset, texts, mState.activePreset);
}

void StrengthGroupsEditor::renameGroup(int index, const QString& name)
{
    if (!isGroup(index))
        return;
    StrengthGroupsEditorPublisher publish(*this);
    mState.buckets[std::size_t(index)].name = name;
}

void StrengthGroupsEditor::renameRemainder(const QString& name)
{
    StrengthGroupsEditorPublisher publish(*this);
    mState.remainderName = name;
}

void StrengthGroupsEditor::addGroup()
{
    if (mState.buckets.size() >= std::size_t(maxGroups))
        return;
    StrengthGroupsEditorPublisher publish(*this);
    // The old count is the new group's index: with three groups it is 3, and the name is "Group
    // 4". Existing indices do not shift, so drafts and undo steps can stay.
    const int index = int(mState.buckets.size());
    mState.buckets.push_back({u"Group "_s + QString::number(index + 1), QString()});
    mBrushPick = Target::group(index);
    mFocusedName = index;
}

void StrengthGroupsEditor::deleteGroup(int index)
{
    if (mState.buckets.size() < 2 || !isGroup(index))
        return;
    StrengthGroupsEditorPublisher publish(*this);
    // Resolved before the erase, while the index still refers to the old list.
    const std::optional<Target> target = brushTarget();
    mState.buckets.erase(mState.buckets.begin() + index);
    if (!target || !target->isRemainder()) {
        const int picked = target ? target->index : 0;
        // Keeps the brush on the same group. Deleting group 1 while 2 is picked moves the pick to
        // 1; deleting the picked group 2 also picks 1, its predecessor; deleting a picked group 0
        // picks the new first group.
        if (picked == index)
            mBrushPick = Target::group(index == 0 ? 0 : index - 1);
        else
            mBrushPick = Target::group(index < picked ? picked - 1 : picked);
    }
    // Drafts, errors and undo steps are keyed by index, so after the shift they would land on the
    // wrong groups.
    resetEdits();
}

void StrengthGroupsEditor::moveGroup(int from, int to)
{
    if (from == to || !isGroup(from) || !isGroup(to))
        return;
    StrengthGroupsEditorPublisher publish(*this);
    const std::optional<Target> target = brushTarget();
    moveElement(mState.buckets, from, to);
    // The pick follows its group to the new position; a picked remainder has no position to
    // follow.
    if (!target || !target->isRemainder())
        mBrushPick = Target::group(movedIndex(target ? target->index : 0, from, to));
    resetEdits();
}

void StrengthGroupsEditor::resetEdits()
{
    StrengthGroupsEditorPublisher publish(*this);
    mRangeDrafts.clear();
    mRangeErrors.clear();
    mFocusedName.reset();
    undoManager().removeAll();
}

void StrengthGroupsEditor::strokeBegan(int cell, bool shiftHeld)
{
    const std::optional<Target> target = brushTarget();
    if (!target || !StrengthGroupsBrush::isCell(cell))
        return;
    StrengthGroupsEditorPublisher publish(*this);
    if (!mBrush.isStroking()) {
        // Comes before the texts are read below, so a field edit that a directly connected handler
        // finishes is part of the stroke's starting texts.
        emit strokeWillBegin();
        using StrengthGroupsBrush::Mode;
        Mode mode = Mode::eraseToRemainder;
        // The first cell settles the mode for the whole drag: starting on a cell that lies wholly
        // in the target group erases, starting elsewhere paints.
        if (!target->isRemainder())
            mode = StrengthGroupsBrush::cellIsWhollyIn(cell, draftState().classifier(), target->index) ? Mode::erase
                                                                                                       : Mode::paint;
        mBrush.beginStroke(target->isRemainder() ? 0 : target->index, mode, cell, rangeTexts(), mState.activePreset);
    }
    for (auto& [row, text] : mBrush.visit(cell, shiftHeld)) {
        // The stroke shows through draftState() while mState stays as it was until strokeEnded().
        mRangeDrafts[row] = std::move(text);
        mRangeErrors.erase(row);
    }
}

void StrengthGroupsEditor::strokeEnded()
{
    const RangeTexts texts = mBrush.endStroke();
    if (texts.empty())
        return;
    StrengthGroupsEditorPublisher publish(*this);
    // No row is kept: the drafts of the written rows hold the stroke itself, which is now in
    // mState.
    commitStroke(texts, {});
    mBrush.registerStrokeUndo(texts, mState.activePreset);
}

void StrengthGroupsEditor::commitStroke(const RangeTexts& texts, const std::set<int>& keeping)
{
    StrengthGroupsEditorPublisher publish(*this);
    // A kept row is still written to mState below; its draft merely goes on covering the new text.
    for (const auto& entry : texts)
        if (!keeping.contains(entry.first))
            eraseDraftAndError(entry.first);
    mState.applyRangeTexts(texts);
}

void StrengthGroupsEditor::restore()
{
    const std::optional<StrengthGroupsBrushController::Snapshot>& snapshot = mBrush.restore();
    if (!snapshot)
        return;
    StrengthGroupsEditorPublisher publish(*this);
    // Without this a leftover draft would hide the restored text, since rangeText() prefers
    // drafts.
    for (const auto& entry : snapshot->texts)
        eraseDraftAndError(entry.first);
    apply(mState, *snapshot);
}

bool StrengthGroupsEditor::commitPresetName()
{
    StrengthGroupsEditorPublisher publish(*this);
    // The rows are collected first because commitRange() erases entries from mRangeDrafts, which
    // must not happen during a loop over it.
    std::vector<int> typed;
    for (const auto& entry : mRangeDrafts)
        if (isGroup(entry.first))
            typed.push_back(entry.first);
    // Each row becomes its own undo step. If two typed rows name the same hand, the one committed
    // later takes it. Rows that were read stay committed in the working copy even if another row
    // stops the save.
    for (const int row : typed)
        commitRange(row);
    for (const auto& entry : mRangeErrors)
        if (isGroup(entry.first))
            return false;

    // Loaded again, so presets stored since the editor was created are kept and count in the name
    // check.
    StrengthGroupsState stored = StrengthGroupsState::load(mDefaults);
    const QString name = mPresetName.trimmed();
    if (std::optional<QString> problem = presetNameProblem(name, stored)) {
        mNameError = std::move(problem);
        return false;
    }

    StrengthGroupsState::Preset preset{name, mState.buckets, mState.remainderName};
    // The search uses the source name, not the new one, so a renamed user preset replaces its old
    // entry in place. With no match, end() remains and the preset is appended.
    auto replaced = stored.userPresets.end();
    if (mSource.kind == Source::Kind::yours)
        replaced = std::find_if(stored.userPresets.begin(), stored.userPresets.end(),
                                [this](const StrengthGroupsState::Preset& p) { return p.name == mSource.name; });
    if (replaced != stored.userPresets.end())
        *replaced = std::move(preset);
    else
        stored.userPresets.push_back(std::move(preset));
    // The document holds the groups in use next to its preset list, so both are written and the
    // saved preset becomes the active one.
    stored.buckets = mState.buckets;
    stored.remainderName = mState.remainderName;
    stored.activePreset = name;
    stored.save(mDefaults);
    return true;
}

// The own-name test has to precede the taken test, because the document may list the edited preset
// itself.
std::optional<QString> StrengthGroupsEditor::presetNameProblem(const QString& name,
                                                               const StrengthGroupsState& document) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return u"Enter a name."_s;
    // A preset of the user's may keep its own name, in another case too.
    if (mSource.kind == Source::Kind::yours && trimmed.compare(mSource.name, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (document.isPresetNameTaken(trimmed))
        return u"That name is taken."_s;
    return std::nullopt;
}

std::optional<StrengthGroupsEditor::DeleteQuestion> StrengthGroupsEditor::deleteText() const
{
    if (mSource.kind != Source::Kind::yours)
        return std::nullopt;
    // deletePreset() installs the front of builtInPresets(), so this message is right as long as
    // both lists start with the same preset.
    const QString standard = StrengthGroupsState::displayLabel(StrengthGroupsState::builtInPresetLabels().front().name);
    return DeleteQuestion{
        u"Delete \u201C"_s + mSource.name + u"\u201D?"_s,
        standard + u" takes its place, in Settings and in any spot that used it."_s,
        u"Delete"_s,
        u"Cancel"_s,
    };
}

void StrengthGroupsEditor::deletePreset()
{
    if (mSource.kind != Source::Kind::yours)
        return;
    StrengthGroupsState stored = StrengthGroupsState::load(mDefaults);
    std::erase_if(stored.userPresets, [this](const StrengthGroupsState::Preset& p) { return p.name == mSource.name; });
    // A document without an active preset gets the standard one too. If another preset is active,
    // its groups stay in use and just the list entry goes.
    if (!stored.activePreset || *stored.activePreset == mSource.name) {
        StrengthGroupsState::Preset standard = StrengthGroupsState::builtInPresets().front();
        stored.buckets = std::move(standard.buckets);
        stored.remainderName = std::move(standard.remainderName);
        stored.activePreset = std::move(standard.name);
    }
    stored.save(mDefaults);
}

StrengthGroupsEditor::RangeTexts StrengthGroupsEditor::currentTexts(const std::set<int>& indices) const
{
    RangeTexts texts;
    // Reads committed texts, not drafts, and skips indices outside the groups.
    for (const int index : indices)
        if (isGroup(index))
            texts[index] = mState.buckets[std::size_t(index)].range;
    return texts;
}

void StrengthGroupsEditor::eraseDraftAndError(int row)
{
    mRangeDrafts.erase(row);
    mRangeErrors.erase(row);
}

} // namespace corvane
