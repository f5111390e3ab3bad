/*
 * Builds, starts and tears down the dependency container of one scene. Run and Compose share one
 * path: the installers are gathered and checked, a context is created from them, and one step is
 * called on it. The context pointer is the state that the methods share: while it is set a second
 * Run or Compose throws, and while it is empty Container throws. A project context has to be given
 * before either start.
 */
#include "utils/scene_context/SceneContextComponent.h"

#include <stdexcept>
#include <string>

#include "engine/container/IInstaller.h"
#include "engine/scene/Node.h"
#include "logger/managers/LogManager.h"

namespace quendle::utils::scene_context {

namespace {

// The context owns its installers; the scene's installers are components, owned by their
// nodes, so the context gets a forwarder to each. The component is installed as itself, so its
// registrations are recorded as its own.
class InstallerForwarder final : public engine::container::IInstaller {
public:
    explicit InstallerForwarder(engine::container::IInstaller& target) : _target(target) {}
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Install(_target);
    }

private:
    // Held by reference, so the target must stay alive for as long as the context may call
    // InstallBindings.
    engine::container::IInstaller& _target;
};

}  // namespace

void SceneContextComponent::Run() {
    MakeContextAnd(&engine::container::SceneContext::Run);
}

void SceneContextComponent::Compose() {
    MakeContextAnd(&engine::container::SceneContext::Install);
}

void SceneContextComponent::MakeContextAnd(void (engine::container::SceneContext::*step)()) {
    // Kept outside the try: when a context is already running this throws, and the handler below
    // would otherwise dispose that running context.
    MakeContext();
    try {
        (*_context.*step)();
    } catch (...) {
        // A step that throws leaves no half-started context behind, so a later Run is not refused
        // as already running.
        Dispose();
        throw;
    }
}

void SceneContextComponent::MakeContext() {
    if (_project == nullptr) {
        throw std::logic_error("SceneContextComponent: no project context was given");
    }
    if (_context) {
        throw std::logic_error("SceneContextComponent: the scene context is already running");
    }
    std::vector<engine::container::IInstaller*> listed;
    // A filled list replaces the search of the node: with three installer components on the node
    // and one listed, only the listed one is used.
    if (installers.empty()) {
        for (const auto& component : GetNode().Components()) {
            if (auto* installer = dynamic_cast<engine::container::IInstaller*>(component.get())) {
                listed.push_back(installer);
            }
        }
    } else {
        for (const auto& reference : installers) {
            auto* installer = dynamic_cast<engine::container::IInstaller*>(reference.Get());
            if (installer == nullptr) {
                throw std::logic_error(
                    "SceneContextComponent: a listed installer is missing or not an installer");
            }
            listed.push_back(installer);
        }
    }
    if (!assetInstallers.empty() && !_assetSource) {
        throw std::logic_error(
            "SceneContextComponent: asset installers are listed but no source was given");
    }
    std::vector<std::unique_ptr<engine::container::IInstaller>> fromAssets;
    fromAssets.reserve(assetInstallers.size());
    for (const std::string& key : assetInstallers) {
        fromAssets.push_back(_assetSource(key));
        if (!fromAssets.back()) {
            throw std::logic_error("SceneContextComponent: no asset installer \"" + key + "\"");
        }
    }
    // Created after the checks, so a missing installer or unknown key leaves the component without
    // a context.
    _context = std::make_unique<engine::container::SceneContext>(*_project);
    for (engine::container::IInstaller* installer : listed) {
        _context->AddInstaller(std::make_unique<InstallerForwarder>(*installer));
    }
    // Asset installers are added after the scene's own, each group in its listed order.
    for (auto& installer : fromAssets) {
        _context->AddInstaller(std::move(installer));
    }
}

void SceneContextComponent::Dispose() {
    if (!_context) {
        return;
    }
    // Taken out first: a service disposed here may not see a half-disposed context as running.
    const std::unique_ptr<engine::container::SceneContext> context = std::move(_context);
    context->Dispose();
}

void SceneContextComponent::OnDestroy() {
    try {
        Dispose();
    } catch (const std::exception& error) {
        logger::managers::LogManager::GetLogger<SceneContextComponent>()->Error(
            error, "The scene context failed to dispose its services");
    }
}

// Works with nothing running too, as Dispose then returns at once. A context started through
// Compose comes back through Run.
void SceneContextComponent::Restart() {
    Dispose();
    Run();
}

engine::container::DiContainer& SceneContextComponent::Container() const {
    if (!_context) {
        throw std::logic_error("SceneContextComponent: no scene context is running");
    }
    return _context->Container();
}

}  // namespace quendle::utils::scene_context
