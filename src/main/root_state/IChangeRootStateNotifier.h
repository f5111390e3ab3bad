#pragma once

#include <exception>

#include "engine/events/Event.h"
#include "main/root_state/CoreStatePayload.h"
#include "main/root_state/WinStatePayload.h"

namespace quendle::main::root_state {

/// How root states ask for the next root state: each request raises its event at once, in the
/// caller's call, calling every subscriber in subscription order (nothing happens without one).
/// The root controller subscribes and turns the requests into triggers of the root machine; no
/// root state touches the machine itself. Main thread only.
///
/// | request                          | raised by                                              |
/// |----------------------------------|--------------------------------------------------------|
/// | RequestInitializationCompleted() | the initialization state; the user-data deletion state |
/// | RequestMainMenu()                | the win state's to-main-menu handler                   |
/// | RequestCoreGame(payload)         | the main menu, the win state, the game state's reset   |
/// | RequestWinGame(payload)          | the game state on a won level                          |
/// | RequestUserDeletion()            | the main menu after the settings asked for deletion    |
/// | RequestStartupFailed(failure)    | the initialization state when its start-up fails       |
class IChangeRootStateNotifier {
public:
    virtual ~IChangeRootStateNotifier() = default;

    virtual engine::events::Event<>& RequestedInitializationCompleted() = 0;
    virtual engine::events::Event<>& RequestedMainMenu() = 0;
    virtual engine::events::Event<const CoreStatePayload&>& RequestedCoreGame() = 0;
    virtual engine::events::Event<const WinStatePayload&>& RequestedWinGame() = 0;
    virtual engine::events::Event<>& RequestedUserDeletion() = 0;
    /// The start-up sequence ended with `failure` (which is still reported and logged as an
    /// unobserved failure); the root controller offers the player a retry.
    virtual engine::events::Event<std::exception_ptr>& RequestedStartupFailed() = 0;

    virtual void RequestInitializationCompleted() = 0;
    virtual void RequestMainMenu() = 0;
    virtual void RequestCoreGame(const CoreStatePayload& payload) = 0;
    virtual void RequestWinGame(const WinStatePayload& payload) = 0;
    virtual void RequestUserDeletion() = 0;
    virtual void RequestStartupFailed(std::exception_ptr failure) = 0;
};

}  // namespace quendle::main::root_state
