/*
 * Checks how long registered objects live and who shares them: singles, transients, given
 * instances, factories and methods. Most tests request the same contract twice and compare
 * pointers, so equal pointers mean a shared object and different ones a new object. Run counters
 * and the names of consumers cover what pointers alone cannot show. Each test fills its own
 * container before the first Resolve, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Fixtures.h"
#include "engine/container/DiContainer.h"

namespace quendle::tests::container {

// The virtual destructor is required, because the factory hands out a unique_ptr<Product> that
// really owns a Widget and deletes it through this base.
class Product {
public:
    virtual ~Product() = default;
};

class Widget : public Product {
public:
    explicit Widget(std::shared_ptr<IClock> clock) : clock(std::move(clock)) {}
    std::shared_ptr<IClock> clock;
};

class Labelled {
public:
    // The caller's values come first, in the order of the factory's type arguments, and the
    // parameter filled by the container comes last.
    Labelled(std::string label, int number, std::shared_ptr<IClock> clock)
        : label(std::move(label)), number(number), clock(std::move(clock)) {}
    std::string label;
    int number;
    std::shared_ptr<IClock> clock;
};

// Two polymorphic bases in one object give two different base addresses, so handing out the wrong
// one would show in the comparisons. Its Now gives 7, which cannot be confused with the 42 of
// Clock.
class ClockAndStore : public IClock, public IStore {
public:
    int Now() const override { return 7; }
    std::shared_ptr<IClock> ClockUsed() const override { return nullptr; }
};

}  // namespace quendle::tests::container

namespace {

using namespace quendle::tests::container;
using quendle::engine::container::DiContainer;
using quendle::engine::container::IFactory;
using quendle::engine::container::InjectContext;

TEST(ContainerLifetimeTest, ASingleIsOneObjectSharedByAllItsContracts) {
    DiContainer container;
    // As lists the interfaces, and AsSelf adds the class itself so that it can be requested too.
    container.Bind<ClockAndStore>().As<IClock, IStore>().AsSelf().AsSingle();

    const auto clock = container.Resolve<IClock>();
    const auto store = container.Resolve<IStore>();
    const auto self = container.Resolve<ClockAndStore>();

    EXPECT_EQ(clock, container.Resolve<IClock>());
    // The same object seen through each base (the IStore base sits at an offset).
    EXPECT_EQ(static_cast<IClock*>(self.get()), clock.get());
    EXPECT_EQ(static_cast<IStore*>(self.get()), store.get());
    EXPECT_EQ(clock->Now(), 7);
}

TEST(ContainerLifetimeTest, ATransientIsANewObjectOnEveryRequestWithItsDependenciesInjected) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.Bind<IStore>().To<Store>().AsTransient();

    const auto first = container.Resolve<IStore>();
    const auto second = container.Resolve<IStore>();

    EXPECT_NE(first, second);
    EXPECT_EQ(first->ClockUsed(), container.Resolve<IClock>());
    // The two stores are separate objects, but both were given the single Clock.
    EXPECT_EQ(second->ClockUsed(), first->ClockUsed());
}

TEST(ContainerLifetimeTest, AGivenInstanceIsHandedOutAsIs) {
    DiContainer container;
    const auto clock = std::make_shared<Clock>();
    // No lifetime is chosen here: the object already exists and is the one handed out.
    container.Bind<IClock>().FromInstance(clock);
    container.Bind<IStore>().To<Store>().AsSingle();

    EXPECT_EQ(container.Resolve<IClock>(), clock);
    EXPECT_EQ(container.Resolve<IStore>()->ClockUsed(), clock);
}

TEST(ContainerLifetimeTest, AFactoryCreatesANewObjectWithItsDependenciesOnEveryCreate) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.BindFactory<Product, Widget>();
    // When Create takes arguments, the whole factory interface is named, so that the string and
    // the int become part of the contract.
    container.BindFactory<IFactory<Labelled, std::string, int>>();

    const auto factory = container.Resolve<IFactory<Product>>();
    const std::unique_ptr<Product> first = factory->Create();
    const std::unique_ptr<Product> second = factory->Create();
    const auto labelled =
        container.Resolve<IFactory<Labelled, std::string, int>>()->Create("hook", 3);

    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    // The cast to a reference throws if the product is not a Widget, so a wrong class fails the
    // test instead of being read through a null pointer.
    EXPECT_EQ(dynamic_cast<Widget&>(*first).clock, container.Resolve<IClock>());
    EXPECT_EQ(labelled->label, "hook");
    EXPECT_EQ(labelled->number, 3);
    EXPECT_EQ(labelled->clock, container.Resolve<IClock>());
}

TEST(ContainerLifetimeTest, AMethodRegistrationRunsOnceAsSingleAndOnEveryRequestAsTransient) {
    DiContainer container;
    int singleRuns = 0;
    int transientRuns = 0;
    container.Bind<IClock>()
        .FromMethod([&singleRuns] {
            ++singleRuns;
            return std::make_shared<Clock>();
        })
        .AsSingle();
    container.Bind<INamed>()
        .FromMethod([&transientRuns](const InjectContext&) {
            ++transientRuns;
            return std::make_shared<Named>("made");
        })
        .AsTransient();

    // This line and the next each make two requests, which is where the expected counts of 1 and 2
    // come from.
    EXPECT_EQ(container.Resolve<IClock>(), container.Resolve<IClock>());
    EXPECT_NE(container.Resolve<INamed>(), container.Resolve<INamed>());
    EXPECT_EQ(singleRuns, 1);
    EXPECT_EQ(transientRuns, 2);
}

TEST(ContainerLifetimeTest, AContextualMethodSeesTheClassItIsInjectedInto) {
    DiContainer container;
    container.Bind<INamed>()
        .FromMethod([](const InjectContext& request) {
            // The consumer name is empty when INamed is resolved directly, and "direct" makes that
            // case visible in the result.
            return std::make_shared<Named>(request.ConsumerShortName().empty()
                                               ? std::string("direct")
                                               : std::string(request.ConsumerShortName()));
        })
        .AsTransient();
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.Bind<IStore>().To<Store>().AsSingle();
    container.Bind<Service>().AsTransient();

    EXPECT_EQ(container.Resolve<Service>()->named->Name(), "Service");
    EXPECT_EQ(container.Resolve<INamed>()->Name(), "direct");
}

}  // namespace
