#pragma once

#include <functional>
#include <memory>

namespace quendle::modules::ads_service {

/// Hands work from whatever thread an SDK calls back on over to the main thread. The mediation
/// SDK may raise its callbacks on a thread of its own, but the ads objects, the scheduler and the
/// analytics are main-thread only, so every callback handler queues its work here.
///
/// The queued work runs in a later frame (Post) unless Close was called by then; after the
/// application's scheduler is gone the work is dropped. Close and the destructor are main-thread
/// only; a dispatcher may be called from any thread and may outlive this object.
class MainThreadHandOff {
public:
    using Dispatcher = std::function<void(std::function<void()>)>;

    MainThreadHandOff() : _open(std::make_shared<bool>(true)) {}
    ~MainThreadHandOff() { Close(); }

    MainThreadHandOff(const MainThreadHandOff&) = delete;
    MainThreadHandOff& operator=(const MainThreadHandOff&) = delete;

    /// A function that runs its argument on the main thread later, as described above.
    Dispatcher GetDispatcher() const;
    /// Drops all work not yet run. Idempotent.
    void Close() { *_open = false; }
    /// The flag the queued work checks, for code that must check it after this object may be
    /// gone. Main thread only.
    std::shared_ptr<const bool> OpenFlag() const noexcept { return _open; }

private:
    std::shared_ptr<bool> _open;
};

}  // namespace quendle::modules::ads_service
