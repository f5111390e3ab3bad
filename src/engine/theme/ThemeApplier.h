#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/theme/IThemeListener.h"
#include "engine/theme/Theme.h"

namespace quendle::engine::theme {

/// The theme in effect and every property set from one of its tokens. Building a layout
/// resolves its tokens against Current() and binds each property it sets from a token here
/// (component, property, token); Apply makes another theme current and sets exactly those
/// properties again from it, all in one call (so between two frames), then tells the
/// listeners. A binding or listener whose component is destroyed is dropped: nothing points at
/// a destroyed component.
///
/// Global() is the one the game's layouts use; tests and tools may make their own and hand it
/// to ScreenLayout::Parse. Main thread.
class ThemeApplier {
public:
    /// Sets one property of a component from a token's JSON value; throws std::exception for
    /// a value the property does not take.
    using PropertySetter = std::function<void(scene::Component&, const nlohmann::ordered_json&)>;

    /// No theme yet: building a layout that uses a token fails until one is applied.
    ThemeApplier() = default;
    explicit ThemeApplier(std::shared_ptr<const Theme> theme);
    ThemeApplier(const ThemeApplier&) = delete;
    ThemeApplier& operator=(const ThemeApplier&) = delete;

    /// The applier of the game's layouts (layouts read from the assets folder apply its
    /// default theme first when none is applied yet: layout/FolderLayoutReader.h).
    static ThemeApplier& Global();

    /// The theme in effect, or null before the first Apply.
    const std::shared_ptr<const Theme>& Current() const noexcept { return _current; }

    /// Remembers that `property` of `component` was set from `token` through `set`, which must
    /// live as long as the component (a component type's description does).
    void Bind(scene::Component& component, const std::string& property, const PropertySetter& set,
              std::shared_ptr<const std::string> token);
    /// Tells `listener` (the component itself) of every later Apply.
    void Listen(scene::Component& component, IThemeListener& listener);

    /// Makes `theme` current: every bound property of a live component is set from its token
    /// in `theme`, then every live listener's OnThemeChanged runs, in the order they were
    /// bound. Before anything changes it checks that `theme` has every bound token, of the
    /// kind the current theme gives it; otherwise it throws ThemeError and nothing changes.
    void Apply(std::shared_ptr<const Theme> theme);

    /// The token `property` of `component` was last set from, or null when it was set from
    /// none (for checks of a built screen, such as its contrasts).
    const std::string* BoundToken(const scene::Component& component,
                                  std::string_view property) const;

    /// Bindings and listeners of components that are still alive.
    std::size_t BindingCount() const;
    std::size_t ListenerCount() const;

private:
    struct Binding {
        scene::Ref<scene::Component> component;
        const std::string* property;
        const PropertySetter* set;
        std::shared_ptr<const std::string> token;
    };
    struct Listener {
        scene::Ref<scene::Component> component;
        IThemeListener* listener;
    };

    void DropDestroyed();
    void Check(const Theme& theme) const;

    std::shared_ptr<const Theme> _current;
    std::vector<Binding> _bindings;
    std::vector<Listener> _listeners;
    std::size_t _compactAt = 1024;  // bindings and listeners pile up to this before a sweep
};

}  // namespace quendle::engine::theme
