#pragma once

// The service container. Include this header; it brings the binding builders and the
// constructor-injection rule (see ConstructorInjection.h) with it.
//
//   container.Bind<RootGameController>().As<IInitializable, IDisposable>().AsSingle();
//   container.Bind<IStorage>().To<PrefsStorage>().AsSingle();          // contract -> class
//   container.Bind<DefaultRequestBuilder>().As<IRequestBuilder>().AsSelf().AsSingle();
//   container.Bind<IAssetProvider>().To<CatalogAssetProvider>().AsTransient();
//   container.Bind<ConsentSettings>().FromInstance(settings);
//   container.Bind<LoginSettings>().FromInstance(login).WhenInjectedInto<QuendleLoginService>();
//   container.Bind<ILogger>().FromMethod([](const InjectContext& request) {...}).AsTransient();
//   container.BindFactory<ISettingsController, SettingsController>();  //
//   IFactory<ISettingsController> container.BindOpenGeneric<StateMachine>(); // any StateMachine<T>
//
// Registration forms: `Bind<C>()` alone registers C as itself; `.As<I...>()` under the listed
// interfaces (C must derive from each); `.AsSelf()` adds C itself; `Bind<I>().To<C>()` registers
// class C under contract I. Lifetimes: `AsSingle` (one object per registration, made on first
// request, shared by all its contracts), `AsTransient` (a new object per request), `FromInstance`
// (a given object), `BindFactory` (a factory whose `Create` builds a new object), and
// `FromMethod(...)` followed by either lifetime. A registration is made when its lifetime is
// chosen; a builder left without one registers nothing (and does not compile unused).
//
// Resolution: `Resolve<T>` finds T's registrations in this container, or, if it has none visible
// to the consumer, in the parent, and so on; exactly one must be found. `ResolveAll<T>` gives
// every visible registration of T, the parent's first, each container's in registration order.
// A `StateMachine<X>` with no registration of its own is built transiently when the template is
// registered with `BindOpenGeneric`. An object's dependencies come from the container that holds
// its registration.
//
// Roles: `Initialize()` creates every registration of this container listed under
// `IInitializable`, then calls `Initialize` on each in registration order. `Dispose()` (also run
// by the destructor) disposes the single services and given instances listed under
// `IDisposable`, the last created first, then releases every object it holds in the same order.
//
// Origins: every registration records the installer that made it (the innermost one when an
// installer installs others; none for a registration made outside any installer) and the name
// of the context its container belongs to ("project", "scene"; set by the contexts), so a
// composition can be listed with where each object comes from (`Registrations`,
// `OpenGenerics`).
//
// Faults are `ContainerException`s naming the types: a contract not registered ("... required
// by X"), several registrations where one is asked for, a dependency cycle (with the chain).
//
// Not thread-safe: compose and resolve on the main thread. A parent must outlive its children.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/container/BindingConditions.h"
#include "engine/container/ContainerException.h"
#include "engine/container/IInstaller.h"
#include "engine/container/InjectContext.h"
#include "engine/container/InstallerName.h"
#include "engine/container/TypeKey.h"
#include "engine/container/detail/Registration.h"

namespace quendle::engine::container {

class IDisposable;
class IInitializable;
template <typename TConcrete, typename... TContracts>
class BindingBuilder;
template <typename TConcrete, typename... TContracts>
class MethodBindingBuilder;

namespace detail {
template <typename TOwner>
class AnyDependency;
template <template <typename...> class TTemplate>
struct TemplateTag {};
template <typename TContract>
struct FactoryTraits;
template <typename T, typename... TArgs>
std::unique_ptr<T> Construct(const InjectContext& request, TArgs&&... args);
template <typename T, typename... TArgs>
constexpr bool IsInjectable();
}  // namespace detail

class DiContainer {
public:
    /// A root container (the project-wide one).
    DiContainer();
    /// A child container: it sees the parent's registrations, the parent does not see its own.
    explicit DiContainer(DiContainer& parent);
    ~DiContainer();

    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    template <typename T>
    BindingBuilder<T> Bind();

    /// Registers `IFactory<TProduct>` whose `Create()` builds a new TConcrete. Pass an
    /// `IFactory<TProduct, TArgs...>` as the first argument for a factory with runtime arguments.
    template <typename TContract,
              typename TConcrete = typename detail::FactoryTraits<TContract>::Product>
    BindingConditions BindFactory();

    /// Makes every `TTemplate<...>` resolvable without registering each one: each request builds
    /// a new object by constructor injection.
    template <template <typename...> class TTemplate>
    void BindOpenGeneric();

    template <typename T>
    std::shared_ptr<T> Resolve();

    template <typename T>
    std::vector<std::shared_ptr<T>> ResolveAll();

    /// Builds a T that need not be registered, with its dependencies from this container;
    /// `args` go to the constructor ahead of the injected dependencies.
    template <typename T, typename... TArgs>
    std::unique_ptr<T> Instantiate(TArgs&&... args);

    template <typename TInstaller, typename... TArgs>
    void Install(TArgs&&... args) {
        TInstaller installer(std::forward<TArgs>(args)...);
        Install(installer);
    }
    /// Runs the installer's `InstallBindings`; what it registers (and what installers it installs
    /// register themselves) is recorded as made by it.
    void Install(IInstaller& installer);

    void Initialize();
    void Dispose();
    bool IsDisposed() const { return _disposed; }

    /// One registration of this container, as the checks of a composition see it.
    struct RegistrationInfo {
        TypeKey concrete;
        std::vector<TypeKey> contracts;
        detail::Lifetime lifetime = detail::Lifetime::Transient;
        /// Listed under IDisposable: a single or given instance is disposed at teardown.
        bool disposableRole = false;
        /// Listed under IInitializable: created and initialized by `Initialize`.
        bool initializableRole = false;
        /// The class derives from IDisposable, whether or not it is listed in that role.
        bool concreteIsDisposable = false;
        /// Only these consumers see the registration (`WhenInjectedInto`); empty: everyone.
        std::vector<TypeKey> consumers;
        /// Its objects come from a method (`FromMethod`): `concrete` is the bound type.
        bool madeByMethod = false;
        /// The installer running when it was made (the innermost); empty: made directly.
        InstallerName installer;
        /// The name of the context of this container (see `ContextName`).
        std::string context;
    };
    /// This container's registrations (not its parent's), in registration order.
    std::vector<RegistrationInfo> Registrations() const;

    /// One template made resolvable by `BindOpenGeneric`.
    struct OpenGenericInfo {
        /// The template's name without arguments
        /// ("quendle::runtime_state_machine::implementations::StateMachine").
        std::string fullName;
        /// "StateMachine".
        std::string shortName;
        /// How many of `Registrations()` were made before it.
        std::size_t position = 0;
        InstallerName installer;
        std::string context;
    };
    /// This container's open generics, in the order they were bound.
    std::vector<OpenGenericInfo> OpenGenerics() const;

    /// Names the context this container belongs to ("project", "scene"); empty until named.
    void NameContext(std::string name) { _contextName = std::move(name); }
    [[nodiscard]] const std::string& ContextName() const { return _contextName; }
    /// Makes one object of each of this container's registrations, in registration order, as
    /// a first request would (singles are kept; transients are released at once), so that a
    /// dependency missing or registered twice anywhere in the composition fails now rather than
    /// when the service is first used. For checks of a composition; throws ContainerException.
    void ResolveEveryRegistration();

    DiContainer* Parent() const { return _parent; }

private:
    template <typename, typename...>
    friend class BindingBuilder;
    template <typename, typename...>
    friend class MethodBindingBuilder;
    template <typename>
    friend class detail::AnyDependency;

    struct Match {
        detail::Registration* registration = nullptr;
        const detail::ContractEntry* entry = nullptr;
    };
    struct Created {
        detail::Registration* registration;
        IDisposable* disposable;
    };

    template <typename T>
    std::shared_ptr<T> ResolveFor(InjectContext& request);
    template <typename T>
    std::vector<std::shared_ptr<T>> ResolveAllFor(InjectContext& request);
    template <typename T>
    std::unique_ptr<T> BuildOpenGeneric(InjectContext& request);

    detail::Registration& AddRegistration(std::unique_ptr<detail::Registration> registration);
    Match FindSingle(const InjectContext& request) const;
    std::vector<Match> FindAll(const InjectContext& request) const;
    DiContainer* FindOpenGeneric(TypeKey templateKey, const InjectContext& request) const;
    void RecordOpenGeneric(TypeKey templateKey);
    std::shared_ptr<const InstallerName> CurrentInstaller() const;
    std::shared_ptr<void> Provide(detail::Registration& registration, InjectContext& request);
    void RecordCreated(detail::Registration& registration);
    void ThrowIfDisposed(const InjectContext& request) const;
    void CheckOpenGenericCycle(const InjectContext& request, TypeKey built) const;
    [[noreturn]] void ThrowMissing(const InjectContext& request) const;

    DiContainer* _parent = nullptr;
    std::vector<std::unique_ptr<detail::Registration>> _registrations;
    std::unordered_map<TypeKey, std::vector<Match>> _matches;
    std::unordered_map<TypeKey, int> _openGenerics;
    struct OpenGenericRecord {
        TypeKey templateKey;
        std::size_t position;
        std::shared_ptr<const InstallerName> installer;
    };
    std::vector<OpenGenericRecord> _openGenericRecords;
    /// The installers running, outermost first.
    std::vector<std::shared_ptr<const InstallerName>> _installing;
    std::string _contextName;
    std::vector<Created> _created;
    std::vector<std::shared_ptr<void>> _initialized;
    bool _initializeStarted = false;
    bool _disposed = false;
};

}  // namespace quendle::engine::container

// The parts of the container's interface; each includes this header first, so any of them may
// be included alone.
#include "engine/container/BindingBuilder.h"
#include "engine/container/ConstructorInjection.h"
#include "engine/container/MethodBindingBuilder.h"
#include "engine/container/detail/ContainerFactory.h"

namespace quendle::engine::container {

namespace detail {

template <typename T>
struct SpecializationTraits {
    static constexpr bool isSpecialization = false;
};

template <template <typename...> class TTemplate, typename... TArgs>
struct SpecializationTraits<TTemplate<TArgs...>> {
    static constexpr bool isSpecialization = true;
    using Tag = TemplateTag<TTemplate>;
};

}  // namespace detail

template <typename T>
BindingBuilder<T> DiContainer::Bind() {
    return BindingBuilder<T>(*this);
}

template <typename TContract, typename TConcrete>
BindingConditions DiContainer::BindFactory() {
    using Traits = detail::FactoryTraits<TContract>;
    using Factory = typename Traits::template Implementation<TConcrete>;
    using Interface = typename Traits::Interface;
    static_assert(std::is_convertible_v<TConcrete*, typename Traits::Product*>,
                  "BindFactory: the class made must derive from the product");
    auto registration = std::make_unique<detail::Registration>();
    registration->concrete = TypeKey::Of<Factory>();
    registration->lifetime = detail::Lifetime::Instance;
    registration->contracts.push_back(
        {TypeKey::Of<Interface>(), &detail::CastTo<Factory, Interface>});
    registration->instance = std::make_shared<Factory>(*this);
    return BindingConditions(AddRegistration(std::move(registration)));
}

template <template <typename...> class TTemplate>
void DiContainer::BindOpenGeneric() {
    RecordOpenGeneric(TypeKey::Of<detail::TemplateTag<TTemplate>>());
}

template <typename T>
std::shared_ptr<T> DiContainer::Resolve() {
    InjectContext request(*this, TypeKey::Of<T>(), TypeKey(), nullptr);
    return ResolveFor<T>(request);
}

template <typename T>
std::vector<std::shared_ptr<T>> DiContainer::ResolveAll() {
    InjectContext request(*this, TypeKey::Of<T>(), TypeKey(), nullptr);
    return ResolveAllFor<T>(request);
}

template <typename T, typename... TArgs>
std::unique_ptr<T> DiContainer::Instantiate(TArgs&&... args) {
    InjectContext request(*this, TypeKey::Of<T>(), TypeKey(), nullptr);
    ThrowIfDisposed(request);
    request.BeginBuilding(*this, nullptr, TypeKey::Of<T>());
    return detail::Construct<T>(request, std::forward<TArgs>(args)...);
}

template <typename T>
std::shared_ptr<T> DiContainer::ResolveFor(InjectContext& request) {
    const Match match = FindSingle(request);
    if (match.registration != nullptr) {
        std::shared_ptr<void> object =
            match.registration->owner->Provide(*match.registration, request);
        T* contract = static_cast<T*>(match.entry->cast(object.get()));
        return std::shared_ptr<T>(std::move(object), contract);
    }
    if constexpr (detail::SpecializationTraits<T>::isSpecialization) {
        if constexpr (detail::IsInjectable<T>()) {
            using Tag = typename detail::SpecializationTraits<T>::Tag;
            if (DiContainer* owner = FindOpenGeneric(TypeKey::Of<Tag>(), request)) {
                return std::shared_ptr<T>(owner->BuildOpenGeneric<T>(request));
            }
        }
    }
    ThrowMissing(request);
}

template <typename T>
std::vector<std::shared_ptr<T>> DiContainer::ResolveAllFor(InjectContext& request) {
    const std::vector<Match> matches = FindAll(request);
    std::vector<std::shared_ptr<T>> objects;
    objects.reserve(matches.size());
    for (const Match& match : matches) {
        InjectContext item(request.Container(), request.Contract(), request.Consumer(),
                           request.Parent());
        std::shared_ptr<void> object =
            match.registration->owner->Provide(*match.registration, item);
        T* contract = static_cast<T*>(match.entry->cast(object.get()));
        objects.emplace_back(std::move(object), contract);
    }
    return objects;
}

template <typename T>
std::unique_ptr<T> DiContainer::BuildOpenGeneric(InjectContext& request) {
    CheckOpenGenericCycle(request, TypeKey::Of<T>());
    request.BeginBuilding(*this, nullptr, TypeKey::Of<T>());
    return detail::Construct<T>(request);
}

}  // namespace quendle::engine::container
