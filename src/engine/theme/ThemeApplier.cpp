/*
 * Keeps a list of component properties that were set from theme tokens and sets them again when
 * the theme changes. Bind and Listen append to two lists, which are swept of destroyed components
 * now and then. Apply sweeps them, has Check compare the live bindings with the new theme, makes
 * that theme current, runs the setters and finally tells the listeners.
 */
#include "engine/theme/ThemeApplier.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/theme/ThemeError.h"
#include "engine/theme/detail/Quote.h"

namespace quendle::engine::theme {

namespace {

template <class Item>
void EraseDestroyed(std::vector<Item>& items) {
    std::erase_if(items, [](const Item& item) { return !item.component; });
}

template <class Item>
std::size_t CountAlive(const std::vector<Item>& items) {
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const Item& i) { return bool(i.component); }));
}

}  // namespace

ThemeApplier::ThemeApplier(std::shared_ptr<const Theme> theme) : _current(std::move(theme)) {}

ThemeApplier& ThemeApplier::Global() {
    static ThemeApplier applier;
    return applier;
}

void ThemeApplier::Bind(scene::Component& component, const std::string& property,
                        const PropertySetter& set, std::shared_ptr<const std::string> token) {
    if (_bindings.size() >= _compactAt) {
        DropDestroyed();
    }
    // Only the addresses of the property name and the setter are kept, so both must outlive the
    // binding; the token text is shared.
    _bindings.push_back(
        Binding{scene::Ref<scene::Component>(component), &property, &set, std::move(token)});
}

void ThemeApplier::Listen(scene::Component& component, IThemeListener& listener) {
    if (_listeners.size() >= _compactAt) {
        DropDestroyed();
    }
    _listeners.push_back(Listener{scene::Ref<scene::Component>(component), &listener});
}

void ThemeApplier::DropDestroyed() {
    EraseDestroyed(_bindings);
    EraseDestroyed(_listeners);
    // One threshold serves both lists. With 3000 live bindings and 200 listeners the next sweep
    // waits for 6000 entries in either list; doubling spreads the cost of a sweep over many
    // additions.
    _compactAt = std::max<std::size_t>(1024, 2 * std::max(_bindings.size(), _listeners.size()));
}

void ThemeApplier::Check(const Theme& theme) const {
    for (const Binding& binding : _bindings) {
        scene::Component* component = binding.component.Get();
        if (component == nullptr) {
            continue;
        }
        const std::string& token = *binding.token;
        const auto kind = theme.KindOf(token);
        const auto current = _current ? _current->KindOf(token) : std::nullopt;
        // The kind is compared only when the current theme has the token too; with no current
        // theme, having the token is enough. The message below can therefore use _current in its
        // "another kind" branch, which is reached only when there is a current theme.
        if (kind && (!current || *kind == *current)) {
            continue;
        }
        const std::string where =
            detail::Quote(component->GetNode().Path()) + " (" + *binding.property + ")";
        throw ThemeError("theme " + detail::Quote(theme.Key()) + " cannot be applied: " +
                         (kind ? "its token " + detail::Quote(token) +
                                     " is of another kind than in " + detail::Quote(_current->Key())
                               : "it has no token " + detail::Quote(token)) +
                         ", which " + where + " is set from");
    }
}

void ThemeApplier::Apply(std::shared_ptr<const Theme> theme) {
    if (!theme) {
        throw std::invalid_argument("ThemeApplier::Apply: no theme");
    }
    DropDestroyed();
    Check(*theme);
    // Switched before the setters and listeners run, so code they call that asks for Current()
    // gets the new theme.
    _current = std::move(theme);
    const std::shared_ptr<const Theme> applied = _current;  // kept if a listener applies another
    const Theme& current = *applied;
    for (const Binding& binding : _bindings) {
        scene::Component* component = binding.component.Get();
        if (component == nullptr) {
            continue;
        }
        // Find cannot give null for a binding that passed Check. Check compares kinds, not values,
        // so a setter may still refuse one; the error then names the token, node and property.
        try {
            (*binding.set)(*component, *current.Find(*binding.token));
        } catch (const std::exception& e) {
            throw ThemeError("theme " + detail::Quote(current.Key()) + ": token " +
                             detail::Quote(*binding.token) + " does not fit " +
                             detail::Quote(component->GetNode().Path()) + " (" + *binding.property +
                             "): " + e.what());
        }
    }
    // A listener may build or destroy screens (those built now already have this theme), or
    // even apply a theme itself: the listeners told are those of the moment the switch was made.
    const std::vector<Listener> listeners = _listeners;
    for (const Listener& listener : listeners) {
        // Tested just before each call, since an earlier listener may have destroyed this
        // component.
        if (listener.component) {
            listener.listener->OnThemeChanged(current);
        }
    }
}

const std::string* ThemeApplier::BoundToken(const scene::Component& component,
                                            std::string_view property) const {
    // Searched from the newest binding back, so a property bound twice reports its latest token.
    // Apply goes oldest first, which lets the same binding win there.
    for (auto it = _bindings.rbegin(); it != _bindings.rend(); ++it) {
        if (it->component.Get() == &component && *it->property == property) {
            return it->token.get();
        }
    }
    return nullptr;
}

// Counts live entries instead of taking the list's size, because destroyed ones stay until the
// next sweep.
std::size_t ThemeApplier::BindingCount() const {
    return CountAlive(_bindings);
}

std::size_t ThemeApplier::ListenerCount() const {
    return CountAlive(_listeners);
}

}  // namespace quendle::engine::theme
