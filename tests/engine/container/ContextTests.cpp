/*
 * Tests how a project context and the scene contexts built on it share one hierarchy of
 * containers. Installers add bindings, running a scene also runs its project, and a lookup in a
 * scene finds its own bindings first and then those of the project, but not the other way round.
 * The small installers at the top either supply services that depend on each other or write down
 * their names, so that the tests can check where and in what order they ran. Installers have to be
 * added before the run; adding one later throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "engine/container/ContainerException.h"
#include "engine/container/ModuleInstaller.h"
#include "engine/container/ProjectContext.h"
#include "engine/container/SceneContext.h"

namespace quendle::tests::container {

// Records its name when installed and registers a named object under INamed.
class RecordingInstaller : public engine::container::ModuleInstaller {
public:
    RecordingInstaller(std::shared_ptr<std::vector<std::string>> installed, std::string name,
                       int order, bool onProject)
        : _installed(std::move(installed)),
          _name(std::move(name)),
          _order(order),
          _onProject(onProject) {}

    void InstallBindings(engine::container::DiContainer& container) override {
        _installed->push_back(_name);
        // Several installers bind the same contract, so a container can hold many of these
        // objects; ResolveAll collects them in order.
        container.Bind<INamed>().FromInstance(std::make_shared<Named>(_name));
    }
    // Chooses the container that a module installer added through the scene is applied to: true
    // for the project, false for the scene.
    bool IsInstallOnProjectContext() const override { return _onProject; }
    int Order() const override { return _order; }

private:
    // Shared with the test, because the contexts take ownership of the installers while the test
    // still reads the list afterwards.
    std::shared_ptr<std::vector<std::string>> _installed;
    std::string _name;
    int _order;
    bool _onProject;
};

class ClockInstaller : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<IClock>().To<Clock>().AsSingle();
    }
};

class StoreInstaller : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        // Brings in the clock that Store depends on, so that this installer is enough on its own.
        container.Install<ClockInstaller>();
        container.Bind<IStore>().To<Store>().AsSingle();
    }
};

// Receives its store through the constructor and records whether Initialize() was called, which
// shows that a run both builds the service and starts it.
class Starter : public IInitializable {
public:
    explicit Starter(std::shared_ptr<IStore> store) : store(std::move(store)) {}
    void Initialize() override { initialized = true; }
    std::shared_ptr<IStore> store;
    bool initialized = false;
};

}  // namespace quendle::tests::container

namespace {

using namespace quendle::tests::container;
using quendle::engine::container::ContainerException;
using quendle::engine::container::ProjectContext;
using quendle::engine::container::SceneContext;
using testing::ElementsAre;

std::vector<std::string> Names(const std::vector<std::shared_ptr<INamed>>& all) {
    std::vector<std::string> names;
    for (const auto& named : all) {
        names.push_back(named->Name());
    }
    return names;
}

TEST(ContainerContextTest, TheSceneSeesTheProjectsRegistrationsAndNotTheReverse) {
    ProjectContext project;
    project.AddInstaller(std::make_unique<ClockInstaller>());
    SceneContext scene(project);
    scene.Container().Bind<IStore>().To<Store>().AsSingle();
    scene.Run();

    // Nobody ran the project explicitly; running the scene did it.
    EXPECT_TRUE(project.HasRun());
    // The store was bound in the scene, yet its clock comes from the project: dependencies that
    // the scene lacks are looked up in the parent.
    EXPECT_EQ(scene.Container().Resolve<IStore>()->ClockUsed(),
              project.Container().Resolve<IClock>());
    EXPECT_THROW(project.Container().Resolve<IStore>(), ContainerException);

    // A second scene shares the project's single, not the first scene's.
    SceneContext next(project);
    next.Container().Bind<IStore>().To<Store>().AsSingle();
    next.Run();
    EXPECT_EQ(next.Container().Resolve<IClock>(), scene.Container().Resolve<IClock>());
    // Each scene made its own store, since a single is single within the container that holds its
    // binding.
    EXPECT_NE(next.Container().Resolve<IStore>(), scene.Container().Resolve<IStore>());

    // A scene's own registration of a contract is found before the project's.
    next.Container().Bind<IClock>().To<Clock>().AsSingle();
    // The new binding hides the project's clock for this scene alone; the project still resolves
    // its own.
    EXPECT_NE(next.Container().Resolve<IClock>(), project.Container().Resolve<IClock>());
}

TEST(ContainerContextTest, RunningTheSceneInstallsBothContextsAndInitializesItsServices) {
    ProjectContext project;
    SceneContext scene(project);
    scene.AddInstaller(std::make_unique<StoreInstaller>());
    // One single object under two contracts: the run finds it as IInitializable, and the test
    // resolves the same instance by its own type to look at the flag.
    scene.Container().Bind<Starter>().As<IInitializable>().AsSelf().AsSingle();

    scene.Run();

    EXPECT_TRUE(scene.Container().Resolve<Starter>()->initialized);
    EXPECT_NE(scene.Container().Resolve<Starter>()->store, nullptr);
    EXPECT_THROW(scene.AddInstaller(std::make_unique<ClockInstaller>()), ContainerException);
}

TEST(ContainerContextTest, ModuleInstallersGoWhereTheySayInAscendingOrder) {
    const auto installed = std::make_shared<std::vector<std::string>>();
    ProjectContext project;
    SceneContext scene(project);
    const auto add = [&](const std::string& name, int order, bool onProject) {
        scene.AddModuleInstaller(
            std::make_unique<RecordingInstaller>(installed, name, order, onProject));
    };
    add("analytics", 1, true);
    add("scene-late", 5, false);
    add("appsflyer", 0, true);
    add("firebase", 1, true);
    add("scene-early", -1, false);
    // Added last and with order 9, yet it is installed first: plain installers run ahead of the
    // module installers, and its order value plays no part.
    project.AddInstaller(std::make_unique<RecordingInstaller>(installed, "plain", 9, true));

    scene.Run();

    // Project modules come before scene modules, whatever their numbers: -1 in the scene still
    // follows 1 in the project. Within a context the order ascends, and the two modules with order
    // 1 keep the order in which they were added.
    EXPECT_THAT(*installed, ElementsAre("plain", "appsflyer", "analytics", "firebase",
                                        "scene-early", "scene-late"));
    EXPECT_THAT(Names(project.Container().ResolveAll<INamed>()),
                ElementsAre("plain", "appsflyer", "analytics", "firebase"));
    // Four from the project and two of its own, as the scene's list includes what it inherits.
    EXPECT_EQ(Names(scene.Container().ResolveAll<INamed>()).size(), 6u);
    EXPECT_THROW(add("too-late", 0, true), ContainerException);
}

}  // namespace
