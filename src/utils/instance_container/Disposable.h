#pragma once

#include <functional>
#include <utility>

#include "engine/container/IDisposable.h"

namespace quendle::utils::instance_container {

/// A disposable that runs an action given at construction (possibly none). Every Dispose runs
/// it again; it is the action's business to be harmless when repeated.
class Disposable final : public engine::container::IDisposable {
public:
    explicit Disposable(std::function<void()> onDispose = {}) : _onDispose(std::move(onDispose)) {}

    void Dispose() override {
        if (_onDispose) {
            _onDispose();
        }
    }

private:
    std::function<void()> _onDispose;
};

}  // namespace quendle::utils::instance_container
