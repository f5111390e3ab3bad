#pragma once

#include "engine/scene/Ref.h"

namespace quendle::settings::screens {
class SettingsScreen;
}

namespace quendle::utils::instance_container {

/// An immutable pair of components of one settings page: the shared settings-screen frame and
/// the page's own component. The settings controller publishes it through an
/// IInstanceContainer<ScreenWrapper<TScreen>>. Both are held by references that turn empty
/// when the page is destroyed; reading a destroyed one is a programming fault
/// (std::logic_error). `TGeneral` is the frame's type (a parameter so that this header does not
/// need the settings module).
template <class TScreen, class TGeneral = settings::screens::SettingsScreen>
class ScreenWrapper {
public:
    ScreenWrapper(TGeneral& generalScreenComponent, TScreen& screen)
        : _generalScreenComponent(&generalScreenComponent), _screen(&screen) {}

    TGeneral& GeneralScreenComponent() const { return *_generalScreenComponent; }
    TScreen& Screen() const { return *_screen; }
    /// False once either component has been destroyed.
    bool IsAlive() const { return _generalScreenComponent && _screen; }

private:
    engine::scene::Ref<TGeneral> _generalScreenComponent;
    engine::scene::Ref<TScreen> _screen;
};

}  // namespace quendle::utils::instance_container
