#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/container/DiContainer.h"

namespace quendle::bench::container {

class IClock {
public:
    virtual ~IClock() = default;
};
class Clock : public IClock {};
class IStore {
public:
    virtual ~IStore() = default;
};
class Store : public IStore {};
class INamed {
public:
    virtual ~INamed() = default;
};
class Named : public INamed {
public:
    explicit Named(std::string name) : name(std::move(name)) {}
    std::string name;
};

class Service {
public:
    Service(std::shared_ptr<IClock> clock, std::shared_ptr<IStore> store,
            std::shared_ptr<INamed> named)
        : clock(std::move(clock)), store(std::move(store)), named(std::move(named)) {}
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IStore> store;
    std::shared_ptr<INamed> named;
};

}  // namespace quendle::bench::container

namespace {

using namespace quendle::bench::container;
using quendle::engine::container::DiContainer;
using quendle::engine::container::InjectContext;

// A transient whose three dependencies are singles already made: the cost of one request.
void BM_ResolveTransientWithThreeSingles(benchmark::State& state) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsSingle();
    container.Bind<IStore>().To<Store>().AsSingle();
    container.Bind<INamed>().FromInstance(std::make_shared<Named>("named"));
    container.Bind<Service>().AsTransient();
    for (auto _ : state) {
        benchmark::DoNotOptimize(container.Resolve<Service>());
    }
}
BENCHMARK(BM_ResolveTransientWithThreeSingles);

// The same, with each dependency a new transient (four objects built per request), the third
// made by a contextual method as a logger is.
void BM_ResolveTransientWithThreeTransients(benchmark::State& state) {
    DiContainer container;
    container.Bind<IClock>().To<Clock>().AsTransient();
    container.Bind<IStore>().To<Store>().AsTransient();
    container.Bind<INamed>()
        .FromMethod([](const InjectContext& request) {
            return std::make_shared<Named>(std::string(request.ConsumerShortName()));
        })
        .AsTransient();
    container.Bind<Service>().AsTransient();
    for (auto _ : state) {
        benchmark::DoNotOptimize(container.Resolve<Service>());
    }
}
BENCHMARK(BM_ResolveTransientWithThreeTransients);

// The same request from a scene container whose registrations all live in the project.
void BM_ResolveTransientFromChildContainer(benchmark::State& state) {
    DiContainer project;
    project.Bind<IClock>().To<Clock>().AsSingle();
    project.Bind<IStore>().To<Store>().AsSingle();
    project.Bind<INamed>().FromInstance(std::make_shared<Named>("named"));
    project.Bind<Service>().AsTransient();
    DiContainer scene(project);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.Resolve<Service>());
    }
}
BENCHMARK(BM_ResolveTransientFromChildContainer);

}  // namespace

BENCHMARK_MAIN();
