#include "CorvanePersistence/PersistenceController.h"

#include "CorvanePersistence/library/AnalysisModel.h"
#include "CorvanePersistence/library/BoardScenarioModel.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/PlayerAlias.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/ReplayAction.h"
#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/ReplayStreet.h"
#include "CorvanePersistence/library/ReplayWinner.h"
#include "CorvanePersistence/library/SettingsModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/library/TournamentSummary.h"
#include "CorvanePersistence/startup/LaunchBackup.h"
#include "CorvanePersistence/startup/LeftUnopened.h"
#include "CorvanePersistence/startup/LibraryInspection.h"
#include "CorvanePersistence/startup/StartupAlerts.h"
#include "CorvanePersistence/startup/StoreAdoption.h"
#include "CorvanePersistence/startup/StoreLocation.h"
#include "CorvanePersistence/store/Schema.h"

namespace corvane {

const Schema& PersistenceController::schema()
{
    // The order is the library's: the three older record types and the settings first.
    static const Schema schema("1.0.0", {&RangeModel::entity(), &BoardScenarioModel::entity(), &AnalysisModel::entity(),
                                         &SettingsModel::entity(), &SpotModel::entity(), &SpotMemberModel::entity(),
                                         &RangeGroupModel::entity(), &FolderModel::entity(), &SpotImportMeta::entity(),
                                         &SpotReplay::entity(), &ReplayPlayer::entity(), &ReplayStreet::entity(),
                                         &ReplayAction::entity(), &ReplayWinner::entity(), &PlayerAlias::entity(),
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
