#pragma once

#include <memory>
#include <stdexcept>

#include "engine/scene/Object.h"

namespace quendle::engine::scene {

/// A non-owning reference to a node or component that turns empty when the object is
/// destroyed. Components keep their references to other parts of a screen (a button's target
/// image, a scroll view's content) as Refs.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* object)          // NOLINT(google-explicit-constructor)
        : _object(object), _alive(object != nullptr ? object->_alive : nullptr) {}
    Ref(T& object) : Ref(&object) {}  // NOLINT(google-explicit-constructor)

    /// The object, or nullptr when none was set or it has been destroyed.
    [[nodiscard]] T* Get() const { return (_alive && *_alive) ? _object : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    /// Dereferencing a reference that is empty is a programming fault.
    T* operator->() const {
        T* object = Get();
        if (object == nullptr) {
            throw std::logic_error("use of a reference to a destroyed or missing scene object");
        }
        return object;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        _object = nullptr;
        _alive.reset();
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    T* _object = nullptr;
    std::shared_ptr<bool> _alive;
};

}  // namespace quendle::engine::scene
