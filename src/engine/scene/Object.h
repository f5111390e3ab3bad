#pragma once

#include <memory>

namespace quendle::engine::scene {

template <class T>
class Ref;

/// Base of nodes and components: something the scene can destroy while others still point at
/// it. A destroyed object is "dead" from the moment its destruction takes effect, and every
/// Ref to it reads as empty from then on, so a reference kept across frames never dangles.
class Object {
public:
    Object() : _alive(std::make_shared<bool>(true)) {}
    virtual ~Object() { *_alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False once the object's destruction has taken effect (it may still be in memory while
    /// its OnDestroy callbacks run).
    [[nodiscard]] bool IsAlive() const { return *_alive; }

protected:
    void MarkDead() { *_alive = false; }

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<bool> _alive;
};

}  // namespace quendle::engine::scene
