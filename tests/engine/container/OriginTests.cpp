// Where each registration comes from: the innermost installer running when it was made, the
// context of its container, and the table that lists both for a whole composition.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures.h"
#include "engine/container/IInstaller.h"
#include "engine/container/InstallerName.h"
#include "engine/container/ProjectContext.h"
#include "engine/container/RegistrationTable.h"
#include "engine/container/SceneContext.h"

namespace quendle::tests::container::origins {

using engine::container::DiContainer;
using engine::container::IInstaller;

// Distinct classes to register, so each registration can be told apart by its class.
template <int N>
struct Part {};

// The leaf of the nested installers, also used alone where a test needs exactly one registration.
// It binds a ready object, which the table lists with the lifetime "instance".
class InnermostInstaller final : public IInstaller {
public:
    void InstallBindings(DiContainer& container) override {
        container.Bind<Part<4>>().FromInstance(std::make_shared<Part<4>>());
    }
};

// Installs another installer between two bindings of its own. Part<3> comes after the nested call,
// so it shows whether this installer is named again once the inner one has returned.
class InnerInstaller final : public IInstaller {
public:
    void InstallBindings(DiContainer& container) override {
        container.Bind<Part<2>>().AsTransient();
        container.Install<InnermostInstaller>();
        container.Bind<Part<3>>().AsSingle();
    }
};

// Makes six registrations, counting those of the nested installers, in the order Part<1>, Part<2>,
// Part<4>, Part<3>, Part<5> and the factory. Tests rely on both the number and the order.
class OuterInstaller final : public IInstaller {
public:
    void InstallBindings(DiContainer& container) override {
        container.Bind<Part<1>>().AsSingle();
        container.Install<InnerInstaller>();
        container.Bind<Part<5>>().AsSingle();
        container.BindFactory<IClock, Clock>();
    }
};

// Registers one class, then fails.
class FailingInstaller final : public IInstaller {
public:
    void InstallBindings(DiContainer& container) override {
        container.Bind<Part<7>>().AsSingle();
        // The binding made before the throw stays in the container and keeps this installer's
        // name; only the installer's turn as the running one ends here.
        throw std::runtime_error("settings missing");
    }
};

// An installer whose own name contains template arguments, to check that nested arguments are
// spelled the same way by both routes to a name.
template <typename T>
class TemplateInstaller final : public IInstaller {
public:
    void InstallBindings(DiContainer& container) override { container.Bind<T>().AsSingle(); }
};

// Gives an installer whose full name passes through an enclosing class as well as a namespace.
struct Holder {
    class NestedInstaller final : public IInstaller {
    public:
        void InstallBindings(DiContainer& container) override {
            container.Bind<Part<9>>().AsSingle();
        }
    };
};

template <typename... T>
struct Group {};

// The lengths of these two names matter. Each has 31 characters, so a Group of both has 6 + 31 + 2
// + 31 + 1 = 71, within the 80 that the test of overlong names checks against. Wrapping that in
// another Group beside Part<1> gives 6 + 71 + 2 + 7 + 1 = 87, which is over it. Renaming either
// may move a case across the limit.
struct AVeryLongNamedWidgetForTheTable {};
struct AnotherVeryLongNamedWidgetForIt {};

// Bound as a template rather than as a class, so that a concrete form such as Pump<int> can be
// resolved without a binding of its own. The clock shows that its dependency was injected.
template <typename... T>
struct Pump {
    explicit Pump(std::shared_ptr<IClock> clock) : clock(std::move(clock)) {}
    std::shared_ptr<IClock> clock;
};

class PumpInstaller final : public IInstaller {
public:
    void InstallBindings(DiContainer& container) override {
        container.Bind<IClock>().To<Clock>().AsSingle();
        // Placed between two ordinary bindings on purpose: Registrations() does not include open
        // generics, so their place among the others has to be recorded separately.
        container.BindOpenGeneric<Pump>();
        container.Bind<IStore>().To<Store>().AsSingle();
    }
};

// Counts its initializations.
class Ignition : public IInitializable {
public:
    void Initialize() override { ++initialized; }
    int initialized = 0;
};

}  // namespace quendle::tests::container::origins

namespace {

using namespace quendle::tests::container;
using namespace quendle::tests::container::origins;
using quendle::engine::container::ContainerException;
using quendle::engine::container::InstallerName;
using quendle::engine::container::ProjectContext;
using quendle::engine::container::RegistrationTable;
using quendle::engine::container::SceneContext;
using quendle::engine::container::TypeKey;
using Row = RegistrationTable::Row;

// Lives in an unnamed namespace, which compilers spell in different ways; the tests expect one
// fixed form of it.
class AnonymousInstaller final : public IInstaller {
public:
    void InstallBindings(DiContainer& container) override { container.Bind<Part<8>>().AsSingle(); }
};

// Builds the expected name from the static type. Comparing it with a recorded name checks that
// both routes, from the type and from the installer object, agree.
template <typename TInstaller>
InstallerName NameOf() {
    return {std::string(TypeKey::Of<TInstaller>().FullName()),
            std::string(TypeKey::Of<TInstaller>().ShortName())};
}

// The short name of the installer that made each registration, by class; "" for a direct one.
std::vector<std::pair<std::string, std::string>> MadeBy(const DiContainer& container) {
    std::vector<std::pair<std::string, std::string>> madeBy;
    // Registrations() lists them in the order they were made, and the callers compare this list
    // element by element.
    for (const auto& info : container.Registrations()) {
        madeBy.emplace_back(info.concrete.ShortName(), info.installer.shortName);
    }
    return madeBy;
}

TEST(RegistrationOriginTest, EachRegistrationNamesTheInnermostInstallerRunningWhenItWasMade) {
    DiContainer container;
    // Direct bindings stand both before and after the installer, so a name set too early or left
    // behind would show up at either end.
    container.Bind<Part<0>>().AsSingle();
    container.Install<OuterInstaller>();
    container.Bind<Part<6>>().AsSingle();

    using Made = std::pair<std::string, std::string>;
    // The factory is registered under an internal class with template arguments, so its name is
    // taken from TypeKey rather than written out.
    const std::string factory(
        TypeKey::Of<quendle::engine::container::detail::ContainerFactory<IClock, Clock>>()
            .ShortName());
    EXPECT_THAT(MadeBy(container),
                testing::ElementsAre(
                    Made{"Part<0>", ""}, Made{"Part<1>", "OuterInstaller"},
                    Made{"Part<2>", "InnerInstaller"}, Made{"Part<4>", "InnermostInstaller"},
                    Made{"Part<3>", "InnerInstaller"}, Made{"Part<5>", "OuterInstaller"},
                    Made{factory, "OuterInstaller"}, Made{"Part<6>", ""}));
    // Index 1 is Part<1>, the first registration after the direct one. This compares the whole
    // InstallerName, where MadeBy() looks at the short name only.
    EXPECT_EQ(container.Registrations()[1].installer, NameOf<OuterInstaller>());
}

TEST(RegistrationOriginTest, AFailedInstallerIsNoLongerRunningForWhatComesAfterIt) {
    DiContainer container;
    EXPECT_THROW(container.Install<FailingInstaller>(), std::runtime_error);
    // If the exception had left FailingInstaller marked as running, this direct binding would
    // carry its name instead of an empty one.
    container.Bind<Part<0>>().AsSingle();
    container.Install<InnermostInstaller>();

    using Made = std::pair<std::string, std::string>;
    EXPECT_THAT(MadeBy(container),
                testing::ElementsAre(Made{"Part<7>", "FailingInstaller"}, Made{"Part<0>", ""},
                                     Made{"Part<4>", "InnermostInstaller"}));
}

TEST(RegistrationOriginTest, AnInstallerHandedOverByItsInterfaceIsNamedByItsClassAsTypeKeyNamesIt) {
    struct Case {
        std::unique_ptr<IInstaller> installer;
        InstallerName expected;
    };
    std::vector<Case> cases;
    // The cases are pushed one by one because an initializer list would have to copy them, and a
    // unique_ptr cannot be copied.
    cases.push_back({std::make_unique<InnermostInstaller>(), NameOf<InnermostInstaller>()});
    cases.push_back({std::make_unique<AnonymousInstaller>(), NameOf<AnonymousInstaller>()});
    cases.push_back(
        {std::make_unique<Holder::NestedInstaller>(), NameOf<Holder::NestedInstaller>()});
    cases.push_back({std::make_unique<TemplateInstaller<Group<Part<1>, Group<Part<2>>>>>(),
                     NameOf<TemplateInstaller<Group<Part<1>, Group<Part<2>>>>>()});
    for (Case& c : cases) {
        SCOPED_TRACE(c.expected.fullName);
        // A new project for each case leaves exactly one registration, at index 0.
        ProjectContext project;
        // The context receives only a pointer to IInstaller, so the recorded name has to come from
        // the object's dynamic class.
        project.AddInstaller(std::move(c.installer));
        project.Run();
        ASSERT_EQ(project.Container().Registrations().size(), 1U);
        EXPECT_EQ(project.Container().Registrations()[0].installer, c.expected);
    }
    // The forms the names are brought to.
    EXPECT_THAT(NameOf<AnonymousInstaller>().fullName, testing::StartsWith("{anonymous}::"));
    using Templated = TemplateInstaller<Group<Part<1>, Group<Part<2>>>>;
    EXPECT_EQ(NameOf<Templated>().shortName, "TemplateInstaller<Group<Part<1>, Group<Part<2>>>>");
}

TEST(RegistrationOriginTest, RegistrationsAndOpenGenericsCarryTheirContextAndInstaller) {
    ProjectContext project;
    project.AddInstaller(std::make_unique<InnermostInstaller>());
    SceneContext scene(project);
    scene.AddInstaller(std::make_unique<PumpInstaller>());
    // Belongs to no context, so its registration must carry an empty context name.
    DiContainer bare;
    bare.Bind<Part<0>>().AsSingle();
    // The project is not run by itself in this test; running the scene must also install its
    // parent, or the lookup at index 0 of the project would throw.
    scene.Run();

    EXPECT_EQ(project.Container().Registrations().at(0).context, "project");
    for (const auto& info : scene.Container().Registrations()) {
        EXPECT_EQ(info.context, "scene");
        EXPECT_EQ(info.installer, NameOf<PumpInstaller>());
    }
    EXPECT_EQ(bare.Registrations().at(0).context, "");

    // The position counts the ordinary registrations made earlier. IClock is at index 0 and IStore
    // at index 1, so a position of 1 puts Pump between them.
    const auto openGenerics = scene.Container().OpenGenerics();
    ASSERT_EQ(openGenerics.size(), 1U);
    EXPECT_EQ(openGenerics[0].shortName, "Pump");
    EXPECT_EQ(openGenerics[0].fullName, "quendle::tests::container::origins::Pump");
    EXPECT_EQ(openGenerics[0].position, 1U) << "bound after the clock, before the store";
    EXPECT_EQ(openGenerics[0].installer, NameOf<PumpInstaller>());
    EXPECT_EQ(openGenerics[0].context, "scene");
    // Nothing binds Pump<int> itself: it is made from the open generic, with the scene's IClock
    // passed to its constructor.
    EXPECT_NE(scene.Container().Resolve<Pump<int>>()->clock, nullptr);
}

TEST(RegistrationOriginTest, InstallingAContextMakesTheRegistrationsOfBothAndRunsNothing) {
    // The counters are shared because the installer is handed over to the scene, while the test
    // goes on reading them.
    const auto installed = std::make_shared<int>(0);
    const auto made = std::make_shared<int>(0);
    struct IgnitionInstaller final : IInstaller {
        IgnitionInstaller(std::shared_ptr<int> installed, std::shared_ptr<int> made)
            : installed(std::move(installed)), made(std::move(made)) {}
        void InstallBindings(DiContainer& container) override {
            ++*installed;
            // Bound under two contracts: IInitializable lets the context find and initialize it,
            // and its own class lets the test resolve it. As a single, both lead to the same
            // object.
            container.Bind<Ignition>()
                .As<IInitializable>()
                .AsSelf()
                .FromMethod([made = made] {
                    // Counts objects made, not bindings, so the test can tell installing apart
                    // from running.
                    ++*made;
                    return std::make_shared<Ignition>();
                })
                .AsSingle();
        }
        std::shared_ptr<int> installed;
        std::shared_ptr<int> made;
    };
    ProjectContext project;
    project.AddInstaller(std::make_unique<InnermostInstaller>());
    SceneContext scene(project);
    scene.AddInstaller(std::make_unique<OuterInstaller>());
    scene.AddInstaller(std::make_unique<IgnitionInstaller>(installed, made));

    scene.Install();
    // The second call must change nothing; without that guard the installer would run twice and
    // every count below would be too high.
    scene.Install();
    EXPECT_FALSE(project.HasRun());
    EXPECT_FALSE(scene.HasRun());
    EXPECT_EQ(*installed, 1);
    EXPECT_EQ(*made, 0);
    EXPECT_EQ(project.Container().Registrations().size(), 1U);
    // Six from OuterInstaller with its nested installers, plus Ignition, make 7.
    EXPECT_EQ(scene.Container().Registrations().size(), 7U);
    // Installing closes a context to further installers. The project refuses them too, because
    // installing the scene installed it as well.
    EXPECT_THROW(scene.AddInstaller(std::make_unique<InnermostInstaller>()), ContainerException);
    EXPECT_THROW(project.AddInstaller(std::make_unique<InnermostInstaller>()), ContainerException);

    // Running it later only initializes.
    scene.Run();
    EXPECT_EQ(*installed, 1);
    EXPECT_EQ(scene.Container().Registrations().size(), 7U);
    EXPECT_EQ(*made, 1);
    // One object was made and initialized once; resolving it returns that same object rather than
    // a new one with a count of 0.
    EXPECT_EQ(scene.Container().Resolve<Ignition>()->initialized, 1);
}

TEST(RegistrationTableTest, ListsEveryContainerInInstallOrderWithTheOpenGenericsInPlace) {
    ProjectContext project;
    project.AddInstaller(std::make_unique<InnermostInstaller>());
    // Bound before the installers run, so this direct row comes ahead of InnermostInstaller's in
    // the expected table.
    project.Container().Bind<IStore>().To<Store>().AsSingle();
    SceneContext scene(project);
    scene.AddInstaller(std::make_unique<PumpInstaller>());
    scene.AddInstaller(std::make_unique<InnerInstaller>());
    // A conditional binding made by a method: the table adds the classes it is meant for to the
    // contract, and marks the lifetime with "(method)". The row names INamed as the
    // implementation, not the class Named that the lambda creates.
    scene.Container()
        .Bind<INamed>()
        .FromMethod([] { return std::make_shared<Named>("x"); })
        .AsTransient()
        .WhenInjectedInto<Service, Store>();
    scene.Install();

    RegistrationTable table;
    table.Add(project.Container());
    table.Add(scene.Container());
    DiContainer bare;
    bare.BindFactory<IClock, Clock>();
    table.Add(bare);

    // Rows follow the order in which containers were added and, within each, the order of binding.
    // A missing installer is shown as "(direct)" and a missing context as "-". InnermostInstaller
    // appears under both contexts, as each container has its own registration of Part<4>.
    EXPECT_THAT(
        table.Rows(),
        testing::ElementsAre(
            Row{"project", "(direct)", "single", "Store", "IStore"},
            Row{"project", "InnermostInstaller", "instance", "Part<4>", "Part<4>"},
            Row{"scene", "(direct)", "transient (method)", "INamed", "INamed for Service, Store"},
            Row{"scene", "PumpInstaller", "single", "Clock", "IClock"},
            Row{"scene", "PumpInstaller", "open generic", "Pump<...>", "Pump<...>"},
            Row{"scene", "PumpInstaller", "single", "Store", "IStore"},
            Row{"scene", "InnerInstaller", "transient", "Part<2>", "Part<2>"},
            Row{"scene", "InnermostInstaller", "instance", "Part<4>", "Part<4>"},
            Row{"scene", "InnerInstaller", "single", "Part<3>", "Part<3>"},
            Row{"-", "(direct)", "instance", "ContainerFactory<IClock, Clock>",
                "IFactory<IClock>"}));
}

TEST(RegistrationTableTest, AnOpenGenericBoundLastOrFirstKeepsItsPlace) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas that compose the containers
        // capture nothing.
        void (*compose)(DiContainer&);
        std::vector<std::string> implementations;
    };
    // These are the edges of merging open generics into the list: no ordinary registration at all,
    // a place before the first and a place after the last. Code that emitted an open generic only
    // when reaching the registration behind it would drop it in "alone" and "last".
    const std::vector<Case> cases = {
        {"alone", [](DiContainer& c) { c.BindOpenGeneric<Pump>(); }, {"Pump<...>"}},
        {"first",
         [](DiContainer& c) {
             c.BindOpenGeneric<Pump>();
             c.Bind<IClock>().To<Clock>().AsSingle();
         },
         {"Pump<...>", "Clock"}},
        {"last",
         [](DiContainer& c) {
             c.Bind<IClock>().To<Clock>().AsSingle();
             c.BindOpenGeneric<Pump>();
         },
         {"Clock", "Pump<...>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiContainer container;
        c.compose(container);
        RegistrationTable table;
        table.Add(container);
        std::vector<std::string> implementations;
        for (const Row& row : table.Rows()) {
            implementations.push_back(row.implementation);
        }
        EXPECT_EQ(implementations, c.implementations);
    }
}

TEST(RegistrationTableTest, AnOverlongNameLosesItsDeepestTemplateArgumentsFirst) {
    using Long =
        Group<Group<AVeryLongNamedWidgetForTheTable, AnotherVeryLongNamedWidgetForIt>, Part<1>>;
    using Fitting = Group<AVeryLongNamedWidgetForTheTable, AnotherVeryLongNamedWidgetForIt>;
    // Guards the premise of the test: if the names change so that neither or both exceed 80
    // characters, it stops here instead of checking something else.
    ASSERT_GT(TypeKey::Of<Long>().ShortName().size(), 80U);
    ASSERT_LE(TypeKey::Of<Fitting>().ShortName().size(), 80U);
    DiContainer container;
    container.Bind<Long>().AsSingle();
    container.Bind<Fitting>().AsSingle();
    RegistrationTable table;
    table.Add(container);

    ASSERT_EQ(table.Rows().size(), 2U);
    // Shortening starts at the deepest level. The arguments of the inner Group and of Part become
    // "...", which leaves 28 characters, so the outer argument list can stay. The name of 71
    // characters below is kept whole.
    EXPECT_EQ(table.Rows()[0].implementation, "Group<Group<...>, Part<...>>");
    EXPECT_EQ(table.Rows()[1].implementation, TypeKey::Of<Fitting>().ShortName());
}

TEST(RegistrationTableTest, WritesAHeaderAndAlignedColumnsWithNothingTrailing) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.Install<OuterInstaller>();
    RegistrationTable table;
    table.Add(container);
    std::ostringstream out;
    table.Write(out);

    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    // One line per row plus the header: the direct clock and six registrations from OuterInstaller
    // give 7 rows and 8 lines.
    ASSERT_EQ(lines.size(), table.Rows().size() + 1);
    const std::string& header = lines[0];
    // MatchesRegex must match the entire string, so a space after "contracts" would fail here.
    EXPECT_THAT(header,
                testing::MatchesRegex("context +installer +lifetime +implementation +contracts"));
    // The header defines where each column starts, and every cell below is checked against these
    // offsets.
    const std::vector<std::size_t> starts = {0, header.find("installer"), header.find("lifetime"),
                                             header.find("implementation"),
                                             header.find("contracts")};
    for (std::size_t i = 0; i < table.Rows().size(); ++i) {
        const Row& row = table.Rows()[i];
        const std::string& line = lines[i + 1];
        SCOPED_TRACE(line);
        const std::vector<std::string> cells = {row.context, row.installer, row.lifetime,
                                                row.implementation, row.contracts};
        for (std::size_t column = 0; column < cells.size(); ++column) {
            // A result of 0 means that the cell's text begins exactly at its column's offset.
            EXPECT_EQ(line.compare(starts[column], cells[column].size(), cells[column]), 0);
        }
        // The last column is not padded: a line ends with the final character of its contracts,
        // however long those of other rows are.
        EXPECT_EQ(line.size(), starts.back() + row.contracts.size());
    }
}

}  // namespace
