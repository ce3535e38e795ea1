#include "CorvanePersistence/PersistenceController.h"

#include "CorvanePersistence/AnalysisModel.h"
#include "CorvanePersistence/BoardScenarioModel.h"
#include "CorvanePersistence/FolderModel.h"
#include "CorvanePersistence/LeftUnopened.h"
#include "CorvanePersistence/PlayerAlias.h"
#include "CorvanePersistence/RangeGroupModel.h"
#include "CorvanePersistence/RangeModel.h"
#include "CorvanePersistence/ReplayAction.h"
#include "CorvanePersistence/ReplayPlayer.h"
#include "CorvanePersistence/ReplayStreet.h"
#include "CorvanePersistence/ReplayWinner.h"
#include "CorvanePersistence/Schema.h"
#include "CorvanePersistence/SettingsModel.h"
#include "CorvanePersistence/SpotImportMeta.h"
#include "CorvanePersistence/SpotMemberModel.h"
#include "CorvanePersistence/SpotModel.h"
#include "CorvanePersistence/SpotReplay.h"
#include "CorvanePersistence/StoreStartup.h"
#include "CorvanePersistence/TournamentSummary.h"

namespace corvane {

const Schema& PersistenceController::schema()
{
    // The order is the library's: the three older record types and the settings first.
    static const Schema schema("1.0.0", {&RangeModel::entity(), &BoardScenarioModel::entity(),
                                         &AnalysisModel::entity(), &SettingsModel::entity(), &SpotModel::entity(),
                                         &SpotMemberModel::entity(), &RangeGroupModel::entity(),
                                         &FolderModel::entity(), &SpotImportMeta::entity(), &SpotReplay::entity(),
                                         &ReplayPlayer::entity(), &ReplayStreet::entity(), &ReplayAction::entity(),
                                         &ReplayWinner::entity(), &PlayerAlias::entity(),
                                         &TournamentSummary::entity()});
    return schema;
}

ModelConfiguration PersistenceController::configuration(const std::optional<std::filesystem::path>& url,
                                                         bool allowsSave)
{
    return ModelConfiguration{url, allowsSave};
}

std::unique_ptr<ModelContainer> PersistenceController::container(bool inMemory,
                                                                 const std::optional<std::filesystem::path>& url)
{
    std::optional<std::filesystem::path> location = url;
    if (!location && !inMemory) {
        location = StoreStartup::prepare(StoreStartup::ownStoreURL(), StoreStartup::backupsDirectory());
        if (!location)
            throw StoreStartup::LeftUnopened();
    }
    return std::make_unique<ModelContainer>(schema(), configuration(location, true));
}

} // namespace corvane
