#pragma once

#include "engine/events/Event.h"
#include "utils/cheats/ICheatRedirector.h"

namespace quendle::utils::cheats {

/// The developers' redirector: the requests set or clear the hidden flag and raise their event.
/// Not bound in this application (`CheatRedirectorInstaller` binds the empty one): it is the
/// redirector a developers' build binds.
class DevCheatRedirector final : public ICheatRedirector {
public:
    [[nodiscard]] bool IsUIHidden() const override { return _isUIHidden; }
    engine::events::Event<>& ShowUI() override { return _showUI; }
    engine::events::Event<>& HideUI() override { return _hideUI; }
    void RequestHideUI() override {
        _isUIHidden = true;
        _hideUI.Raise();
    }
    void RequestShowUI() override {
        _isUIHidden = false;
        _showUI.Raise();
    }

private:
    bool _isUIHidden = false;
    engine::events::Event<> _showUI;
    engine::events::Event<> _hideUI;
};

}  // namespace quendle::utils::cheats
