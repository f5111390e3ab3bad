// The scene context's installers: the component installers first, then the installers listed
// by name and made by the application's source, each made anew at every run.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/container/DiContainer.h"
#include "engine/container/IInitializable.h"
#include "engine/container/IInstaller.h"
#include "engine/container/ProjectContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "utils/scene_context/SceneContextComponent.h"

namespace quendle::utils::scene_context {
namespace {

using engine::container::DiContainer;
using engine::container::IInstaller;

/// What an installer registered: one of these per installation, in installation order.
struct Mark {
    // Name of the installer that made the registration: "component" for the scene's own, otherwise
    // the name it was listed under.
    std::string by;
};

// Binds one more instance of the same type on every call. The bindings stand side by side instead
// of replacing each other, so the marks of a container show which installers ran, how often and in
// what order.
void AddMark(DiContainer& container, std::string by) {
    container.Bind<Mark>().FromInstance(std::make_shared<Mark>(Mark{std::move(by)}));
}

class MarkingComponent final : public engine::scene::Component, public IInstaller {
public:
    void InstallBindings(DiContainer& container) override { AddMark(container, "component"); }
};

// Leaves its own name as its mark. The source builds it with the name it was asked for, so the
// order of the marks can be compared directly with the order of the list.
class MarkingInstaller final : public IInstaller {
public:
    explicit MarkingInstaller(std::string name) : _name(std::move(name)) {}
    void InstallBindings(DiContainer& container) override { AddMark(container, _name); }

private:
    std::string _name;
};

class SceneContextTest : public ::testing::Test {
protected:
    // Builds a node with an installer component and the context under test, and sets the list and
    // the project while the node is still detached. The returned reference outlives the move of
    // the node, because only the pointer moves and the fixture's scene then owns the node.
    SceneContextComponent& Context(std::vector<std::string> assetInstallers) {
        auto node = std::make_unique<engine::scene::Node>("SceneContext");
        node->AddComponent<MarkingComponent>();
        auto& context = node->AddComponent<SceneContextComponent>();
        context.assetInstallers = std::move(assetInstallers);
        context.SetProjectContext(project);
        scene.AddRoot(std::move(node));
        return context;
    }

    // Reads the context's container anew at each call, so after a restart it shows the marks of
    // the current run.
    std::vector<std::string> Marks(SceneContextComponent& context) {
        std::vector<std::string> marks;
        for (const auto& mark : context.Container().ResolveAll<Mark>()) {
            marks.push_back(mark->by);
        }
        return marks;
    }

    engine::scene::Scene scene;
    engine::container::ProjectContext project;
    // Names the source was asked for, kept across runs, unlike the marks, which belong to one
    // container.
    std::vector<std::string> made;
};

TEST_F(SceneContextTest, ListedInstallersFollowTheComponentsInListOrderAndAreMadeAtEveryRun) {
    // Listed against alphabetical order, so sorting the names would fail the test.
    auto& context = Context({"Second", "First"});
    context.SetAssetInstallerSource([this](std::string_view name) {
        made.emplace_back(name);
        return std::make_unique<MarkingInstaller>(std::string(name));
    });

    context.Run();
    EXPECT_EQ(Marks(context), (std::vector<std::string>{"component", "Second", "First"}));
    // Three marks again, not six: the restart starts from an empty container. The source is asked
    // twice for each of the two names, which gives the four entries below.
    context.Restart();
    EXPECT_EQ(Marks(context), (std::vector<std::string>{"component", "Second", "First"}));
    EXPECT_EQ(made, (std::vector<std::string>{"Second", "First", "Second", "First"}));
}

TEST_F(SceneContextTest, ListedInstallersThatCannotBeMadeLeaveNoContextRunning) {
    struct Case {
        const char* what;
        // An empty source is the same as never having set one.
        SceneContextComponent::AssetInstallerSource source;
    };
    const std::vector<Case> cases = {
        {"no source given", {}},
        {"the source fails",
         [](std::string_view name) -> std::unique_ptr<IInstaller> {
             throw std::invalid_argument("no settings for " + std::string(name));
         }},
        {"the source gives nothing",
         [](std::string_view) { return std::unique_ptr<IInstaller>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& context = Context({"Listed"});
        context.SetAssetInstallerSource(c.source);
        // Any exception type will do, since the three cases fail for different reasons and just
        // one of them throws from the source itself.
        EXPECT_ANY_THROW(context.Run());
        EXPECT_FALSE(context.IsRunning());
    }
}

TEST_F(SceneContextTest, ComposingMakesEveryRegistrationEachNamedByItsInstallerAndRunsNothing) {
    // Keeps a flag as the only trace of having been initialized.
    struct Ignition final : engine::container::IInitializable {
        void Initialize() override { initialized = true; }
        bool initialized = false;
    };
    auto& context = Context({"Listed"});
    context.SetAssetInstallerSource([](std::string_view name) {
        return std::make_unique<MarkingInstaller>(std::string(name));
    });
    // Bound under the interface and under its own type as a single instance, so the object
    // resolved at the end is the one an initialization pass would have reached through the
    // interface.
    project.Container()
        .Bind<Ignition>()
        .As<engine::container::IInitializable>()
        .AsSelf()
        .AsSingle();

    context.Compose();
    // Composing counts as running as far as the container is concerned, and the loop below needs
    // that container, hence the assertion that stops the test.
    ASSERT_TRUE(context.IsRunning());
    std::vector<std::string> installers;
    for (const auto& info : context.Container().Registrations()) {
        installers.push_back(info.installer.shortName);
    }
    // The component is recorded as itself, not as the context's forwarder to it.
    EXPECT_EQ(installers, (std::vector<std::string>{"MarkingComponent", "MarkingInstaller"}));
    EXPECT_FALSE(project.HasRun());
    // Resolving may be what creates the object, but the flag could turn true only through a call
    // of Initialize.
    EXPECT_FALSE(project.Container().Resolve<Ignition>()->initialized);
}

TEST_F(SceneContextTest, WithoutListedInstallersNoSourceIsNeeded) {
    // The missing source is harmless here because the list is empty. With one listed name, the
    // same omission makes Run throw.
    auto& context = Context({});
    context.Run();
    EXPECT_EQ(Marks(context), (std::vector<std::string>{"component"}));
}

}  // namespace
}  // namespace quendle::utils::scene_context
