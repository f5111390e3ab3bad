#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/container/DiContainer.h"
#include "engine/container/ProjectContext.h"
#include "engine/container/SceneContext.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quendle::utils::scene_context {

/// A scene's service-container context as a component of the scene: it lists the scene's
/// component installers (`installers`, in order; when the list is empty, every installer
/// component on its own node, in component order), then its asset installers
/// (`assetInstallers`: the keys of their settings assets, in order), and runs them only when told
/// (`Run`), so the scene's entry point decides when composition happens. The scene context is
/// disposed when the component is destroyed.
///
/// The project-wide context is given by the application (`SetProjectContext`) before `Run`; it
/// must outlive this component. So is the source of asset installers
/// (`SetAssetInstallerSource`), which makes an installer from its asset's key, when the
/// context lists any. The installer components must stay alive while the context runs. Main
/// thread only.
class SceneContextComponent : public engine::scene::Component {
public:
    /// Makes the asset installer stored under a key; throws when there is none.
    using AssetInstallerSource =
        std::function<std::unique_ptr<engine::container::IInstaller>(std::string_view key)>;

    std::vector<engine::scene::Ref<engine::scene::Component>> installers;
    std::vector<std::string> assetInstallers;

    static void DescribeLayout(engine::layout::ComponentType<SceneContextComponent>& type) {
        type.References("installers", &SceneContextComponent::installers);
        type.Field("assetInstallers", &SceneContextComponent::assetInstallers);
    }

    void SetProjectContext(engine::container::ProjectContext& project) { _project = &project; }
    void SetAssetInstallerSource(AssetInstallerSource source) { _assetSource = std::move(source); }

    /// Installs the listed installers (the components, then the asset installers, each made
    /// anew from its asset) into a new scene context and initializes it (its initializable
    /// services are created and initialized). Throws std::logic_error without a project context,
    /// when it is already running, when a listed component is not an installer, or when asset
    /// installers are listed without a source; a fault of the source or of the composition
    /// propagates as its own exception (the context is then disposed again).
    void Run();
    /// Run without its initialization, for listing the composition: every registration of the
    /// project context (when it has not been installed) and of the new scene context is made,
    /// and the containers make no service and initialize nothing. The context then counts as
    /// running (`Container`, `Dispose`). The same faults as `Run`.
    void Compose();
    /// Disposes the running scene context (its disposable services, last created first).
    /// Nothing when none runs.
    void Dispose();
    /// Dispose, then Run: composition and initialization start again from the beginning.
    void Restart();

    [[nodiscard]] bool IsRunning() const { return _context != nullptr; }
    /// The running context's container; std::logic_error when none runs.
    [[nodiscard]] engine::container::DiContainer& Container() const;

protected:
    /// Disposes the context; a failing disposal is logged (a destruction cannot fail).
    void OnDestroy() override;

private:
    /// A new scene context with the listed installers; the checks of `Run`.
    void MakeContext();
    /// MakeContext, then `step` on the new context, which is disposed again when it fails.
    void MakeContextAnd(void (engine::container::SceneContext::*step)());

    engine::container::ProjectContext* _project = nullptr;
    AssetInstallerSource _assetSource;
    std::unique_ptr<engine::container::SceneContext> _context;
};

}  // namespace quendle::utils::scene_context
