#include "engine/async/Scheduler.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/async/OperationCanceledException.h"
#include "engine/async/UnobservedFailures.h"

namespace quendle::engine::async {

namespace {

// Frame deltas are summed in floating point; a deadline within this of the clock is due, so
// "advance 0.35 s" in 1/60 s steps ends a 0.35 s delay on the 21st frame, not the 22nd.
constexpr double TimeEpsilon = 1e-9;

std::atomic<Scheduler*> s_current{nullptr};
// Held by the free Post while it uses the current scheduler, and by a scheduler that stops
// being current, so a post from another thread never reaches a destroyed scheduler.
std::mutex s_currentMutex;

std::exception_ptr Canceled() {
    return std::make_exception_ptr(OperationCanceledException());
}

}  // namespace

Scheduler::Scheduler() : _mainThread(std::this_thread::get_id()) {}

Scheduler::~Scheduler() {
    // Still current while the waits are cancelled: a coroutine that reacts by waiting again is
    // cancelled at once instead of finding no scheduler.
    _shuttingDown = true;
    CancelEverything();
    {
        std::lock_guard lock(s_currentMutex);
        Scheduler* self = this;
        s_current.compare_exchange_strong(self, nullptr);
    }
    CancelEverything();  // drops what was posted meanwhile
}

Scheduler& Scheduler::Current() {
    Scheduler* current = s_current.load(std::memory_order_acquire);
    if (current == nullptr) {
        throw std::logic_error("Scheduler::Current: no scheduler is current");
    }
    return *current;
}

Scheduler* Scheduler::TryCurrent() noexcept {
    return s_current.load(std::memory_order_acquire);
}

void Scheduler::MakeCurrent() noexcept {
    std::lock_guard lock(s_currentMutex);
    _mainThread.store(std::this_thread::get_id());
    s_current.store(this, std::memory_order_release);
}

Scheduler::CurrentScope::CurrentScope(Scheduler& scheduler) noexcept
    : _previous(Scheduler::TryCurrent()) {
    scheduler.MakeCurrent();
}

Scheduler::CurrentScope::~CurrentScope() {
    if (_previous != nullptr) {
        _previous->MakeCurrent();
    } else {
        std::lock_guard lock(s_currentMutex);
        s_current.store(nullptr, std::memory_order_release);
    }
}

void Post(std::function<void()> action) {
    std::lock_guard lock(s_currentMutex);
    Scheduler* current = s_current.load(std::memory_order_acquire);
    if (current == nullptr) {
        throw std::logic_error("Post: no scheduler is current");
    }
    current->Post(std::move(action));
}

void Scheduler::Post(std::function<void()> action) {
    if (!action) {
        throw std::invalid_argument("Scheduler::Post: empty action");
    }
    const bool foreign = !IsMainThread();
    std::function<void()> waker;
    {
        std::lock_guard lock(_postedMutex);
        _posted.push_back(std::move(action));
        if (foreign) {
            ++_foreignPosted;
            waker = _foreignPostWaker;
        }
    }
    if (waker) {
        waker();
    }
}

void Scheduler::SetForeignPostWaker(std::function<void()> waker) {
    std::lock_guard lock(_postedMutex);
    _foreignPostWaker = std::move(waker);
}

std::size_t Scheduler::ForeignPostCount() const {
    std::lock_guard lock(_postedMutex);
    return _foreignPosted;
}

BusyResources::Hold HoldBusy(std::string what) {
    std::lock_guard lock(s_currentMutex);
    Scheduler* current = s_current.load(std::memory_order_acquire);
    return current != nullptr ? current->Busy().Acquire(std::move(what)) : BusyResources::Hold{};
}

bool Scheduler::IsMainThread() const noexcept {
    return _mainThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void Scheduler::Tick(double realDeltaSeconds) {
    if (_ticking) {
        throw std::logic_error("Scheduler::Tick: called from inside a frame");
    }
    _clock.Advance(realDeltaSeconds);
    _ticking = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_ticking};
    const std::uint64_t startedBefore = _nextId;
    RunPosted();
    RunDue(_gameDelays, _clock.GameTime(), startedBefore);
    RunDue(_realDelays, _clock.RealTime(), startedBefore);
    RunNextFrames();
    RunPredicates();
}

void Scheduler::RunPosted() {
    {
        std::lock_guard lock(_postedMutex);
        if (_posted.empty()) {
            return;
        }
        _running.swap(_posted);
        _foreignPosted = 0;  // every one of them runs in this frame
    }
    // Actions posted while these run wait for the next frame.
    for (std::size_t i = 0; i < _running.size(); ++i) {
        auto action = std::move(_running[i]);
        try {
            action();
        } catch (...) {
            UnobservedFailures::Report(std::current_exception(), "Scheduler::Post");
        }
    }
    _running.clear();
}

void Scheduler::RunDue(detail::WaitHeap& heap, double now, std::uint64_t startedBefore) {
    // Only delays started before this frame: a zero-length delay started by a resumed
    // coroutine waits for the next frame instead of spinning here.
    while (detail::WaitNode* node = heap.Top()) {
        if (node->due > now + TimeEpsilon || node->id >= startedBefore) {
            break;
        }
        Resume(*node, nullptr);
    }
}

void Scheduler::RunNextFrames() {
    const std::int64_t frame = _clock.FrameCount();
    while (detail::WaitNode* node = _nextFrames.Front()) {
        if (node->frame >= frame) {
            break;  // started during this frame: the next one is its next frame
        }
        Resume(*node, nullptr);
    }
}

void Scheduler::RunPredicates() {
    const std::int64_t frame = _clock.FrameCount();
    // The waits to test move to a local list first: resuming one may cancel or add others.
    detail::WaitList testing;
    while (detail::WaitNode* node = _predicates.Front()) {
        if (node->frame >= frame) {
            break;
        }
        _predicates.Remove(*node);
        testing.PushBack(*node);
    }
    detail::WaitList stillWaiting;
    while (detail::WaitNode* node = testing.PopFront()) {
        bool done = false;
        std::exception_ptr failure;
        try {
            done = node->predicate();
        } catch (...) {
            failure = std::current_exception();
        }
        if (done || failure) {
            node->pending = false;
            node->registration.Dispose();
            node->error = failure;
            node->continuation.resume();
        } else {
            stillWaiting.PushBack(*node);
        }
    }
    _predicates.PrependAll(stillWaiting);
}

bool Scheduler::Register(detail::WaitNode& node, double seconds, const CancellationToken& token) {
    node.id = _nextId++;
    if (token.CanBeCanceled()) {
        const std::uint64_t id = node.id;
        detail::WaitNode* target = &node;
        node.registration = token.Register([this, target, id] {
            if (IsMainThread()) {
                Cancel(*target);
            } else {
                // The wait's coroutine must resume on the main thread.
                Post([this, id] { CancelById(id); });
            }
        });
        if (node.canceledBeforeStart) {
            node.error = Canceled();
            return false;
        }
    }
    switch (node.kind) {
        case detail::WaitKind::GameDelay:
            node.due = _clock.GameTime() + seconds;
            _gameDelays.Push(node);
            break;
        case detail::WaitKind::RealDelay:
            node.due = _clock.RealTime() + seconds;
            _realDelays.Push(node);
            break;
        case detail::WaitKind::NextFrame:
            node.frame = _clock.FrameCount();
            _nextFrames.PushBack(node);
            break;
        case detail::WaitKind::Predicate:
            node.frame = _clock.FrameCount();
            _predicates.PushBack(node);
            break;
    }
    node.pending = true;
    return true;
}

void Scheduler::Unlink(detail::WaitNode& node) noexcept {
    if (node.heapIndex != detail::WaitNode::NoIndex) {
        (node.kind == detail::WaitKind::GameDelay ? _gameDelays : _realDelays).Remove(node);
    } else if (node.list != nullptr) {
        node.list->Remove(node);
    }
}

void Scheduler::Resume(detail::WaitNode& node, std::exception_ptr error) {
    Unlink(node);
    node.pending = false;
    node.registration.Dispose();
    node.error = std::move(error);
    // The node lives in the frame being resumed: nothing may touch it after this.
    node.continuation.resume();
}

void Scheduler::Cancel(detail::WaitNode& node) {
    if (!node.pending) {
        // Cancelled while it registered (the token was cancelled meanwhile).
        node.canceledBeforeStart = true;
        return;
    }
    Resume(node, Canceled());
}

void Scheduler::CancelById(std::uint64_t id) {
    auto find = [id](detail::WaitList& list) -> detail::WaitNode* {
        for (detail::WaitNode* node = list.Front(); node != nullptr; node = node->next) {
            if (node->id == id) {
                return node;
            }
        }
        return nullptr;
    };
    // Rare (a cancellation from another thread), so a scan is fine.
    detail::WaitNode* node = find(_nextFrames);
    if (node == nullptr) {
        node = find(_predicates);
    }
    for (detail::WaitHeap* heap : {&_gameDelays, &_realDelays}) {
        if (node != nullptr) {
            break;
        }
        node = heap->Find(id);
    }
    if (node != nullptr && node->pending) {
        Resume(*node, Canceled());
    }
}

void Scheduler::CancelEverything() {
    for (;;) {
        detail::WaitNode* node = _gameDelays.Top();
        if (node == nullptr) {
            node = _realDelays.Top();
        }
        if (node == nullptr) {
            node = _nextFrames.Front();
        }
        if (node == nullptr) {
            node = _predicates.Front();
        }
        if (node == nullptr) {
            break;
        }
        Resume(*node, Canceled());
    }
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(_postedMutex);
        dropped.swap(_posted);
        _foreignPosted = 0;
    }
    // Destroyed outside the lock: a dropped action may own a task whose frame posts.
    dropped.clear();
}

bool Scheduler::HasPendingWork() const {
    if (PendingWaitCount() > 0) {
        return true;
    }
    std::lock_guard lock(_postedMutex);
    return !_posted.empty();
}

std::optional<double> Scheduler::NextDeadline() const {
    const double now = _clock.RealTime();
    if (!_nextFrames.Empty() || !_predicates.Empty()) {
        return now;
    }
    {
        std::lock_guard lock(_postedMutex);
        if (!_posted.empty()) {
            return now;
        }
    }
    std::optional<double> deadline;
    if (const auto* node = _realDelays.Top()) {
        deadline = node->due;
    }
    if (const auto* node = _gameDelays.Top(); node != nullptr && _clock.TimeScale() > 0.0) {
        const double real = now + (node->due - _clock.GameTime()) / _clock.TimeScale();
        if (!deadline || real < *deadline) {
            deadline = real;
        }
    }
    if (deadline && *deadline < now) {
        deadline = now;
    }
    return deadline;
}

std::size_t Scheduler::PendingWaitCount() const noexcept {
    return _gameDelays.Size() + _realDelays.Size() + _nextFrames.Size() + _predicates.Size();
}

}  // namespace quendle::engine::async
