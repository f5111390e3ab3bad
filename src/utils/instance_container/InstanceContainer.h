#pragma once

#include <memory>
#include <utility>

#include "utils/instance_container/Disposable.h"
#include "utils/instance_container/IInstanceContainer.h"

namespace quendle::utils::instance_container {

/// The slot of IInstanceContainer. The disposables it hands out refer to the slot weakly, so
/// disposing one after the container is gone does nothing.
template <class TObj>
class InstanceContainer final : public IInstanceContainer<TObj> {
public:
    using Argument = typename IInstanceContainer<TObj>::Argument;

    TObj* Instance() const override { return _instance->Get(); }

    [[nodiscard]] std::unique_ptr<Disposable> Attach(Argument obj) override {
        _instance->Set(std::forward<Argument>(obj));
        std::weak_ptr<Slot> slot = _instance;
        return std::make_unique<Disposable>([slot] {
            if (auto held = slot.lock()) {
                held->Clear();
            }
        });
    }

    void Dispose() override { _instance->Clear(); }

private:
    using Slot = detail::InstanceSlot<TObj>;
    std::shared_ptr<Slot> _instance = std::make_shared<Slot>();
};

}  // namespace quendle::utils::instance_container
