#pragma once

namespace quendle::engine::container {

/// Something that releases what it holds when `Dispose` is called. As a role in the container: a
/// single service or given instance registered under this contract is disposed by its container
/// at teardown, the last created first. Objects from transient registrations and factories
/// belong to whoever asked for them, who disposes them.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace quendle::engine::container
