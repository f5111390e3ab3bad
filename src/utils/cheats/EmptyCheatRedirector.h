#pragma once

#include "engine/events/Event.h"
#include "utils/cheats/ICheatRedirector.h"

namespace quendle::utils::cheats {

/// The product's redirector: the interface is never hidden and the requests are ignored.
/// Subscriptions are kept but never raised.
class EmptyCheatRedirector final : public ICheatRedirector {
public:
    [[nodiscard]] bool IsUIHidden() const override { return false; }
    engine::events::Event<>& ShowUI() override { return _showUI; }
    engine::events::Event<>& HideUI() override { return _hideUI; }
    void RequestHideUI() override {}
    void RequestShowUI() override {}

private:
    engine::events::Event<> _showUI;
    engine::events::Event<> _hideUI;
};

}  // namespace quendle::utils::cheats
