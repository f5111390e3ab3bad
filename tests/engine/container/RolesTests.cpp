/*
 * Checks collections of registrations and the two roles the container drives itself,
 * initialization and disposal. Journaled objects write each event into a shared Journal, and the
 * tests compare the whole list, so a missing, repeated or misplaced event fails. The journal is
 * bound as a given instance and the test keeps its own pointer to it, so it stays readable after
 * the container is gone. Creation order follows dependencies, initialization follows registration,
 * and disposal runs creation order backwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "engine/container/ContainerException.h"
#include "engine/container/DiContainer.h"

namespace quendle::tests::container {

class IStep {
public:
    virtual ~IStep() = default;
    virtual std::string Id() const = 0;
};

// Each N yields a distinct class, so several steps can be registered under IStep and told apart by
// Id.
template <int N>
class Step : public IStep {
public:
    std::string Id() const override { return std::string("step") + std::to_string(N); }
};

class Pipeline {
public:
    explicit Pipeline(std::vector<std::shared_ptr<IStep>> steps) : steps(std::move(steps)) {}
    std::vector<std::shared_ptr<IStep>> steps;
};

// Writes its construction, initialization and disposal into the journal.
template <char Name>
class Journaled : public IInitializable, public IDisposable {
public:
    explicit Journaled(std::shared_ptr<Journal> journal) : _journal(std::move(journal)) {
        _journal->Write(std::string("create ") + Name);
    }
    void Initialize() override { _journal->Write(std::string("initialize ") + Name); }
    void Dispose() override { _journal->Write(std::string("dispose ") + Name); }

protected:
    std::shared_ptr<Journal> _journal;
};

// C depends on B, so B is created first although registered later.
class NeedsB : public Journaled<'C'> {
public:
    // The argument b exists before this constructor starts, and the base constructor writes
    // "create C", so "create B" always precedes it. Holding b also keeps B alive as long as C.
    NeedsB(std::shared_ptr<Journal> journal, std::shared_ptr<Journaled<'B'>> b)
        : Journaled<'C'>(std::move(journal)), b(std::move(b)) {}
    std::shared_ptr<Journaled<'B'>> b;
};

class FailingDispose : public IDisposable {
public:
    void Dispose() override { throw std::runtime_error("socket already closed"); }
};

}  // namespace quendle::tests::container

namespace {

using namespace quendle::tests::container;
using quendle::engine::container::ContainerException;
using quendle::engine::container::DiContainer;
using testing::ElementsAre;

std::vector<std::string> Ids(const std::vector<std::shared_ptr<IStep>>& steps) {
    std::vector<std::string> ids;
    for (const auto& step : steps) {
        ids.push_back(step->Id());
    }
    return ids;
}

TEST(ContainerResolveAllTest, EveryRegistrationComesInRegistrationOrderParentFirst) {
    DiContainer project;
    project.Bind<Step<1>>().As<IStep>().AsSingle();
    DiContainer scene(project);
    // Step 3 is registered before step 2 on purpose: a result sorted by number would differ from
    // one in registration order.
    scene.Bind<Step<3>>().As<IStep>().AsSingle();
    scene.Bind<Step<2>>().As<IStep>().AsTransient();
    scene.Bind<Pipeline>().AsTransient();

    EXPECT_THAT(Ids(scene.ResolveAll<IStep>()), ElementsAre("step1", "step3", "step2"));
    EXPECT_THAT(Ids(scene.Resolve<Pipeline>()->steps), ElementsAre("step1", "step3", "step2"));
    // A parent does not see what its child registers.
    EXPECT_THAT(Ids(project.ResolveAll<IStep>()), ElementsAre("step1"));

    DiContainer empty;
    empty.Bind<Pipeline>().AsTransient();
    // A vector parameter with no registrations is filled with an empty vector, whereas a missing
    // single dependency is an error.
    EXPECT_TRUE(empty.Resolve<Pipeline>()->steps.empty());
}

TEST(ContainerRolesTest, InitializablesAreAllCreatedThenInitializedInRegistrationOrder) {
    DiContainer container;
    const auto journal = std::make_shared<Journal>();
    container.Bind<Journal>().FromInstance(journal);
    container.Bind<Journaled<'A'>>().As<IInitializable>().AsSingle();
    container.Bind<NeedsB>().As<IInitializable>().AsSingle();
    container.Bind<Journaled<'B'>>().As<IInitializable>().AsSelf().AsSingle();
    // Not in the role: made only when asked for.
    container.Bind<Journaled<'D'>>().AsSingle();

    container.Initialize();
    // The second call must add nothing; the journal below holds each event once.
    container.Initialize();

    // A is made first. C comes next but needs B, so B is made before it, and B's own turn creates
    // nothing new. Only then does initialization start, in the registration order A, C, B. D is
    // absent because nobody asked for it.
    EXPECT_THAT(journal->Entries(), ElementsAre("create A", "create B", "create C", "initialize A",
                                                "initialize C", "initialize B"));
}

TEST(ContainerRolesTest, DisposablesAreDisposedLastCreatedFirstAndOnlyIfCreated) {
    const auto journal = std::make_shared<Journal>();
    {
        // Lives in an inner scope, so the journal is compared after the container's destructor has
        // run as well.
        DiContainer container;
        container.Bind<Journal>().FromInstance(journal);
        container.Bind<Journaled<'A'>>().As<IDisposable>().AsSingle();
        container.Bind<NeedsB>().As<IDisposable>().AsSelf().AsSingle();
        container.Bind<Journaled<'B'>>().As<IDisposable>().AsSelf().AsSingle();
        container.Bind<Journaled<'D'>>().As<IDisposable>().AsSingle();
        // Transients belong to whoever asked for them.
        container.Bind<Journaled<'T'>>().As<IDisposable>().AsSelf().AsTransient();

        // Creates B and then C, although C is the one requested.
        container.Resolve<NeedsB>();
        container.Resolve<Journaled<'T'>>();
        // Goes through the role in registration order: C and B already exist, so A, D and a second
        // T are created.
        container.ResolveAll<IDisposable>();
        container.Dispose();
        container.Dispose();
        EXPECT_THROW(container.Resolve<NeedsB>(), ContainerException);
    }
    // The singles were created as B, C, A, D and are disposed as D, A, C, B. Neither T is
    // disposed, and the second Dispose and the destructor add no entries.
    EXPECT_THAT(journal->Entries(),
                ElementsAre("create B", "create C", "create T", "create A", "create D", "create T",
                            "dispose D", "dispose A", "dispose C", "dispose B"));
}

TEST(ContainerRolesTest, AFailingDisposeDoesNotStopTheOthersAndIsReported) {
    DiContainer container;
    const auto journal = std::make_shared<Journal>();
    container.Bind<Journal>().FromInstance(journal);
    container.Bind<Journaled<'A'>>().As<IDisposable>().AsSingle();
    // Created after A and therefore disposed before it, so "dispose A" in the journal proves that
    // disposal went on after the exception.
    container.Bind<FailingDispose>().As<IDisposable>().AsSingle();
    container.ResolveAll<IDisposable>();

    try {
        container.Dispose();
        FAIL() << "Dispose did not report the failure";
    } catch (const ContainerException& error) {
        // The report carries both the failing class and the text of the exception it threw.
        EXPECT_NE(std::string(error.what()).find("FailingDispose': socket already closed"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_THAT(journal->Entries(), ElementsAre("create A", "dispose A"));
}

}  // namespace
