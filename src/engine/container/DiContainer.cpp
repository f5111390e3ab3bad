/*
 * Stores registrations, picks the one that answers a request, makes and keeps its object, and
 * tears everything down again. FindSingle and FindAll climb from the requesting container to its
 * ancestors, and Provide then runs on the container that owns the match, so the object lands in
 * the owner's `_created` list. Each InjectContext points to the request that caused it, and that
 * chain serves both cycle detection and error messages. `_created` is filled in order of
 * completion by AddRegistration and Provide, and Dispose walks it backwards. After disposal,
 * installing, registering and looking up registrations throw.
 */
#include "engine/container/DiContainer.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/container/IDisposable.h"
#include "engine/container/IInitializable.h"
#include "engine/container/detail/Concat.h"

namespace quendle::engine::container {

namespace {

std::string Quoted(std::string_view name) {
    return detail::Concat({"'", name, "'"});
}

// "'X' required by 'Y'", or "'X'" for a direct request.
std::string Subject(const InjectContext& request) {
    std::string subject = Quoted(request.Contract().FullName());
    if (request.Consumer()) {
        subject += " required by ";
        subject += Quoted(request.ConsumerFullName());
    }
    return subject;
}

std::string PathSuffix(const InjectContext& request) {
    const std::string path = request.ConsumerPath();
    // A path that is only the consumer would repeat what Subject has already put in the message.
    if (path.empty() || path == request.ConsumerFullName()) {
        return "";
    }
    return detail::Concat({" (resolution path: ", path, ")"});
}

// The requests from `request` outwards, each one's built type (or its contract).
std::vector<TypeKey> BuildChain(const InjectContext& request) {
    // Starts at the parent, so the failing request itself is not included. Links are gathered
    // innermost first and returned reversed, outermost first.
    std::vector<TypeKey> chain;
    for (const InjectContext* link = request.Parent(); link != nullptr; link = link->Parent()) {
        chain.push_back(link->Built() ? link->Built() : link->Contract());
    }
    return {chain.rbegin(), chain.rend()};
}

[[noreturn]] void ThrowCycle(const InjectContext& request, TypeKey built) {
    // If App needs A, A needs B and B needs A, the chain is App, A, B and `built` is A. The search
    // stops at index 1, giving "A -> B -> A (reached from App)". If the type is not in the chain,
    // only its own name is printed.
    const std::vector<TypeKey> chain = BuildChain(request);
    std::size_t start = 0;
    while (start < chain.size() && chain[start] != built) {
        ++start;
    }
    std::string message = "Dependency cycle: ";
    for (std::size_t i = start; i < chain.size(); ++i) {
        message += chain[i].FullName();
        message += " -> ";
    }
    message += built.FullName();
    if (start > 0 && start < chain.size()) {
        message += detail::Concat({" (reached from ", chain.front().FullName(), ")"});
    }
    throw ContainerException(message);
}

// "Template" of the name of `TemplateTag<Template>`.
std::string TemplateName(std::string_view tagName) {
    // The first '<' and the last '>' are used, so brackets inside the argument stay:
    // "TemplateTag<StateMachine>" has them at 11 and 24, leaving the 12 characters "StateMachine".
    // A name without such a pair is returned whole.
    const std::size_t open = tagName.find('<');
    const std::size_t close = tagName.rfind('>');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::string(tagName);
    }
    return std::string(tagName.substr(open + 1, close - open - 1));
}

// Keeps an installer on the container's stack of running installers while it installs.
class InstallingMark {
public:
    InstallingMark(std::vector<std::shared_ptr<const InstallerName>>& stack,
                   const IInstaller& installer)
        : _stack(stack) {
        // Shared, because registrations and open generic records made meanwhile keep the name
        // after this mark has popped it.
        _stack.push_back(std::make_shared<const InstallerName>(InstallerName::Of(installer)));
    }
    // Also runs when InstallBindings throws, so the enclosing installer is on top again. A copied
    // mark would pop twice, hence the deleted copies.
    ~InstallingMark() { _stack.pop_back(); }
    InstallingMark(const InstallingMark&) = delete;
    InstallingMark& operator=(const InstallingMark&) = delete;

private:
    std::vector<std::shared_ptr<const InstallerName>>& _stack;
};

// Resets the single's "being built" mark however its construction ends.
class ConstructingMark {
public:
    explicit ConstructingMark(detail::Registration& registration) : _registration(registration) {
        _registration.constructing = true;
    }
    // After a failed construction the instance is still empty and the flag is down, so a later
    // request tries again instead of reporting a cycle.
    ~ConstructingMark() { _registration.constructing = false; }
    ConstructingMark(const ConstructingMark&) = delete;
    ConstructingMark& operator=(const ConstructingMark&) = delete;

private:
    detail::Registration& _registration;
};

}  // namespace

DiContainer::DiContainer() = default;

DiContainer::DiContainer(DiContainer& parent) : _parent(&parent) {}

DiContainer::~DiContainer() {
    try {
        // Returns at once if Dispose() has already been called.
        Dispose();
    } catch (const std::exception& error) {
        // A destructor cannot pass the failure on; call Dispose() first to receive it.
        std::fprintf(stderr, "container teardown: %s\n", error.what());
    }
}

void DiContainer::Install(IInstaller& installer) {
    if (_disposed) {
        throw ContainerException("Cannot install into a disposed container");
    }
    // Lives until InstallBindings returns or throws. An installer that installs another puts a
    // second mark on top, which makes the inner one current.
    const InstallingMark mark(_installing, installer);
    installer.InstallBindings(*this);
}

std::shared_ptr<const InstallerName> DiContainer::CurrentInstaller() const {
    return _installing.empty() ? nullptr : _installing.back();
}

void DiContainer::RecordOpenGeneric(TypeKey templateKey) {
    // Binding a template twice is accepted here and only counted; FindOpenGeneric reports it when
    // a request needs that template.
    ++_openGenerics[templateKey];
    _openGenericRecords.push_back({templateKey, _registrations.size(), CurrentInstaller()});
}

detail::Registration& DiContainer::AddRegistration(
    std::unique_ptr<detail::Registration> registration) {
    if (_disposed) {
        throw ContainerException(
            detail::Concat({"Cannot register ", Quoted(registration->concrete.FullName()),
                            " in a disposed container"}));
    }
    registration->owner = this;
    registration->installer = CurrentInstaller();
    // Taken before the move. The registration lives on the heap, so this reference and the
    // pointers in `_matches` hold while `_registrations` grows.
    detail::Registration& added = *registration;
    _registrations.push_back(std::move(registration));
    for (const detail::ContractEntry& entry : added.contracts) {
        // Points at an element of `contracts`, so that vector must not change from here on.
        // `consumers` may still grow, since visibility is read at lookup; this is how
        // WhenInjectedInto works on a finished registration.
        _matches[entry.contract].push_back({&added, &entry});
    }
    // A given instance already exists, so it takes its place in the teardown order at registration
    // time.
    if (added.lifetime == detail::Lifetime::Instance) {
        RecordCreated(added);
    }
    return added;
}

void DiContainer::ThrowIfDisposed(const InjectContext& request) const {
    if (_disposed) {
        throw ContainerException(detail::Concat(
            {"Cannot resolve ", Subject(request), ": the container has been disposed"}));
    }
}

DiContainer::Match DiContainer::FindSingle(const InjectContext& request) const {
    ThrowIfDisposed(request);
    // The nearest container with a visible registration decides. A child's registration for
    // everyone therefore hides even a parent's that is limited to this consumer.
    for (const DiContainer* container = this; container != nullptr;
         container = container->_parent) {
        const auto found = container->_matches.find(request.Contract());
        if (found == container->_matches.end()) {
            continue;
        }
        std::vector<const Match*> all;
        std::vector<const Match*> meantForConsumer;
        for (const Match& match : found->second) {
            if (match.registration->IsVisibleTo(request.Consumer())) {
                all.push_back(&match);
                if (!match.registration->consumers.empty()) {
                    meantForConsumer.push_back(&match);
                }
            }
        }
        // A registration made for this consumer takes precedence over those for everyone.
        if (meantForConsumer.size() == 1) {
            return *meantForConsumer.front();
        }
        // With two registrations limited to this consumer and one for everyone, the request is
        // ambiguous between the two, and the message counts 2, not 3.
        if (!meantForConsumer.empty()) {
            all = meantForConsumer;
        }
        if (all.size() == 1) {
            return *all.front();
        }
        if (all.size() > 1) {
            std::string message =
                detail::Concat({"Cannot resolve ", Subject(request),
                                ": a single one is required but it is registered ",
                                std::to_string(all.size()), " times (as"});
            for (std::size_t i = 0; i < all.size(); ++i) {
                message += i == 0 ? " " : ", ";
                message += Quoted(all[i]->registration->concrete.FullName());
            }
            message += ")";
            message += PathSuffix(request);
            throw ContainerException(message);
        }
    }
    // An empty match is not yet a failure: ResolveFor goes on to try an open generic before it
    // calls ThrowMissing.
    return {};
}

std::vector<DiContainer::Match> DiContainer::FindAll(const InjectContext& request) const {
    ThrowIfDisposed(request);
    std::vector<const DiContainer*> lineage;
    for (const DiContainer* container = this; container != nullptr;
         container = container->_parent) {
        lineage.push_back(container);
    }
    std::vector<Match> matches;
    // The lineage was gathered child first, so walking it backwards puts the root's matches at the
    // front. Unlike FindSingle, this does not stop at the nearest container and gives limited
    // registrations no precedence.
    for (auto container = lineage.rbegin(); container != lineage.rend(); ++container) {
        const auto found = (*container)->_matches.find(request.Contract());
        if (found == (*container)->_matches.end()) {
            continue;
        }
        for (const Match& match : found->second) {
            if (match.registration->IsVisibleTo(request.Consumer())) {
                // Copied, so registrations added while the caller builds these objects do not
                // disturb its list.
                matches.push_back(match);
            }
        }
    }
    return matches;
}

DiContainer* DiContainer::FindOpenGeneric(TypeKey templateKey, const InjectContext& request) const {
    for (const DiContainer* container = this; container != nullptr;
         container = container->_parent) {
        const auto found = container->_openGenerics.find(templateKey);
        if (found == container->_openGenerics.end()) {
            continue;
        }
        // Counted per container: a template bound once here and once in the parent is not
        // ambiguous, because the nearer one is found first.
        if (found->second > 1) {
            throw ContainerException(
                detail::Concat({"Cannot resolve ", Subject(request),
                                ": its template is registered as open generic ",
                                std::to_string(found->second), " times in one container"}));
        }
        // The const comes from walking up from `this` in a const method; the caller needs a
        // container it can build with.
        return const_cast<DiContainer*>(container);
    }
    return nullptr;
}

std::shared_ptr<void> DiContainer::Provide(detail::Registration& registration,
                                           InjectContext& request) {
    switch (registration.lifetime) {
        case detail::Lifetime::Instance:
            return registration.instance;
        case detail::Lifetime::Single: {
            if (registration.instance) {
                return registration.instance;
            }
            // No instance but a raised flag means the construction is still running further up the
            // call stack. The flag also catches a constructor that calls Resolve on the container,
            // which starts a new chain with no parent.
            if (registration.constructing) {
                ThrowCycle(request, registration.concrete);
            }
            ConstructingMark mark(registration);
            // Must precede `create`: the dependencies are requested through this context, from the
            // container it names, and later cycle checks read what it is building.
            request.BeginBuilding(*this, &registration, registration.concrete);
            registration.instance = registration.create(request);
            // Recorded only once `create` has returned, so singles made for it in this container
            // come earlier in `_created` and are disposed after it. If `create` throws, nothing is
            // recorded.
            RecordCreated(registration);
            return registration.instance;
        }
        case detail::Lifetime::Transient:
            // A transient has no flag, as several of its objects may exist at once. Only a
            // registration that is its own ancestor in the chain is a cycle; two sibling
            // parameters of the same type are not.
            for (const InjectContext* link = request.Parent(); link != nullptr;
                 link = link->Parent()) {
                if (link->BuiltRegistration() == &registration) {
                    ThrowCycle(request, registration.concrete);
                }
            }
            request.BeginBuilding(*this, &registration, registration.concrete);
            // Not recorded in `_created`, so Dispose does not call a transient's Dispose; its
            // lifetime belongs to whoever holds the pointer.
            return registration.create(request);
    }
    return nullptr;
}

void DiContainer::CheckOpenGenericCycle(const InjectContext& request, TypeKey built) const {
    for (const InjectContext* link = request.Parent(); link != nullptr; link = link->Parent()) {
        // Objects built without a registration have none to compare, so they are matched by type.
        // This covers open generics and objects made by Instantiate.
        if (link->BuiltRegistration() == nullptr && link->Built() == built) {
            ThrowCycle(request, built);
        }
    }
}

void DiContainer::RecordCreated(detail::Registration& registration) {
    IDisposable* disposable = nullptr;
    // The stored function turns the untyped pointer into an IDisposable pointer, which may have a
    // different address than the object. Without the role the entry is still added, because
    // Dispose releases instances through this list.
    if (registration.asDisposable != nullptr) {
        disposable =
            static_cast<IDisposable*>(registration.asDisposable(registration.instance.get()));
    }
    _created.push_back({&registration, disposable});
}

void DiContainer::ThrowMissing(const InjectContext& request) const {
    throw ContainerException(detail::Concat(
        {"Cannot resolve ", Subject(request), ": it is not registered", PathSuffix(request)}));
}

void DiContainer::Initialize() {
    if (_initializeStarted) {
        return;
    }
    // Set before any work, so a nested call returns at once and a start that failed is not
    // repeated.
    _initializeStarted = true;
    std::vector<IInitializable*> roles;
    for (const auto& registration : _registrations) {
        if (registration->asInitializable == nullptr) {
            continue;
        }
        InjectContext request(*this, TypeKey::Of<IInitializable>(), TypeKey(), nullptr);
        ThrowIfDisposed(request);
        // Goes straight to the registration instead of through FindSingle, so many may share the
        // IInitializable contract, and those limited to certain consumers are included.
        std::shared_ptr<void> object = Provide(*registration, request);
        roles.push_back(static_cast<IInitializable*>(registration->asInitializable(object.get())));
        // Kept, so a transient registered under the role lives as long as the container.
        _initialized.push_back(std::move(object));
    }
    // A second pass, so every object in the role exists before the first Initialize runs.
    for (IInitializable* role : roles) {
        role->Initialize();
    }
}

std::vector<DiContainer::RegistrationInfo> DiContainer::Registrations() const {
    std::vector<RegistrationInfo> infos;
    infos.reserve(_registrations.size());
    for (const auto& registration : _registrations) {
        RegistrationInfo info;
        info.concrete = registration->concrete;
        for (const detail::ContractEntry& entry : registration->contracts) {
            info.contracts.push_back(entry.contract);
        }
        info.lifetime = registration->lifetime;
        info.disposableRole = registration->asDisposable != nullptr;
        info.initializableRole = registration->asInitializable != nullptr;
        info.concreteIsDisposable = registration->concreteIsDisposable;
        info.consumers = registration->consumers;
        info.madeByMethod = registration->madeByMethod;
        if (registration->installer) {
            info.installer = *registration->installer;
        }
        // Read at the time of the call, so naming the context late also covers registrations made
        // earlier.
        info.context = _contextName;
        infos.push_back(std::move(info));
    }
    return infos;
}

std::vector<DiContainer::OpenGenericInfo> DiContainer::OpenGenerics() const {
    std::vector<OpenGenericInfo> infos;
    infos.reserve(_openGenericRecords.size());
    for (const OpenGenericRecord& record : _openGenericRecords) {
        OpenGenericInfo info;
        info.fullName = TemplateName(record.templateKey.FullName());
        info.shortName = TemplateName(record.templateKey.ShortName());
        info.position = record.position;
        if (record.installer) {
            info.installer = *record.installer;
        }
        info.context = _contextName;
        infos.push_back(std::move(info));
    }
    return infos;
}

void DiContainer::ResolveEveryRegistration() {
    // By index: a constructor run here may add registrations, which are then made too.
    for (std::size_t i = 0; i < _registrations.size(); ++i) {
        // Refers to the heap object, not the vector's slot, so it stays valid when registrations
        // are added during Provide.
        detail::Registration& registration = *_registrations[i];
        // The contract only labels the request in messages, since the registration is already
        // chosen; one without contracts goes by its concrete type.
        const TypeKey contract = registration.contracts.empty()
                                     ? registration.concrete
                                     : registration.contracts.front().contract;
        InjectContext request(*this, contract, TypeKey(), nullptr);
        ThrowIfDisposed(request);
        (void)Provide(registration, request);
    }
}

void DiContainer::Dispose() {
    if (_disposed) {
        return;
    }
    // Set first, so a service that calls Dispose on the container from its own teardown returns at
    // once, and one that tries to resolve gets an exception.
    _disposed = true;
    std::string failures;
    for (auto created = _created.rbegin(); created != _created.rend(); ++created) {
        if (created->disposable == nullptr) {
            continue;
        }
        // Failures are collected rather than passed on, so one failing service does not keep the
        // others from being disposed.
        try {
            created->disposable->Dispose();
        } catch (const std::exception& error) {
            failures += detail::Concat(
                {"; ", Quoted(created->registration->concrete.FullName()), ": ", error.what()});
        } catch (...) {
            failures += detail::Concat(
                {"; ", Quoted(created->registration->concrete.FullName()), ": an unknown failure"});
        }
    }
    // These pointers also share ownership of singles, so they must go first or the resets below
    // would not release those objects.
    _initialized.clear();
    for (auto created = _created.rbegin(); created != _created.rend(); ++created) {
        // Release is a separate pass, so the container still holds all its recorded objects while
        // any Dispose runs. Resetting each one here fixes the order, newest first, instead of
        // leaving it to the clearing of `_registrations`.
        created->registration->instance.reset();
    }
    _created.clear();
    _matches.clear();
    _openGenerics.clear();
    _openGenericRecords.clear();
    _registrations.clear();
    // Thrown last, when the container is already empty. Each entry brings its own leading "; ",
    // giving "... failed; 'X': reason".
    if (!failures.empty()) {
        throw ContainerException(
            detail::Concat({"Disposing the container's services failed", failures}));
    }
}

}  // namespace quendle::engine::container
