#pragma once

#include <memory>

#include "engine/assets/AssetFiles.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/theme/ThemeApplier.h"

namespace quendle::settings::theme {

/// Registers the player's theme: `ThemeService` as `IThemeService` (single), reading the
/// themes of `folder` (`FolderThemeSource` as `IThemeSource`) and applying them through
/// `applier` (given as `engine::theme::ThemeApplier`; it must outlive the container). Needs
/// the preference store, the device and the loggers registered.
class ThemeInstaller final : public engine::container::IInstaller {
public:
    ThemeInstaller(std::shared_ptr<const engine::assets::AssetFiles> folder,
                   engine::theme::ThemeApplier& applier);

    void InstallBindings(engine::container::DiContainer& container) override;

private:
    std::shared_ptr<const engine::assets::AssetFiles> _folder;
    engine::theme::ThemeApplier* _applier;
};

}  // namespace quendle::settings::theme
