/*
 * Checks the messages of faulty registrations: missing contracts, ambiguous ones, cycles and
 * methods that return nothing. FailureOf turns a ContainerException into its text, and the tests
 * compare either the whole message or a telling part of it, so the wording is part of what is
 * fixed here. The last tests cover ResolveEveryRegistration, which brings such faults to light
 * without a request for the faulty class, and the descriptions returned by Registrations. The
 * classes at the top exist to be wired wrongly or inspected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "engine/container/ContainerException.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IDisposable.h"

namespace quendle::tests::container {

class IMissing {
public:
    virtual ~IMissing() = default;
};

class NeedsMissing {
public:
    explicit NeedsMissing(std::shared_ptr<IMissing> missing) : missing(std::move(missing)) {}
    std::shared_ptr<IMissing> missing;
};

class Root {
public:
    explicit Root(std::shared_ptr<NeedsMissing> inner) : inner(std::move(inner)) {}
    std::shared_ptr<NeedsMissing> inner;
};

class NeedsClock {
public:
    explicit NeedsClock(std::shared_ptr<IClock> clock) : clock(std::move(clock)) {}
    std::shared_ptr<IClock> clock;
};

// A second implementation of IClock, needed to make a request for a single clock ambiguous.
class OtherClock : public IClock {
public:
    int Now() const override { return 0; }
};

class Closing : public quendle::engine::container::IDisposable {
public:
    void Dispose() override { ++disposed; }
    int disposed = 0;
};

// The forward declaration is enough for CycleA, since a shared_ptr may point to a type that is
// still incomplete.
class CycleB;
class CycleA {
public:
    explicit CycleA(std::shared_ptr<CycleB> b) : b(std::move(b)) {}
    std::shared_ptr<CycleB> b;
};
class CycleB {
public:
    explicit CycleB(std::shared_ptr<CycleA> a) : a(std::move(a)) {}
    std::shared_ptr<CycleA> a;
};
// Stands outside the cycle and leads into it, so the message has to separate the way in from the
// loop itself.
class CycleEntry {
public:
    explicit CycleEntry(std::shared_ptr<CycleA> a) : a(std::move(a)) {}
    std::shared_ptr<CycleA> a;
};

}  // namespace quendle::tests::container

namespace {

using namespace quendle::tests::container;
using quendle::engine::container::ContainerException;
using quendle::engine::container::DiContainer;

// Returns the text of a ContainerException, or "no failure" if nothing was thrown, so a missing
// error shows up as an ordinary text mismatch. Exceptions of other types pass through and fail the
// test.
std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ContainerException& error) {
        return error.what();
    }
    return "no failure";
}

constexpr const char* kNs = "quendle::tests::container::";

// Builds the quoted full name used in messages: Name("Clock") gives
// 'quendle::tests::container::Clock'. Resolution paths and cycle chains are not quoted, so the
// tests build those from kNs directly.
std::string Name(const std::string& shortName) {
    return std::string("'") + kNs + shortName + "'";
}

TEST(ContainerWiringErrorTest, AContractNeverRegisteredNamesItsConsumerAndThePath) {
    DiContainer container;
    container.Bind<Root>().AsSingle();
    container.Bind<NeedsMissing>().AsTransient();

    // Root needs NeedsMissing, which needs IMissing. The path runs from the class requested to the
    // consumer that failed, and the missing contract is named only at the front.
    EXPECT_EQ(FailureOf([&] { container.Resolve<Root>(); }),
              std::string("Cannot resolve ") + Name("IMissing") + " required by " +
                  Name("NeedsMissing") + ": it is not registered (resolution path: " + kNs +
                  "Root -> " + kNs + "NeedsMissing)");
    // Requested directly, the contract has no consumer and no path, so both parts drop out of the
    // message.
    EXPECT_EQ(FailureOf([&] { container.Resolve<IMissing>(); }),
              std::string("Cannot resolve ") + Name("IMissing") + ": it is not registered");
    // The failed single is not left half made: the same failure again.
    EXPECT_NE(FailureOf([&] { container.Resolve<Root>(); }).find("it is not registered"),
              std::string::npos);
}

TEST(ContainerWiringErrorTest, ASingleContractRegisteredTwiceNamesBothClasses) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.Bind<IClock>().To<OtherClock>().AsSingle();
    container.Bind<NeedsClock>().AsTransient();

    // The implementations are listed in registration order, which lets a maintainer find both
    // bindings.
    EXPECT_EQ(FailureOf([&] { container.Resolve<NeedsClock>(); }),
              std::string("Cannot resolve ") + Name("IClock") + " required by " +
                  Name("NeedsClock") +
                  ": a single one is required but it is registered 2 times (as " + Name("Clock") +
                  ", " + Name("OtherClock") + ")");
    // Asking for all of them is fine.
    EXPECT_EQ(container.ResolveAll<IClock>().size(), 2u);
}

TEST(ContainerWiringErrorTest, ADependencyCycleIsReportedWithItsChain) {
    struct Case {
        bool singles;
    };
    // Runs with both lifetimes, because a cycle must be caught whether or not the objects are
    // meant to be kept.
    for (const Case c : {Case{true}, Case{false}}) {
        DiContainer container;
        container.Bind<CycleEntry>().AsTransient();
        if (c.singles) {
            container.Bind<CycleA>().AsSingle();
            container.Bind<CycleB>().AsSingle();
        } else {
            container.Bind<CycleA>().AsTransient();
            container.Bind<CycleB>().AsTransient();
        }

        // The chain starts and ends with the class that repeats, CycleA. CycleEntry is outside the
        // loop and is mentioned only as the place it was reached from.
        EXPECT_EQ(FailureOf([&] { container.Resolve<CycleEntry>(); }),
                  std::string("Dependency cycle: ") + kNs + "CycleA -> " + kNs + "CycleB -> " +
                      kNs + "CycleA (reached from " + kNs + "CycleEntry)")
            << (c.singles ? "singles" : "transients");
        // Starting inside the loop leaves no "reached from" part. Using the same container again
        // also shows that the failed request before left nothing that changes the report.
        EXPECT_EQ(FailureOf([&] { container.Resolve<CycleA>(); }),
                  std::string("Dependency cycle: ") + kNs + "CycleA -> " + kNs + "CycleB -> " +
                      kNs + "CycleA");
    }
}

TEST(ContainerWiringErrorTest, AMethodReturningNothingAndAMissingInstanceAreFaults) {
    DiContainer container;
    // The empty pointer is typed as Clock, so the registration itself is valid and the fault
    // appears only when the method runs.
    container.Bind<IClock>().FromMethod([] { return std::shared_ptr<Clock>(); }).AsTransient();
    container.Bind<NeedsClock>().AsTransient();

    EXPECT_EQ(FailureOf([&] { container.Resolve<NeedsClock>(); }),
              std::string("The method registered for ") + Name("IClock") +
                  " returned no object (required by " + Name("NeedsClock") + ")");
    // This fault is reported while registering; no Resolve is needed to bring it out.
    EXPECT_EQ(FailureOf([&] { container.Bind<IStore>().FromInstance(nullptr); }),
              std::string("FromInstance was given no object for ") + Name("IStore"));
}

}  // namespace

namespace {

TEST(ContainerWiringErrorTest, MakingEveryRegistrationFindsAFaultNoRequestHasReachedYet) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.Bind<NeedsClock>().AsTransient();
    container.Bind<Closing>().AsSingle();
    // With every dependency in place the check passes without an exception, and the second call
    // below must keep the singles already made.
    container.ResolveEveryRegistration();
    auto first = container.Resolve<IClock>();
    container.ResolveEveryRegistration();
    EXPECT_EQ(container.Resolve<IClock>(), first) << "a single is made once";

    // Nothing asks for Root yet; a check of the whole composition still finds its hole.
    container.Bind<Root>().AsSingle();
    container.Bind<NeedsMissing>().AsTransient();
    // Only the part naming contract and consumer is searched for. It reads the same whether the
    // fault is reached through Root or from NeedsMissing directly.
    EXPECT_NE(FailureOf([&] {
                  container.ResolveEveryRegistration();
              }).find(Name("IMissing") + " required by " + Name("NeedsMissing")),
              std::string::npos);

    DiContainer twice;
    twice.Bind<IClock>().To<Clock>().AsSingle();
    twice.Bind<IClock>().To<OtherClock>().AsSingle();
    // Two clocks may coexist, as ResolveAll shows in an earlier test. It is this class, asking for
    // exactly one, that makes them ambiguous.
    twice.Bind<NeedsClock>().AsSingle();
    EXPECT_NE(FailureOf([&] { twice.ResolveEveryRegistration(); }).find("registered 2 times"),
              std::string::npos);
}

TEST(ContainerWiringErrorTest, TheRegistrationsTellTheirContractsLifetimeAndRoles) {
    using quendle::engine::container::IDisposable;
    using quendle::engine::container::TypeKey;
    using Lifetime = quendle::engine::container::detail::Lifetime;
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.Bind<Closing>().As<IDisposable>().AsSelf().AsSingle();
    container.Bind<Closing>().AsTransient();  // disposable, but not listed in the role

    const auto infos = container.Registrations();
    // Stops the test on a wrong count, since the entries are then read by index, in registration
    // order.
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].concrete, TypeKey::Of<Clock>());
    EXPECT_EQ(infos[0].contracts, std::vector<TypeKey>{TypeKey::Of<IClock>()});
    EXPECT_EQ(infos[0].lifetime, Lifetime::Single);
    EXPECT_FALSE(infos[0].concreteIsDisposable);
    // The contracts keep the order of the calls, As before AsSelf. The extra parentheses stop the
    // macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(infos[1].contracts,
              (std::vector<TypeKey>{TypeKey::Of<IDisposable>(), TypeKey::Of<Closing>()}));
    EXPECT_TRUE(infos[1].disposableRole);
    EXPECT_TRUE(infos[1].concreteIsDisposable);
    EXPECT_EQ(infos[2].lifetime, Lifetime::Transient);
    // The role depends on the contracts listed, while concreteIsDisposable depends on the class
    // alone. Comparing the two reveals a disposable class registered without its role, as here.
    EXPECT_FALSE(infos[2].disposableRole);
    EXPECT_TRUE(infos[2].concreteIsDisposable);
    EXPECT_FALSE(infos[2].initializableRole);
}

}  // namespace
