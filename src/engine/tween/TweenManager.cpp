/*
 * Keeps the cores of running tweens in two lists and advances them once per Update. New cores join
 * _tweens directly, or wait in _added while an update is walking _tweens, and are merged at its
 * end. Queries and KillAll look at both lists, so they also hold in the middle of an update. The
 * current manager is one plain pointer shared by all instances.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace quendle::engine::tween {

namespace {

TweenManager* s_current = nullptr;

}  // namespace

TweenManager::~TweenManager() {
    // Runs while this manager can still be current, so awaiters resumed by the kill still find it;
    // tweens they make here are killed by a later round of KillAll.
    KillAll(false);
    if (s_current == this) {
        s_current = nullptr;
    }
}

TweenManager& TweenManager::Current() {
    if (s_current == nullptr) {
        throw std::logic_error("TweenManager::Current: no tween manager is current");
    }
    return *s_current;
}

TweenManager* TweenManager::TryCurrent() noexcept {
    return s_current;
}

void TweenManager::MakeCurrent() noexcept {
    s_current = this;
}

// The previous pointer is saved before MakeCurrent overwrites it, so nested scopes must end in
// reverse order.
TweenManager::CurrentScope::CurrentScope(TweenManager& manager) noexcept : _previous(s_current) {
    manager.MakeCurrent();
}

TweenManager::CurrentScope::~CurrentScope() {
    s_current = _previous;
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, double duration) {
    return Add(std::make_shared<detail::TweenCore>(std::move(getter), std::move(setter), endValue,
                                                   duration));
}

Tween TweenManager::Rotate(std::function<float()> getter, std::function<void(float)> setter,
                           float endDegrees, double duration, RotateMode mode) {
    auto core = std::make_shared<detail::TweenCore>(std::move(getter), std::move(setter),
                                                    endDegrees, duration);
    // Both are set before Add hands the core out. The mode has to be passed on explicitly because
    // a core's own default is Full, while Rotate's is Shortest.
    core->isRotation = true;
    core->rotateMode = mode;
    return Add(std::move(core));
}

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    (_updating ? _added : _tweens).push_back(core);
    return Tween(std::move(core));
}

void TweenManager::Update(double gameDeltaSeconds) {
    if (!std::isfinite(gameDeltaSeconds) || gameDeltaSeconds < 0.0) {
        throw std::invalid_argument("TweenManager::Update: the delta must be finite and >= 0");
    }
    if (_updating) {
        throw std::logic_error("TweenManager::Update: called from inside an update");
    }
    _updating = true;
    // By index: a callback may make tweens (they go to _added) but never shrinks the list.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: a callback or resumed awaiter may drop every other reference meanwhile.
        const std::shared_ptr<detail::TweenCore> core = _tweens[i];
        core->Advance(gameDeltaSeconds);
    }
    // Finished cores go first, then new ones are appended, which keeps the order of making: if B
    // of [A, B, C] ends and its callback makes D, the list becomes [A, C], then [A, C, D].
    std::erase_if(_tweens, [](const auto& core) { return core->IsFinished(); });
    for (auto& core : _added) {
        _tweens.push_back(std::move(core));
    }
    // The moved-from entries are null and must go before a query such as ActiveCount dereferences
    // them.
    _added.clear();
    _updating = false;
}

bool TweenManager::HasActiveTweens() const {
    return ActiveCount() > 0;
}

double TweenManager::FrameRate() const {
    double rate = 0.0;
    for (const auto* list : {&_tweens, &_added}) {
        for (const auto& core : *list) {
            if (!core->IsFinished()) {
                rate = std::max(rate, core->frameRate);
            }
        }
    }
    return rate;
}

std::size_t TweenManager::ActiveCount() const {
    const auto active = [](const auto& core) { return !core->IsFinished(); };
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), active) +
                                    std::count_if(_added.begin(), _added.end(), active));
}

void TweenManager::KillAll(bool complete) {
    // On copies, so this may run inside an update; killing resumes awaiters, which may make
    // new tweens: repeat until a round finds nothing left to end.
    for (bool endedAny = true; endedAny;) {
        endedAny = false;
        auto snapshot = _tweens;
        snapshot.insert(snapshot.end(), _added.begin(), _added.end());
        for (const auto& core : snapshot) {
            // Also skips cores that an earlier kill in this round ended through its callbacks.
            if (core->IsFinished()) {
                continue;
            }
            endedAny = true;
            if (complete) {
                core->Complete();
            } else {
                core->Kill();
            }
        }
    }
    // Inside an update the lists must keep their size, as Update indexes _tweens up to a count
    // taken at its start; its own erase drops the finished cores later.
    if (!_updating) {
        _tweens.clear();
        _added.clear();
    }
}

}  // namespace quendle::engine::tween
