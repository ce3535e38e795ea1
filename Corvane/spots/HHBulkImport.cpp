#include "Corvane/spots/HHBulkImport.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/rangefiles/ComboCoding.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <deque>
#include <iterator>
#include <span>
#include <utility>

namespace corvane::HHBulkImport {

namespace {

std::string trimmedName(const std::string& name)
{
    return QString::fromStdString(name).trimmed().toStdString();
}

// The plans of this many new hands are built ahead of the chunk that makes their spots, so
// that the pool works while the GUI thread saves, and no more are held.
constexpr std::size_t plansAhead = 2 * importChunk;

// What the spot plans of the new hands are made from, shared by the run and its jobs on the pool.
struct PlanInputs {
    // The hands of the pick, which the pointers below point into.
    std::shared_ptr<const std::vector<ParsedHand>> hands;
    std::vector<const ParsedHand*> newHands;
    std::map<std::string, std::string> sourceFiles;
    std::string fileName;
    std::chrono::sys_seconds importedAt{};
};

// An existing spot that gets the replay of its hand.
struct Upgrade {
    std::shared_ptr<SpotModel> spot;
    SpotReplayStore::Plan plan;
    const ParsedHand* hand = nullptr;
};

// One run between its turns: what is left to do and what has reached the disk.
struct RunState {
    QPointer<SpotStore> store;
    Executor* executor = nullptr;
    std::string name;
    std::shared_ptr<FolderModel> folder;
    bool reusedFolder = false;
    std::int64_t picked = 0;
    std::shared_ptr<const PlanInputs> inputs;
    // The spot plans built for the new hands from index done on, in order.
    std::deque<HHImportAssembly::SpotPlan> ready;
    std::size_t planned = 0; // new hands whose plans are built or being built
    bool planning = false;   // a job on the pool builds plans
    bool waiting = false;    // the next step waits for its plans
    std::vector<Upgrade> upgrades;
    std::size_t done = 0;  // items whose step is on disk
    std::size_t ahead = 0; // items of the step being saved
    // Items made and saved in one step, and the save's time that steps are sized by.
    std::size_t step = importChunk;
    std::chrono::nanoseconds saveBudget{};
    // The spots created so far: those on disk, and those of the step being saved.
    SpotStore::AddedSpots spotsOnDisk;
    SpotStore::Spots spotsAhead;
    // The spot row set before the first spot was made.
    std::uint64_t rowSetBefore = 0;
    bool quitting = false;
    QMetaObject::Connection quitWatch;
    Progress progress;
    Done answer;

    std::size_t spotCount() const { return inputs ? inputs->newHands.size() : 0; }
    std::size_t total() const { return spotCount() + upgrades.size(); }
    std::int64_t savedSpots() const { return std::int64_t(std::min(done, spotCount())); }
    std::int64_t savedUpgrades() const { return std::int64_t(done - std::size_t(savedSpots())); }

    Outcome outcome(bool allWritten) const
    {
        return {savedSpots(),    name,
                reusedFolder,    picked - std::int64_t(spotCount()) - std::int64_t(upgrades.size()),
                savedUpgrades(), allWritten};
    }
    void finish(const Answer& result)
    {
        QObject::disconnect(quitWatch);
        if (answer)
            answer(result);
    }
};

using State = std::shared_ptr<RunState>;

void processStep(const State& state);

void upgrade(const Upgrade& item, SpotStore& store)
{
    SpotReplayStore::attach(item.plan, *item.spot, store, false);
    clearAutoHeroRange(*item.spot, item.plan);
    const std::string clock = HHImportAssembly::clockName(*item.hand);
    const std::string name = HHImportAssembly::defaultName(*item.hand);
    if (item.spot->name() == clock && clock != name)
        item.spot->setName(name);
}

// On the GUI thread: the plans of the next new hands have been built.
void takePlans(const State& state, std::vector<HHImportAssembly::SpotPlan> plans);

// Starts a job on the pool that builds the plans of the next chunk's worth of new hands, unless
// one runs, all are built or enough wait.
void planAhead(const State& state)
{
    if (state->planning || state->planned == state->spotCount() || state->ready.size() >= plansAhead)
        return;
    const std::size_t from = state->planned;
    state->planned = std::min(from + importChunk, state->spotCount());
    state->planning = true;
    state->executor->runInBackground(
        [state, executor = state->executor, inputs = state->inputs, from, to = state->planned]() mutable {
            std::vector<HHImportAssembly::SpotPlan> plans;
            plans.reserve(to - from);
            for (std::size_t index = from; index < to; ++index)
                plans.push_back(HHImportAssembly::spotPlan(*inputs->newHands[index], inputs->sourceFiles,
                                                           inputs->fileName, inputs->importedAt));
            // The run's state is let go of on the GUI thread only.
            executor->postToMain(
                [state = std::move(state), plans = std::move(plans)]() mutable { takePlans(state, std::move(plans)); });
        });
}

void takePlans(const State& state, std::vector<HHImportAssembly::SpotPlan> plans)
{
    state->planning = false;
    std::ranges::move(plans, std::back_inserter(state->ready));
    planAhead(state);
    if (state->waiting) {
        state->waiting = false;
        processStep(state);
    }
}

// Saves the step; while a write batch defers saves, waits a turn and saves again, so that a
// counted step is on disk.
void saveStep(const State& state)
{
    SpotStore* store = state->store;
    if (!store)
        return;
    const bool last = state->done + state->ahead == state->total();
    const std::string reason =
        last ? SpotReplayStore::importReason(std::int64_t(state->spotCount()), std::int64_t(state->upgrades.size()))
             : std::string("assign to folder");
    const auto started = std::chrono::steady_clock::now();
    if (!store->persist(reason)) {
        // The step stays pending for the next save; the window lists only what is on disk.
        store->refreshAdding(std::move(state->spotsOnDisk), state->spotsAhead, state->rowSetBefore);
        state->finish({state->outcome(false), std::nullopt});
        return;
    }
    if (store->defersSaves()) {
        QTimer::singleShot(0, store, [state] { saveStep(state); });
        return;
    }
    state->step = nextStep(state->step, state->ahead, std::chrono::steady_clock::now() - started, state->saveBudget);
    state->done += state->ahead;
    state->ahead = 0;
    // On disk, a spot's replay and seats are read again when it is opened: a long import holds
    // its spots, not all their hands.
    for (const auto& spot : state->spotsAhead) {
        store->mainContext().unload(*spot, SpotModel::key(&SpotModelData::replay));
        store->mainContext().unload(*spot, SpotModel::key(&SpotModelData::members));
    }
    state->spotsOnDisk.add(std::move(state->spotsAhead));
    state->spotsAhead.clear();
    if (state->progress && (state->done % importChunk == 0 || last))
        state->progress(state->done, state->total());
    if (last) {
        // The list takes the new spots in a turn of its own: merging a large import's costs as
        // much as a save.
        QTimer::singleShot(0, store, [state] {
            state->store->refreshAdding(std::move(state->spotsOnDisk), {}, state->rowSetBefore);
            state->finish({state->outcome(true), std::nullopt});
        });
        return;
    }
    QTimer::singleShot(0, store, [state] { processStep(state); });
}

// Makes the next step's spots, or upgrades, in one turn and saves them in the next.
void processStep(const State& state)
{
    SpotStore* store = state->store;
    if (!store)
        return;
    if (state->quitting) {
        SystemLog::write("[HandImport] stopped at quit: " + std::to_string(state->total() - state->done) + " of " +
                         std::to_string(state->total()) + " items left, " + std::to_string(state->savedSpots()) +
                         " spots and " + std::to_string(state->savedUpgrades()) + " replays saved");
        QObject::disconnect(state->quitWatch);
        return;
    }
    // The chunk's items left go in steps of even size, none over the step.
    const std::size_t left = std::min((state->done / importChunk + 1) * importChunk, state->total()) - state->done;
    const std::size_t steps = (left + state->step - 1) / state->step;
    const std::size_t end = state->done + (left + steps - 1) / steps;
    const std::size_t spotsEnd = std::min(end, state->spotCount());
    if (spotsEnd > state->done && state->ready.size() < spotsEnd - state->done) {
        state->waiting = true;
        planAhead(state);
        return;
    }
    for (std::size_t item = state->done; item < end; ++item) {
        if (item < state->spotCount()) {
            auto spot = makeSpot(state->ready.front(), *store);
            state->ready.pop_front();
            spot->setFolderID(state->folder->id());
            state->spotsAhead.push_back(std::move(spot));
        } else {
            upgrade(state->upgrades[item - state->spotCount()], *store);
        }
    }
    state->ahead = end - state->done;
    planAhead(state);
    QTimer::singleShot(0, store, [state] { saveStep(state); });
}

// On the GUI thread, once the pick is sorted.
void withPick(const State& state, std::vector<std::pair<const ParsedHand*, SpotReplayStore::Plan>> replays,
              const std::map<std::string, std::shared_ptr<SpotModel>>& missing)
{
    SpotStore* store = state->store;
    if (!store)
        return;
    for (auto& [hand, plan] : replays)
        if (const auto spot = missing.find(hand->id); spot != missing.end())
            state->upgrades.push_back({spot->second, std::move(plan), hand});
    if (state->total() == 0) {
        state->finish({std::nullopt, Failure::nothingToImport});
        return;
    }
    planAhead(state);
    // The new spots and their import records stay held to the end: their identity maps grow once
    // here rather than all at once in some step's save.
    store->mainContext().reserve(SpotModel::entity(), state->spotCount());
    store->mainContext().reserve(SpotImportMeta::entity(), state->spotCount());
    state->rowSetBefore = store->spotRowSetVersion();
    if (!state->folder) {
        state->folder = store->createFolder(state->name, false);
        if (!store->persist("create folder")) {
            state->finish({state->outcome(false), std::nullopt});
            return;
        }
    }
    processStep(state);
}

} // namespace

std::size_t nextStep(std::size_t step, std::size_t items, std::chrono::nanoseconds took,
                     std::chrono::nanoseconds budget)
{
    const double fitting = std::min(double(importChunk), double(items) * double(budget.count()) /
                                                             double(std::max<std::int64_t>(took.count(), 1)));
    const std::size_t next = std::max<std::size_t>(1, std::size_t(fitting));
    return next < step ? next : std::min(next, step + 1);
}

std::vector<std::shared_ptr<FolderModel>> folders(const std::string& name, SpotStore& store)
{
    const std::string trimmed = trimmedName(name);
    std::vector<std::shared_ptr<FolderModel>> found;
    if (trimmed.empty())
        return found;
    for (const auto& folder : store.folders())
        if (folder->name() == trimmed)
            found.push_back(folder);
    return found;
}

std::set<std::string> duplicateIDs(const std::string& folderName, SpotStore& store)
{
    const auto found = folders(folderName, store);
    return found.empty() ? std::set<std::string>() : handIDs(*found.front(), store);
}

std::set<std::string> handIDs(const FolderModel& folder, SpotStore& store)
{
    std::set<std::string> ids;
    for (const auto& spot : store.spots(folder))
        if (spot->importMeta())
            ids.insert(spot->importMeta()->handID());
    return ids;
}

std::map<std::string, std::shared_ptr<SpotModel>> spotsMissingReplays(const FolderModel& folder, SpotStore& store)
{
    std::map<std::string, std::shared_ptr<SpotModel>> missing;
    for (const auto& spot : store.spots(folder))
        if (spot->importMeta() && !spot->replay())
            missing.emplace(spot->importMeta()->handID(), spot);
    return missing;
}

QString collisionTitle(const std::string& name, std::int64_t count)
{
    const QString quoted = QStringLiteral("\u201C") + QString::fromStdString(name) + QStringLiteral("\u201D");
    if (count < 2)
        return QStringLiteral("A folder named ") + quoted + QStringLiteral(" already exists.");
    return pluralized(u"folder", count) + QStringLiteral(" named ") + quoted + QStringLiteral(" already exist.");
}

QString collisionMessage(std::int64_t count)
{
    if (count < 2)
        return QStringLiteral("Add these hands to it, or keep them in a separate folder?");
    return pluralized(u"folder", count) + QStringLiteral(" already have this name. Add these hands to the "
                                                         "first one, or keep them in a separate folder?");
}

std::shared_ptr<SpotModel> makeSpot(const HHImportAssembly::SpotPlan& plan, SpotStore& store)
{
    static const SpotMemberModel::ComboWeights noWeights;
    const StoreDate now(std::chrono::system_clock::now());
    auto spot = std::make_shared<SpotModel>(Uuid::random(), plan.name, now, now, plan.boardSlots,
                                            plan.heroPresent ? 0 : 1, std::string(), false,
                                            std::map<std::string, std::string>{}, std::vector<std::string>{},
                                            std::nullopt, std::nullopt, std::vector<std::string>{}, std::nullopt, 2);
    store.mainContext().insert(spot);
    std::vector<std::shared_ptr<SpotMemberModel>> members;
    if (plan.heroPresent)
        members.push_back(
            std::make_shared<SpotMemberModel>(Uuid::random(), 0, noWeights, std::map<std::string, std::string>{}));
    for (std::int64_t slot = 1; slot <= plan.villainSlotCount; ++slot)
        members.push_back(
            std::make_shared<SpotMemberModel>(Uuid::random(), slot, noWeights, std::map<std::string, std::string>{}));
    spot->setMembers(std::move(members));
    spot->setImportMeta(std::make_shared<SpotImportMeta>(plan.sourceFileName, plan.handID, plan.gameTitle,
                                                         plan.gameKindRaw, StoreDate(plan.handDate),
                                                         StoreDate(plan.importedAt)));
    if (plan.replay)
        SpotReplayStore::attach(*plan.replay, *spot, store, false);
    return spot;
}

bool clearAutoHeroRange(SpotModel& spot, const SpotReplayStore::Plan& plan)
{
    const auto hero = std::ranges::find(plan.players, true, &SpotReplayStore::PlayerPlan::isHero);
    if (hero == plan.players.end() || hero->holeCards.size() != 2)
        return false;
    const auto first = Card::from(hero->holeCards[0]);
    const auto second = Card::from(hero->holeCards[1]);
    if (!first || !second || *first == *second)
        return false;
    const std::string key = ComboCoding::string(HandCombo(*first, *second));
    if (!spot.members())
        return false;
    const auto member = std::ranges::find(*spot.members(), 0, [](const auto& seat) { return seat->slot(); });
    if (member == spot.members()->end())
        return false;
    const auto& weights = (*member)->comboWeights();
    bool onlyHero = weights.size() == 1;
    weights.forEach(
        [&](std::string_view entry, double weight) { onlyHero = onlyHero && entry == key && weight == 1.0; });
    if (!onlyHero)
        return false;
    (*member)->setComboWeights({});
    return true;
}

void run(Request request, SpotStore& store, Executor& executor, Progress progress, Done done)
{
    auto state = std::make_shared<RunState>();
    state->store = &store;
    state->progress = std::move(progress);
    state->answer = std::move(done);
    state->saveBudget = request.saveBudget;
    state->name = trimmedName(request.folderName);
    if (state->name.empty()) {
        state->finish({std::nullopt, Failure::emptyFolderName});
        return;
    }
    std::set<std::string> duplicates;
    if (request.target == FolderTarget::named) {
        if (const auto found = folders(state->name, store); !found.empty()) {
            state->folder = found.front();
            state->reusedFolder = true;
            duplicates = handIDs(*state->folder, store);
        }
    }
    auto missing = state->folder ? spotsMissingReplays(*state->folder, store)
                                 : std::map<std::string, std::shared_ptr<SpotModel>>{};
    if (QCoreApplication* app = QCoreApplication::instance())
        state->quitWatch =
            QObject::connect(app, &QCoreApplication::aboutToQuit, &store, [weak = std::weak_ptr<RunState>(state)] {
                if (auto running = weak.lock())
                    running->quitting = true;
            });
    // The pick is sorted on the pool: the GUI thread never walks the hands. The replays of the
    // few hands whose spots lack one are planned at once, those of the new hands chunk by chunk.
    state->executor = &executor;
    executor.runInBackground([state, &executor, missing = std::move(missing), duplicates = std::move(duplicates),
                              hands = std::move(request.hands), selection = std::move(request.selection),
                              sourceFiles = std::move(request.sourceFiles),
                              fileName = std::move(request.sourceFileName), importedAt = request.importedAt]() mutable {
        auto inputs = std::make_shared<PlanInputs>();
        std::int64_t picked = 0;
        std::vector<std::pair<const ParsedHand*, SpotReplayStore::Plan>> replays;
        for (const ParsedHand& hand : hands ? std::span(*hands) : std::span<const ParsedHand>()) {
            if (!selection || !selection->contains(hand.id))
                continue;
            ++picked;
            // Only the keys are read here: the spots themselves stay for the GUI thread.
            if (missing.contains(hand.id))
                if (auto plan = HHImportAssembly::replayPlan(hand))
                    replays.emplace_back(&hand, std::move(*plan));
            if (!duplicates.contains(hand.id))
                inputs->newHands.push_back(&hand);
        }
        inputs->hands = std::move(hands);
        inputs->sourceFiles = std::move(sourceFiles);
        inputs->fileName = std::move(fileName);
        inputs->importedAt = importedAt;
        // Everything of the library goes back to the GUI thread, the run's state with it.
        executor.postToMain([state = std::move(state), picked, inputs = std::shared_ptr<const PlanInputs>(inputs),
                             replays = std::move(replays), missing = std::move(missing)]() mutable {
            state->picked = picked;
            state->inputs = std::move(inputs);
            withPick(state, std::move(replays), missing);
        });
    });
}

} // namespace corvane::HHBulkImport
