/*
 * Checks which constructors the container can fill on its own and what it passes for each
 * parameter, partly at compile time and partly by running a DiContainer. The types in the first
 * half are only shapes to be wired: the static_asserts pin what InjectArity answers for some of
 * them, and the tests resolve others and compare the objects they received. Where a test uses two
 * containers, the parent is declared first, so it outlives the child built on it. Registrations
 * come before the Resolve that needs them, and two tests add one between requests to show how the
 * answer changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "engine/container/ConstructorInjection.h"
#include "engine/container/ContainerException.h"
#include "engine/container/DiContainer.h"

namespace quendle::tests::container {

// Shapes of constructors the rule accepts or refuses.
struct NoDependencies {};
// Offers two constructors so that the choice between them can be observed: the default one would
// leave both pointers null, while the wider one fills them.
struct WithDefaultAndWider {
    WithDefaultAndWider() = default;
    WithDefaultAndWider(std::shared_ptr<IClock> clock, std::shared_ptr<IStore> store)
        : clock(std::move(clock)), store(std::move(store)) {}
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IStore> store;
};
struct AllKinds {
    // Takes a pointer to const by reference, a vector gathering the registrations of a contract, a
    // factory and the container itself. Only the container's address is kept, so the object must
    // not use it after the container is gone.
    AllKinds(const std::shared_ptr<const IClock>& clock, std::vector<std::shared_ptr<INamed>> named,
             std::shared_ptr<engine::container::IFactory<Store>> factory,
             engine::container::DiContainer& container)
        : clock(clock),
          named(std::move(named)),
          factory(std::move(factory)),
          container(&container) {}
    std::shared_ptr<const IClock> clock;
    std::vector<std::shared_ptr<INamed>> named;
    std::shared_ptr<engine::container::IFactory<Store>> factory;
    engine::container::DiContainer* container;
};
// Making one would first require another, so the request could never end. InjectArity refuses the
// type instead of counting one parameter.
struct NeedsItself {
    explicit NeedsItself(std::shared_ptr<NeedsItself>) {}
};
struct TakesAValue {
    explicit TakesAValue(int) {}
};
struct Abstract {
    virtual ~Abstract() = default;
    virtual void Run() = 0;
};

// A state factory in miniature: builds registered classes by type from its container.
class Builder {
public:
    // The address kept here decides where Make looks: in the container that was injected, at the
    // time of the call, whichever container handed out the Builder.
    explicit Builder(engine::container::DiContainer& container) : _container(&container) {}
    template <typename T>
    std::shared_ptr<T> Make() {
        return _container->Resolve<T>();
    }

private:
    engine::container::DiContainer* _container;
};

// A template registered once for all its arguments.
class IMachineFactory {
public:
    virtual ~IMachineFactory() = default;
};
class MachineFactory : public IMachineFactory {};

// No member depends on TTrigger. It only makes each instantiation a separate type, which is enough
// for separate registrations and separate consumer names.
template <typename TTrigger>
class Machine {
public:
    Machine(std::shared_ptr<IMachineFactory> factory, std::shared_ptr<INamed> logger)
        : factory(std::move(factory)), logger(std::move(logger)) {}
    std::shared_ptr<IMachineFactory> factory;
    std::shared_ptr<INamed> logger;
};

enum class RootTrigger { Game };
enum class SettingsTrigger { Main };

class UsesRootMachine {
public:
    explicit UsesRootMachine(std::shared_ptr<Machine<RootTrigger>> machine)
        : machine(std::move(machine)) {}
    std::shared_ptr<Machine<RootTrigger>> machine;
};

// Settings meant for one service only.
struct LoginSettings {
    std::string endpoint;
};
class LoginService {
public:
    explicit LoginService(std::shared_ptr<LoginSettings> settings)
        : settings(std::move(settings)) {}
    std::shared_ptr<LoginSettings> settings;
};
// Has the same constructor as LoginService, so only the class being built can explain a different
// outcome.
class OtherService {
public:
    explicit OtherService(std::shared_ptr<LoginSettings> settings)
        : settings(std::move(settings)) {}
    std::shared_ptr<LoginSettings> settings;
};

}  // namespace quendle::tests::container

namespace {

using namespace quendle::tests::container;
using quendle::engine::container::ContainerException;
using quendle::engine::container::DiContainer;
using quendle::engine::container::InjectContext;
using quendle::engine::container::detail::InjectArity;
using quendle::engine::container::detail::kNotInjectable;

// The answer is the number of parameters the container itself has to supply. Being a compile-time
// check, a change in the rule stops the build before any test runs.
static_assert(InjectArity<NoDependencies>() == 0);
static_assert(InjectArity<WithDefaultAndWider>() == 2, "the widest constructor is used");
static_assert(InjectArity<AllKinds>() == 4);
static_assert(InjectArity<Service>() == 3);
static_assert(InjectArity<NeedsItself>() == kNotInjectable);
static_assert(InjectArity<TakesAValue>() == kNotInjectable);
// The int is taken off the front as a factory argument, which leaves 0 for the container. Without
// it, as in the assertion above, the same constructor is not injectable.
static_assert(InjectArity<TakesAValue, int>() == 0, "factory arguments come first");
// An abstract class has an implicit default constructor but cannot be instantiated, so the answer
// must not be 0.
static_assert(InjectArity<Abstract>() == kNotInjectable);

// Gives each consumer a Named carrying that consumer's short class name. The transient lifetime
// matters: a single object would carry the first consumer's name to all later ones.
void BindNamedAfterConsumer(DiContainer& container) {
    container.Bind<INamed>()
        .FromMethod([](const InjectContext& request) {
            return std::make_shared<Named>(std::string(request.ConsumerShortName()));
        })
        .AsTransient();
}

TEST(ContainerInjectionTest, EveryKindOfParameterIsFilled) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.Bind<Named>().As<INamed>().FromInstance(std::make_shared<Named>("one"));
    container.Bind<IStore>().To<Store>().AsSingle();
    // Supplies the IFactory<Store> parameter of AllKinds. With no second type given, the class
    // created is Store itself.
    container.BindFactory<Store>();
    container.Bind<AllKinds>().AsTransient();
    container.Bind<WithDefaultAndWider>().AsTransient();

    const auto all = container.Resolve<AllKinds>();
    EXPECT_EQ(all->clock, container.Resolve<IClock>());
    // Stops the test on a wrong size, because the next line indexes the vector.
    ASSERT_EQ(all->named.size(), 1u);
    EXPECT_EQ(all->named[0]->Name(), "one");
    // The factory makes a new Store, yet its clock is the shared one, since IClock is registered
    // as a single.
    EXPECT_EQ(all->factory->Create()->ClockUsed(), container.Resolve<IClock>());
    EXPECT_EQ(all->container, &container);
    // A non-null store proves that the two-parameter constructor ran.
    EXPECT_NE(container.Resolve<WithDefaultAndWider>()->store, nullptr);
}

TEST(ContainerInjectionTest, AContainerParameterBuildsFromTheContainerHoldingTheRegistration) {
    DiContainer project;
    project.Bind<Builder>().AsSingle();
    DiContainer scene(project);
    scene.Bind<IClock>().To<Clock>().AsSingle();

    // The scene finds Builder in its parent, and that Builder was given the project container.
    // IClock is bound only in the scene, so Make cannot see it and throws.
    EXPECT_THROW(scene.Resolve<Builder>()->Make<IClock>(), ContainerException);
    // The scene's own registration now takes precedence over the parent's, without counting as a
    // duplicate. The new Builder holds the scene and so reaches its Clock.
    scene.Bind<Builder>().AsSingle();
    EXPECT_EQ(scene.Resolve<Builder>()->Make<IClock>(), scene.Resolve<IClock>());
}

TEST(ContainerInjectionTest, AnOpenGenericBuildsANewMachineForAnyTriggerWithSharedAndOwnParts) {
    DiContainer project;
    project.Bind<IMachineFactory>().To<MachineFactory>().AsSingle();
    BindNamedAfterConsumer(project);
    // Registered in the parent but requested through the scene, with trigger types that are not
    // named here.
    project.BindOpenGeneric<Machine>();
    DiContainer scene(project);
    scene.Bind<UsesRootMachine>().AsTransient();

    const auto root = scene.Resolve<Machine<RootTrigger>>();
    const auto again = scene.Resolve<Machine<RootTrigger>>();
    const auto settings = scene.Resolve<Machine<SettingsTrigger>>();
    const auto user = scene.Resolve<UsesRootMachine>();

    EXPECT_NE(root, again);
    EXPECT_NE(user->machine, root);
    EXPECT_EQ(root->factory, project.Resolve<IMachineFactory>());
    EXPECT_EQ(settings->factory, root->factory);
    // The short name drops namespaces inside the template argument too; the full form appears in
    // the error text of the next test.
    EXPECT_EQ(root->logger->Name(), "Machine<RootTrigger>");
    EXPECT_EQ(settings->logger->Name(), "Machine<SettingsTrigger>");
    EXPECT_NE(root->logger, again->logger);
}

TEST(ContainerInjectionTest, AnOpenGenericNeedsItsRegistrationAndYieldsToAClosedOne) {
    DiContainer container;
    container.Bind<IMachineFactory>().To<MachineFactory>().AsSingle();
    BindNamedAfterConsumer(container);

    try {
        container.Resolve<Machine<RootTrigger>>();
        // FAIL records the failure and returns from the test, so it is not mistaken for the
        // expected exception.
        FAIL() << "an unregistered template was built";
    } catch (const ContainerException& error) {
        EXPECT_NE(
            std::string(error.what())
                .find("Machine<quendle::tests::container::RootTrigger>': it is not registered"),
            std::string::npos)
            << error.what();
    }

    container.BindOpenGeneric<Machine>();
    // The closed registration wins for RootTrigger, giving one shared object, while
    // SettingsTrigger still goes through the template and gets a new machine each time.
    container.Bind<Machine<RootTrigger>>().AsSingle();
    EXPECT_EQ(container.Resolve<Machine<RootTrigger>>(), container.Resolve<Machine<RootTrigger>>());
    EXPECT_NE(container.Resolve<Machine<SettingsTrigger>>(),
              container.Resolve<Machine<SettingsTrigger>>());
}

TEST(ContainerInjectionTest, ARegistrationForOneConsumerIsInvisibleToOthers) {
    DiContainer container;
    container.Bind<LoginSettings>()
        .FromInstance(std::make_shared<LoginSettings>(LoginSettings{"login"}))
        .WhenInjectedInto<LoginService>();
    container.Bind<LoginService>().AsTransient();
    container.Bind<OtherService>().AsTransient();

    EXPECT_EQ(container.Resolve<LoginService>()->settings->endpoint, "login");
    EXPECT_THROW(container.Resolve<OtherService>(), ContainerException);
    // A direct request has no consumer, so it cannot match a registration restricted to
    // LoginService.
    EXPECT_THROW(container.Resolve<LoginSettings>(), ContainerException);

    // Others fall back to a registration meant for everyone.
    container.Bind<LoginSettings>().FromInstance(
        std::make_shared<LoginSettings>(LoginSettings{"general"}));
    EXPECT_EQ(container.Resolve<OtherService>()->settings->endpoint, "general");
    // Two registrations now fit LoginService, but this is not an ambiguity: the one aimed at the
    // consumer is preferred over the general one.
    EXPECT_EQ(container.Resolve<LoginService>()->settings->endpoint, "login");
}

}  // namespace
