#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QString>
#include <QStringView>
// clang-format on

#include "Corvane/app/AppLaunch.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/startup/SystemError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane {

class KeyValueStore;
class ModelContainer;
class ModelContext;
class Preferences;

// The user's saved ranges, kept as RangeModel records of the library store. It hides the
// working range (the record tagged "__working__"), moves the ranges older versions kept in the
// preferences into the store once, and turns every storage failure into a log line and the
// storage message the main window shows. One for the application, on the GUI thread; every
// read and write is synchronous, through the store's main context.
class RangeLibrary final : public QObject, public LaunchRangeLibrary {
    Q_OBJECT

public:
    // The store seam: the application passes the context's own fetch and save; tests make
    // them fail.
    struct StoreCalls {
        std::function<std::vector<std::shared_ptr<RangeModel>>(ModelContext&)> fetch;
        std::function<void(ModelContext&)> save;

        static StoreCalls live();
    };

    // What a rename came to: a name problem (nothing written), or whether the write failed
    // (the old name is back and storeError says why).
    struct RenameResult {
        std::optional<QString> problem;
        bool writeFailed = false;

        bool succeeded() const { return !problem && !writeFailed; }
    };

    static constexpr std::string_view workingTag = "__working__";
    static constexpr std::string_view workingName = "Working Range";
    static constexpr std::string_view migrationFlag = "migratedRangesToSwiftData_v1";
    static constexpr std::string_view legacyGridKey = "handRange_v1";
    static constexpr std::string_view legacyListKey = "savedRanges_v1";
    static constexpr std::string_view readLogPrefix = "[RangeLibrary] FETCH FAILED: ";
    static constexpr std::string_view writeLogPrefix = "[RangeLibrary] SAVE FAILED: ";

    // defaults holds the migration flag; legacyValues the older versions' stored ranges (the
    // same domain, through the engine's binding).
    RangeLibrary(ModelContainer& container, StoreCalls calls, Preferences& defaults, KeyValueStore& legacyValues,
                 QObject* parent = nullptr);
    ~RangeLibrary() override;

    // The saved ranges as last read, without the working range, newest updatedAt first.
    const std::vector<std::shared_ptr<RangeModel>>& savedRanges() const { return mSavedRanges; }
    // The write message when there is one, else the read message, else none.
    const std::optional<QString>& storeError() const { return mStoreError; }
    const std::optional<QString>& readError() const { return mReadError; }
    const std::optional<QString>& writeError() const { return mWriteError; }

    // The one-time move of the preferences' legacy grid and saved ranges into the store, in
    // one write: when it fails nothing of it stays in the context and the flag stays unset.
    void migrateFromDefaults() override;
    // Hands the working range's weights to the grid when there is one; false when the read failed.
    bool loadWorkingRange(HandRange& range) override;
    void reloadSavedRanges() override;

    std::shared_ptr<RangeModel> findWorkingRange();
    // A new working range inserted into the main context, written by the caller's next write.
    std::shared_ptr<RangeModel> makeWorkingRange();

    // Stores a new saved range under the name as given (callers check and trim it first
    // through validateRename); true when it was written.
    bool save(const WeightedRange& range, const QString& name);
    // The problem with naming a range (the one with the given id left out, none for a new
    // range) the candidate: "Enter a name.", "That name is taken." or none.
    std::optional<QString> validateRename(const std::optional<Uuid>& id, QStringView candidate) const;
    RenameResult rename(RangeModel& range, QStringView candidate);
    // Deletes the range; when the write fails it stays, in the store and in the list.
    void remove(RangeModel& range);

    void setReadError(std::optional<QString> message);

    // 13 rows of 13 class weights of a combination-weight map; keys that are not
    // combinations are skipped.
    static std::vector<std::vector<double>> weights(const RangeModel::ComboWeights& comboWeights);
    // The weighted number of combinations of 13 rows of 13 class weights (0 to 1326); any
    // other shape counts as empty.
    static double weightedCount(const std::vector<std::vector<double>>& grid);
    // The plain sum of the stored weights, whatever their keys.
    static double totalWeight(const RangeModel& range);

signals:
    void savedRangesChanged();
    void storeErrorChanged();

private:
    // Every record in fetch order; none, after logging and setting the read message, when
    // the read fails.
    std::optional<std::vector<std::shared_ptr<RangeModel>>> readAll();
    // Saves the main context; on failure logs, sets the write message from message(error)
    // and returns false.
    bool write(const std::function<QString(const SystemError&)>& message);
    void setStoreError(std::optional<QString> message);
    ModelContext& context();

    ModelContainer& mContainer;
    StoreCalls mCalls;
    Preferences& mDefaults;
    KeyValueStore& mLegacyValues;
    std::vector<std::shared_ptr<RangeModel>> mSavedRanges;
    std::optional<QString> mStoreError;
    std::optional<QString> mReadError;
    std::optional<QString> mWriteError;
};

} // namespace corvane
