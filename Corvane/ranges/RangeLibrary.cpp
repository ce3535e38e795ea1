/*
 * Keeps the saved ranges in the library store and turns storage failures into messages. Reads go
 * through readAll and saves through write; each catches what the store throws, logs it and sets
 * its own message, and the write message is shown first. The main context is shared, so a method
 * whose change could not be written takes it back, or a later save would store it. After a write
 * attempt by save, rename or remove the list is read again, whether or not the write succeeded.
 */
#include "Corvane/ranges/RangeLibrary.h"

#include "Corvane/app/NameCheck.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/SavedRange.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SavedRangeFields.h"
#include "CorvanePersistence/library/StoredText.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/StoreError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

namespace corvane {

namespace {

// A StoreError keeps its code and errno in the sqlite domain; any other exception has only its
// text, under code 0.
SystemError librarySystemError(const std::exception& failure)
{
    if (const auto* store = dynamic_cast<const StoreError*>(&failure))
        return SystemError::sqlite(store->code(), store->what(), store->systemErrno());
    return {SystemError::Domain::other, 0, failure.what(), std::nullopt};
}

bool isWorking(const RangeModel& range)
{
    const auto& tags = range.tags();
    return std::find(tags.begin(), tags.end(), RangeLibrary::workingTag) != tags.end();
}

// With several tagged records the first in fetch order counts; null when there is none.
std::shared_ptr<RangeModel> firstWorking(const std::vector<std::shared_ptr<RangeModel>>& records)
{
    const auto found = std::find_if(records.begin(), records.end(), [](const auto& r) { return isWorking(*r); });
    return found == records.end() ? nullptr : *found;
}

// The stored JSON under key, when it is stored and parses.
std::optional<nlohmann::json> storedJson(const KeyValueStore& store, std::string_view key)
{
    const auto bytes = store.data(key);
    if (!bytes)
        return std::nullopt;
    // The last argument turns exceptions off, so broken text comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

// The legacy grid when it is an array of exactly 13 arrays of exactly 13 numbers.
std::optional<std::vector<std::vector<double>>> legacyGrid(const KeyValueStore& store)
{
    const auto json = storedJson(store, RangeLibrary::legacyGridKey);
    if (!json || !json->is_array() || json->size() != GRID_SIZE)
        return std::nullopt;
    std::vector<std::vector<double>> rows;
    for (const auto& row : *json) {
        // One bad row or value rejects the whole grid, so a partly read grid never reaches the
        // working range.
        if (!row.is_array() || row.size() != GRID_SIZE)
            return std::nullopt;
        std::vector<double>& values = rows.emplace_back();
        for (const auto& value : row) {
            if (!value.is_number())
                return std::nullopt;
            values.push_back(value.get<double>());
        }
    }
    return rows;
}

std::optional<std::vector<SavedRange>> legacyList(const KeyValueStore& store)
{
    const auto json = storedJson(store, RangeLibrary::legacyListKey);
    if (!json || !json->is_array())
        return std::nullopt;
    // The conversion throws at an entry that does not fit, and then no entry of the list is taken.
    try {
        return json->get<std::vector<SavedRange>>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A grid's combination weights; a grid that is not 13x13 gives none.
RangeModel::ComboWeights gridComboWeights(const std::vector<std::vector<double>>& grid)
{
    HandRange range;
    range.applyWeights(grid);
    return RangeConversions::comboWeights(WeightedRange(range));
}

} // namespace

// The fetch has no filter or order, so the readers pick out the working range and sort for
// themselves.
RangeLibrary::StoreCalls RangeLibrary::StoreCalls::live()
{
    return {
        [](ModelContext& context) { return context.fetch<RangeModel>(); },
        [](ModelContext& context) { context.save(); },
    };
}

// Nothing is read here: savedRanges is empty until the first reloadSavedRanges. The container,
// defaults and legacyValues are held by reference and must outlive the library.
RangeLibrary::RangeLibrary(ModelContainer& container, StoreCalls calls, Preferences& defaults,
                           KeyValueStore& legacyValues, QObject* parent)
    : QObject(parent), mContainer(container), mCalls(std::move(calls)), mDefaults(defaults), mLegacyValues(legacyValues)
{
}

RangeLibrary::~RangeLibrary() = default;

ModelContext& RangeLibrary::context()
{
    return mContainer.mainContext();
}

std::optional<std::vector<std::shared_ptr<RangeModel>>> RangeLibrary::readAll()
{
    try {
        auto records = mCalls.fetch(context());
        // A good read clears only the read message; a write message stays until a write succeeds.
        if (mReadError)
            setReadError(std::nullopt);
        return records;
    } catch (const std::exception& failure) {
        SystemLog::write(std::string(readLogPrefix) + failure.what());
        setReadError(toQString(StoreMessages::rangesNotRead(librarySystemError(failure))));
        return std::nullopt;
    }
}

// Leaves the context as it is on failure, so the caller has to undo its own change when this
// returns false.
bool RangeLibrary::write(const std::function<QString(const SystemError&)>& message)
{
    try {
        mCalls.save(context());
    } catch (const std::exception& failure) {
        SystemLog::write(std::string(writeLogPrefix) + failure.what());
        mWriteError = message(librarySystemError(failure));
        setStoreError(mWriteError);
        return false;
    }
    // After a good write the read message, if one is still set, shows again.
    if (mWriteError) {
        mWriteError.reset();
        setStoreError(mReadError);
    }
    return true;
}

void RangeLibrary::setReadError(std::optional<QString> message)
{
    mReadError = std::move(message);
    setStoreError(mWriteError ? mWriteError : mReadError);
}

void RangeLibrary::setStoreError(std::optional<QString> message)
{
    if (message == mStoreError)
        return;
    mStoreError = std::move(message);
    emit storeErrorChanged();
}

// A failed read keeps the previous list and does not emit savedRangesChanged. The sort is stable,
// so ranges with equal updatedAt stay in fetch order.
void RangeLibrary::reloadSavedRanges()
{
    auto records = readAll();
    if (!records)
        return;
    std::erase_if(*records, [](const auto& record) { return isWorking(*record); });
    std::stable_sort(records->begin(), records->end(),
                     [](const auto& a, const auto& b) { return a->updatedAt() > b->updatedAt(); });
    mSavedRanges = std::move(*records);
    emit savedRangesChanged();
}

// True also when no working range exists; the grid is then left untouched.
bool RangeLibrary::loadWorkingRange(HandRange& range)
{
    const auto records = readAll();
    if (!records)
        return false;
    if (const auto working = firstWorking(*records))
        range.applyWeights(weights(working->comboWeights()));
    return true;
}

// Null stands for a failed read as well as for no working range. migrateFromDefaults has to tell
// the two apart and so calls readAll itself.
std::shared_ptr<RangeModel> RangeLibrary::findWorkingRange()
{
    const auto records = readAll();
    return records ? firstWorking(*records) : nullptr;
}

// Does not look for an existing working range; the caller has to do that first, or there would be
// two.
std::shared_ptr<RangeModel> RangeLibrary::makeWorkingRange()
{
    auto working = RecordCreation::workingRange(std::chrono::system_clock::now());
    context().insert(working);
    return working;
}

// Changes the context for the grid and then the list, noting an undo step for each change, and
// writes once at the end. Legacy values that are absent or malformed are skipped, and the flag is
// still set once the write succeeds.
void RangeLibrary::migrateFromDefaults()
{
    if (mDefaults.boolean(toQString(migrationFlag)) == true)
        return;
    const StoreDate now = std::chrono::system_clock::now();
    // What puts the context back as it was when the one write fails, so that no later save
    // (the spot store shares the context) stores half a migration.
    std::vector<std::function<void()>> rollback;

    if (const auto grid = legacyGrid(mLegacyValues)) {
        const auto records = readAll();
        // Without a reading there is no telling whether a working range exists; the next
        // launch tries again rather than make a second one.
        if (!records)
            return;
        std::shared_ptr<RangeModel> working = firstWorking(*records);
        if (working) {
            // The old weights and date are copied here, before the legacy grid overwrites them
            // below.
            rollback.push_back([working, weights = working->comboWeights(), updatedAt = working->updatedAt()] {
                working->setComboWeights(weights);
                working->setUpdatedAt(updatedAt);
            });
        } else {
            working = makeWorkingRange();
            rollback.push_back([this, working] { context().remove(*working); });
        }
        working->setComboWeights(gridComboWeights(*grid));
        working->setUpdatedAt(now);
    }

    if (const auto list = legacyList(mLegacyValues)) {
        for (const SavedRange& entry : *list) {
            auto moved = RecordCreation::migratedRange(entry.id, entry.name, gridComboWeights(entry.weights), now);
            context().insert(moved);
            rollback.push_back([this, moved] { context().remove(*moved); });
        }
    }

    if (!write([](const SystemError& error) { return toQString(StoreMessages::legacyRangesNotMoved(error)); })) {
        // The steps run newest first, so each finds the context as it was right after its own
        // change.
        for (auto undo = rollback.rbegin(); undo != rollback.rend(); ++undo)
            (*undo)();
        return;
    }
    // Set only after the write, so a failed move is tried again at the next call. The legacy
    // values stay where they are.
    mDefaults.setBoolean(toQString(migrationFlag), true);
}

// The result tells about the write alone; a failed reload shows only through the read message.
bool RangeLibrary::save(const WeightedRange& range, const QString& name)
{
    const std::string stored = name.toStdString();
    auto record =
        RecordCreation::savedRange(stored, RangeConversions::comboWeights(range), std::chrono::system_clock::now());
    context().insert(record);
    const bool written =
        write([&](const SystemError& error) { return toQString(StoreMessages::rangeNotSaved(stored, error)); });
    if (!written)
        context().remove(*record);
    reloadSavedRanges();
    return written;
}

// Compares folded names against the list as last read. That list leaves out the working range, so
// its name is not checked.
std::optional<QString> RangeLibrary::validateRename(const std::optional<Uuid>& id, QStringView candidate) const
{
    const QString trimmed = NameCheck::cleaned(candidate);
    if (trimmed.isEmpty() || trimmed.size() > NameCheck::maxLength)
        return NameCheck::problem(trimmed);
    const std::string folded = StoredText::folded(trimmed.toStdString());
    for (const auto& range : mSavedRanges) {
        if (id && range->id() == *id)
            continue;
        if (StoredText::folded(range->name()) == folded)
            return NameCheck::problem(trimmed);
    }
    return std::nullopt;
}

RangeLibrary::RenameResult RangeLibrary::rename(RangeModel& range, QStringView candidate)
{
    if (auto problem = validateRename(range.id(), candidate))
        return {std::move(problem), false};
    const std::string name = NameCheck::cleaned(candidate).toStdString();
    // An unchanged name counts as success without a write. The comparison is exact, so a new
    // spelling that folds to the same name is still written.
    if (name == range.name())
        return {};
    const std::string previous = range.name();
    range.setName(name);
    const bool written =
        write([&](const SystemError& error) { return toQString(StoreMessages::rangeNotRenamed(name, error)); });
    if (!written)
        range.setName(previous);
    reloadSavedRanges();
    return {std::nullopt, !written};
}

// The range must be owned by a shared_ptr, as shared_from_this is needed to put it back. The
// reload can drop the list's pointer, so a caller that uses the record afterwards has to hold its
// own.
void RangeLibrary::remove(RangeModel& range)
{
    const std::string name = range.name();
    context().remove(range);
    const bool written =
        write([&](const SystemError& error) { return toQString(StoreMessages::rangeNotDeleted(name, error)); });
    if (!written)
        context().insert(range.shared_from_this());
    reloadSavedRanges();
}

std::vector<std::vector<double>> RangeLibrary::weights(const RangeModel::ComboWeights& comboWeights)
{
    // Weights by combination become weights by class here, the form that applyWeights takes in
    // loadWorkingRange.
    const HandRange grid = RangeConversions::weightedRange(comboWeights).toHandRange();
    std::vector<std::vector<double>> rows;
    rows.reserve(GRID_SIZE);
    for (const auto& row : grid.cells()) {
        std::vector<double>& values = rows.emplace_back();
        values.reserve(GRID_SIZE);
        for (const RangeCell& cell : row)
            values.push_back(cell.weight);
    }
    return rows;
}

// A grid with one pair cell at 0.5 and zeros elsewhere gives 6 x 0.5 = 3.
double RangeLibrary::weightedCount(const std::vector<std::vector<double>>& grid)
{
    HandRange range;
    range.applyWeights(grid);
    double total = 0;
    for (const auto& [combo, weight] : range.allWeightedCombos())
        total += weight;
    return total;
}

double RangeLibrary::totalWeight(const RangeModel& range)
{
    return SavedRangeFields::size(range);
}

} // namespace corvane
