#pragma once

#include <string_view>

#include "engine/ui/KeyEvent.h"

namespace quendle::engine::ui {

/// A component that can hold the keyboard focus (EventSystem::SetFocus). It sees keys first;
/// what it does not handle goes on to the global listeners.
class IKeyboardReceiver {
public:
    virtual ~IKeyboardReceiver() = default;
    /// True when handled (the global listeners then do not see it).
    virtual bool OnKeyDown(const KeyEvent& key) = 0;
    /// Typed text (UTF-8), after the keyboard layout and input method.
    virtual bool OnTextInput(std::string_view /*text*/) { return false; }
    virtual void OnFocusChanged(bool /*focused*/) {}
};

}  // namespace quendle::engine::ui
