/*
 * Carries a root state's request to its subscribers by raising one event for each kind of request
 * inside the requester's own call. A subscriber connects through a Requested accessor, and the
 * Request method of the same name raises that very event. No request is stored or replayed, so a
 * subscriber must be connected before the request it wants to hear.
 */
#pragma once

#include <exception>
#include <utility>

#include "engine/events/Event.h"
#include "main/root_state/CoreStatePayload.h"
#include "main/root_state/IChangeRootStateNotifier.h"
#include "main/root_state/WinStatePayload.h"

namespace quendle::main::root_state {

/// The root notifier: a plain set of events, one per request (see IChangeRootStateNotifier).
/// A subscriber that throws stops the raise and the exception reaches the requester.
class ChangeRootStateNotifier final : public IChangeRootStateNotifier {
public:
    engine::events::Event<>& RequestedInitializationCompleted() override {
        return _requestedInitializationCompleted;
    }
    engine::events::Event<>& RequestedMainMenu() override { return _requestedMainMenu; }
    // Returns the member itself, so the reference is good only as long as this notifier lives.
    engine::events::Event<const CoreStatePayload&>& RequestedCoreGame() override {
        return _requestedCoreGame;
    }
    engine::events::Event<const WinStatePayload&>& RequestedWinGame() override {
        return _requestedWinGame;
    }
    engine::events::Event<>& RequestedUserDeletion() override { return _requestedUserDeletion; }
    engine::events::Event<std::exception_ptr>& RequestedStartupFailed() override {
        return _requestedStartupFailed;
    }

    void RequestInitializationCompleted() override { _requestedInitializationCompleted.Raise(); }
    void RequestMainMenu() override { _requestedMainMenu.Raise(); }
    // The payload passes by reference and callers may give a temporary, so a subscriber that needs
    // it after its handler returns must copy it.
    void RequestCoreGame(const CoreStatePayload& payload) override {
        _requestedCoreGame.Raise(payload);
    }
    void RequestWinGame(const WinStatePayload& payload) override {
        _requestedWinGame.Raise(payload);
    }
    void RequestUserDeletion() override { _requestedUserDeletion.Raise(); }
    void RequestStartupFailed(std::exception_ptr failure) override {
        _requestedStartupFailed.Raise(std::move(failure));
    }

private:
    engine::events::Event<> _requestedInitializationCompleted;
    engine::events::Event<> _requestedMainMenu;
    engine::events::Event<const CoreStatePayload&> _requestedCoreGame;
    engine::events::Event<const WinStatePayload&> _requestedWinGame;
    engine::events::Event<> _requestedUserDeletion;
    engine::events::Event<std::exception_ptr> _requestedStartupFailed;
};

}  // namespace quendle::main::root_state
