#include "installers/ProjectInstaller.h"

#include "common/advertising_identifier/AdsIdentifierInstaller.h"
#include "common/asset_provider/AssetProviderInstaller.h"
#include "common/config_service/ConfigServiceInstaller.h"
#include "common/data_cleanup/CleanupInstaller.h"
#include "common/storage/StorageInstaller.h"
#include "core_game/states/CoreGameInstaller.h"
#include "core_game/user/UserInstaller.h"
#include "installers/StandInInstallers.h"
#include "loading_screen/LoadingScreenInstaller.h"
#include "main/MainInstaller.h"
#include "modules/analytics/installers/AnalyticsInstaller.h"
#include "runtime_state_machine/installers/LoggerStateMachineInstaller.h"
#include "runtime_state_machine/installers/RuntimeStateMachineInstaller.h"
#include "utils/cheats/CheatRedirectorInstaller.h"

namespace quendle::installers {

void ProjectInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Install<runtime_state_machine::installers::RuntimeStateMachineInstaller>();
    container.Install<main::MainInstaller>();
    container.Install<MenuStandInInstaller>();
    container.Install<common::asset_provider::AssetProviderInstaller>();
    container.Install<core_game::states::CoreGameInstaller>();
    container.Install<loading_screen::LoadingScreenInstaller>();
    container.Install<runtime_state_machine::installers::LoggerStateMachineInstaller>();
    container.Install<core_game::user::UserInstaller>();
    container.Install<common::storage::StorageInstaller>();
    container.Install<SettingsStandInInstaller>();
    container.Install<common::advertising_identifier::AdsIdentifierInstaller>();
    // The generic popup arrives with its module.
    container.Install<common::data_cleanup::CleanupInstaller>();
    container.Install<common::config_service::ConfigServiceInstaller>();
    container.Install<DataDeletionStandInInstaller>();
    container.Install<utils::cheats::CheatRedirectorInstaller>();
    container.Install<modules::analytics::installers::AnalyticsInstaller>();
    container.Install<AdsServiceFacadeStandInInstaller>();
}

}  // namespace quendle::installers
