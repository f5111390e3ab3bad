#pragma once

#include <memory>
#include <optional>
#include <type_traits>

#include "engine/container/IDisposable.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "utils/instance_container/Disposable.h"

namespace quendle::utils::instance_container {

namespace detail {

/// How a slot holds its object: a screen object (node or component) by a reference that reads
/// as none once the object is destroyed; any other type (a ScreenWrapper) as its own copy.
template <class TObj, bool IsSceneObject = std::is_base_of_v<engine::scene::Object, TObj>>
struct InstanceSlot;

template <class TObj>
struct InstanceSlot<TObj, true> {
    using Argument = TObj&;
    engine::scene::Ref<TObj> value;

    void Set(TObj& obj) { value = engine::scene::Ref<TObj>(&obj); }
    void Clear() { value.Reset(); }
    TObj* Get() { return value.Get(); }
};

template <class TObj>
struct InstanceSlot<TObj, false> {
    using Argument = TObj;
    std::optional<TObj> value;

    void Set(TObj obj) { value.emplace(std::move(obj)); }
    void Clear() { value.reset(); }
    TObj* Get() { return value ? &*value : nullptr; }
};

}  // namespace detail

/// A shared slot through which one owner publishes an object (the main canvas, the camera, a
/// settings screen) to services that need it later. The owner keeps the disposable that Attach
/// returns and disposes it when the object goes away, which empties the slot for everyone.
///
/// A screen object is held by reference (Attach(obj) with the object; it reads as none once
/// destroyed); other types are held as a copy (Attach(value)). Main thread.
template <class TObj>
class IInstanceContainer : public engine::container::IDisposable {
public:
    using Argument = typename detail::InstanceSlot<TObj>::Argument;

    /// The attached object, or null.
    virtual TObj* Instance() const = 0;
    /// Puts `obj` in the slot, replacing what was there, and returns a disposable whose every
    /// disposal empties the slot, whatever it holds by then.
    [[nodiscard]] virtual std::unique_ptr<Disposable> Attach(Argument obj) = 0;
    /// Empties the slot; the object itself is not touched.
    void Dispose() override = 0;
};

}  // namespace quendle::utils::instance_container
