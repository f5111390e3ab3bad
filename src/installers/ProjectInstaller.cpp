/*
 * Assembles the project's bindings by running a fixed list of feature installers against one
 * container. It binds nothing directly: what gets registered is decided inside each installer, and
 * this code settles only which of them take part and in what sequence. The installers are named by
 * type alone and receive no arguments here.
 */
#include "installers/ProjectInstaller.h"

#include "common/ads_facade/installers/AdsServiceFacadeInstaller.h"
#include "common/advertising_identifier/AdsIdentifierInstaller.h"
#include "common/asset_provider/AssetProviderInstaller.h"
#include "common/config_service/ConfigServiceInstaller.h"
#include "common/data_cleanup/CleanupInstaller.h"
#include "common/generic_popup/GenericPopupInstaller.h"
#include "common/storage/StorageInstaller.h"
#include "core_game/endless/EndlessInstaller.h"
#include "core_game/line_sums/LineSumsInstaller.h"
#include "core_game/states/CoreGameInstaller.h"
#include "core_game/statistics/StatisticsInstaller.h"
#include "core_game/user/UserInstaller.h"
#include "data_deletion/DataDeletionInstaller.h"
#include "loading_screen/LoadingScreenInstaller.h"
#include "main/MainInstaller.h"
#include "menu/MenuInstaller.h"
#include "modules/analytics/installers/AnalyticsInstaller.h"
#include "runtime_state_machine/installers/LoggerStateMachineInstaller.h"
#include "runtime_state_machine/installers/RuntimeStateMachineInstaller.h"
#include "settings/SettingsInstaller.h"
#include "utils/cheats/CheatRedirectorInstaller.h"

namespace quendle::installers {

// Every call works on the container passed in by the caller, so the features share one set of
// bindings. Installers run from top to bottom, and an exception from one of them leaves those
// below it uninstalled. A new feature needs both its header above and a line here; including the
// header alone installs nothing. Before moving a line, check whether an installer relies on what
// an earlier one has bound.
void ProjectInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Install<runtime_state_machine::installers::RuntimeStateMachineInstaller>();
    container.Install<main::MainInstaller>();
    container.Install<menu::MenuInstaller>();
    container.Install<common::asset_provider::AssetProviderInstaller>();
    container.Install<core_game::states::CoreGameInstaller>();
    container.Install<loading_screen::LoadingScreenInstaller>();
    container.Install<runtime_state_machine::installers::LoggerStateMachineInstaller>();
    container.Install<core_game::user::UserInstaller>();
    container.Install<core_game::statistics::StatisticsInstaller>();
    container.Install<core_game::line_sums::LineSumsInstaller>();
    container.Install<common::storage::StorageInstaller>();
    container.Install<settings::SettingsInstaller>();
    container.Install<common::advertising_identifier::AdsIdentifierInstaller>();
    container.Install<common::generic_popup::GenericPopupInstaller>();
    container.Install<common::data_cleanup::CleanupInstaller>();
    container.Install<common::config_service::ConfigServiceInstaller>();
    container.Install<data_deletion::DataDeletionInstaller>();
    container.Install<utils::cheats::CheatRedirectorInstaller>();
    container.Install<modules::analytics::installers::AnalyticsInstaller>();
    container.Install<common::ads_facade::installers::AdsServiceFacadeInstaller>();
    container.Install<core_game::endless::EndlessInstaller>();
}

}  // namespace quendle::installers
