#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/async/CancellationRegistration.h"

namespace quendle::engine::async::detail {

enum class WaitKind : std::uint8_t { GameDelay, RealDelay, NextFrame, Predicate };

class WaitList;

/// One pending wait of the scheduler. It lives in the awaiting coroutine's frame; the scheduler
/// links it into a heap (delays) or a list (frames, predicates) and never owns it.
struct WaitNode {
    static constexpr std::size_t NoIndex = std::numeric_limits<std::size_t>::max();

    WaitKind kind = WaitKind::NextFrame;
    double due = 0.0;        // delays: the clock time at which the wait ends
    std::uint64_t id = 0;    // unique per scheduler; orders equal deadlines
    std::int64_t frame = 0;  // frames and predicates: the frame it started waiting in
    std::size_t heapIndex = NoIndex;
    WaitNode* prev = nullptr;
    WaitNode* next = nullptr;
    WaitList* list = nullptr;
    std::function<bool()> predicate;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    CancellationRegistration registration;
    bool pending = false;
    bool canceledBeforeStart = false;
};

/// Intrusive FIFO of waits: O(1) append, pop and removal from anywhere.
class WaitList {
public:
    bool Empty() const noexcept { return _head == nullptr; }
    std::size_t Size() const noexcept { return _size; }
    WaitNode* Front() const noexcept { return _head; }

    void PushBack(WaitNode& node) noexcept {
        node.list = this;
        node.prev = _tail;
        node.next = nullptr;
        if (_tail != nullptr) {
            _tail->next = &node;
        } else {
            _head = &node;
        }
        _tail = &node;
        ++_size;
    }

    void Remove(WaitNode& node) noexcept {
        if (node.prev != nullptr) {
            node.prev->next = node.next;
        } else {
            _head = node.next;
        }
        if (node.next != nullptr) {
            node.next->prev = node.prev;
        } else {
            _tail = node.prev;
        }
        node.prev = node.next = nullptr;
        node.list = nullptr;
        --_size;
    }

    WaitNode* PopFront() noexcept {
        WaitNode* node = _head;
        if (node != nullptr) {
            Remove(*node);
        }
        return node;
    }

    /// Moves every node of `other` in front of this list's nodes, keeping their order.
    void PrependAll(WaitList& other) noexcept {
        while (other._tail != nullptr) {
            WaitNode& node = *other._tail;
            other.Remove(node);
            node.list = this;
            node.prev = nullptr;
            node.next = _head;
            if (_head != nullptr) {
                _head->prev = &node;
            } else {
                _tail = &node;
            }
            _head = &node;
            ++_size;
        }
    }

private:
    WaitNode* _head = nullptr;
    WaitNode* _tail = nullptr;
    std::size_t _size = 0;
};

/// Binary min-heap of delays by (due, id) whose nodes know their index, so a cancelled delay is
/// removed in O(log n) and a frame with nothing due costs one comparison. The keys are kept in
/// the heap's own array so sifting compares without touching the nodes (they live in scattered
/// coroutine frames).
class WaitHeap {
public:
    bool Empty() const noexcept { return _entries.empty(); }
    std::size_t Size() const noexcept { return _entries.size(); }
    WaitNode* Top() const noexcept { return _entries.empty() ? nullptr : _entries.front().node; }

    void Push(WaitNode& node) {
        _entries.push_back(Entry{node.due, node.id, &node});
        node.heapIndex = _entries.size() - 1;
        SiftUp(node.heapIndex);
    }

    void Remove(WaitNode& node) noexcept {
        const std::size_t index = node.heapIndex;
        const std::size_t last = _entries.size() - 1;
        node.heapIndex = WaitNode::NoIndex;
        if (index != last) {
            _entries[index] = _entries[last];
            _entries.pop_back();
            _entries[index].node->heapIndex = index;
            SiftDown(index);
            SiftUp(index);
        } else {
            _entries.pop_back();
        }
    }

    /// Linear search by id, for the rare cancellation that arrives from another thread.
    WaitNode* Find(std::uint64_t id) const noexcept {
        for (const Entry& entry : _entries) {
            if (entry.id == id) {
                return entry.node;
            }
        }
        return nullptr;
    }

private:
    struct Entry {
        double due;
        std::uint64_t id;
        WaitNode* node;
    };

    static bool Before(const Entry& a, const Entry& b) noexcept {
        return a.due < b.due || (a.due == b.due && a.id < b.id);
    }

    void Place(std::size_t index, const Entry& entry) noexcept {
        _entries[index] = entry;
        entry.node->heapIndex = index;
    }

    void SiftUp(std::size_t index) noexcept {
        const Entry moving = _entries[index];
        while (index > 0) {
            const std::size_t parent = (index - 1) / 2;
            if (!Before(moving, _entries[parent])) {
                break;
            }
            Place(index, _entries[parent]);
            index = parent;
        }
        Place(index, moving);
    }

    void SiftDown(std::size_t index) noexcept {
        const std::size_t size = _entries.size();
        const Entry moving = _entries[index];
        for (;;) {
            const std::size_t left = 2 * index + 1;
            if (left >= size) {
                break;
            }
            std::size_t smallest = left;
            if (left + 1 < size && Before(_entries[left + 1], _entries[left])) {
                smallest = left + 1;
            }
            if (!Before(_entries[smallest], moving)) {
                break;
            }
            Place(index, _entries[smallest]);
            index = smallest;
        }
        Place(index, moving);
    }

    std::vector<Entry> _entries;
};

}  // namespace quendle::engine::async::detail
