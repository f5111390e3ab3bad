#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetKind.h"
#include "engine/container/DiContainer.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/ui/gallery/ComponentGallery.h"
#include "installers/ProjectInstaller.h"
#include "main/app/GameApplication.h"

namespace quendle::tests {

/// The screen components of the game in the global registry: those the application registers,
/// those its modules register when the project's installer installs them, and the component
/// gallery's. For tests that read every shipped layout (link quendle_main_app and
/// quendle_engine_ui_gallery).
inline engine::layout::ComponentRegistry& GameComponentRegistry() {
    main::app::GameApplication::RegisterLayoutComponents();
    engine::container::DiContainer container;
    installers::ProjectInstaller project;
    project.InstallBindings(container);
    auto& registry = engine::layout::ComponentRegistry::Global();
    engine::ui::gallery::ComponentGallery::Register(registry);
    return registry;
}

/// The keys of the assets of `kind` in `files`, sorted.
inline std::vector<std::string> AssetKeysOf(const engine::assets::AssetFiles& files,
                                            engine::assets::AssetKind kind) {
    std::vector<std::string> keys;
    for (const std::string& key : files.Index().Keys()) {
        if (files.Has(key, kind)) {
            keys.push_back(key);
        }
    }
    return keys;
}

}  // namespace quendle::tests
