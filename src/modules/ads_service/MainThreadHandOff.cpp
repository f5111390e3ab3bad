#include "modules/ads_service/MainThreadHandOff.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Scheduler.h"

namespace quendle::modules::ads_service {

MainThreadHandOff::Dispatcher MainThreadHandOff::GetDispatcher() const {
    return [open = _open](std::function<void()> action) {
        try {
            engine::async::Post([open, action = std::move(action)] {
                if (*open) {
                    action();
                }
            });
        } catch (const std::logic_error&) {
            // No scheduler any more: the application is ending and nobody waits for the work.
        }
    };
}

}  // namespace quendle::modules::ads_service
