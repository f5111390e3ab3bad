#pragma once

#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/container/IDisposable.h"
#include "engine/events/Event.h"
#include "engine/scene/Node.h"

namespace quendle::common::generic_popup {

/// One question popup, loaded from a screen asset, shown and hidden with fades, its answer
/// reported through events. Made per popup by a factory; the owner disposes it.
///
/// Each showing connects the buttons once: the first yes, no or close tap disconnects them and
/// starts the fade-out; the answer event (yes or no; close has none) is raised at once, while the
/// popup fades, and `Closed` when the fade-out has ended. A `Show` during a fade-out cuts it
/// short: that hide ends quietly (no `Closed`) and the popup stays up with its buttons connected
/// again. The events are raised only when subscribed. Main thread only.
class IGenericPopupController : public engine::container::IDisposable {
public:
    virtual engine::events::Event<>& YesButtonClick() = 0;
    virtual engine::events::Event<>& NoButtonClick() = 0;
    virtual engine::events::Event<>& Closed() = 0;

    /// Loads the popup `assetKey` into the popups' place (`IPopupContainer`), hidden. A failed or
    /// cancelled load fails the task; what was made is released by `Dispose`.
    virtual engine::async::Task<void> Initialize(
        std::string assetKey, engine::async::CancellationToken cancellationToken) = 0;
    /// The same under `parent`.
    virtual engine::async::Task<void> Initialize(
        std::string assetKey, engine::scene::Node& parent,
        engine::async::CancellationToken cancellationToken) = 0;
    /// The question text. Only after `Initialize` (std::logic_error before).
    virtual void SetDescription(std::string descriptionText) = 0;
    /// Shows the popup and connects its buttons; completes when the fade-in ends. Only after
    /// `Initialize` (std::logic_error before).
    virtual engine::async::Task<void> Show(engine::async::CancellationToken cancellationToken) = 0;
};

}  // namespace quendle::common::generic_popup
