#include "Corvane/views/hands/HandBlockView.h"

#include "Corvane/hands/HandBlockDisplay.h"
#include "Corvane/hands/PlayedHandStore.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"

namespace corvane {

namespace {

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
    if (replay.cursorStreetRaw() != text || replay.cursorAction() != action) {
        replay.setCursorStreetRaw(text);
        replay.setCursorAction(action);
        store.persist("set replay cursor");
    }
    // The board is set without the manual-edit callback, which would clear the cursor again.
    session.boardSlots().setBoard(HandBlockDisplay::board(street, plan));
    session.boardSlots().pushToAnalyzer();
}

} // namespace

void HandBlockView::setReplayCursor(std::optional<HHStreet> street, const SpotReplayStore::Plan& plan,
                                    SpotSession& session, PlayedHandStore& store)
{
    storeCursor(street, HandBlockDisplay::lastActionIndex(street, plan).value_or(-1), plan, session, store);
}

void HandBlockView::setReplayCursor(std::optional<std::int64_t> actionIndex, const SpotReplayStore::Plan& plan,
                                    SpotSession& session, PlayedHandStore& store)
{
    if (actionIndex && *actionIndex >= 0) {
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
