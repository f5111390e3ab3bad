#pragma once

namespace quendle::engine::container {

/// The initializable role: a single service registered under this contract is created when its
/// container is composed, and then `Initialize` is called on it, in registration order, after
/// every such service of that container has been created.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace quendle::engine::container
