/*
 * Gives out tokens over one shared state and passes cancellation on to it. A linked source
 * registers callbacks on its parents' tokens, and its own state then holds those registrations
 * until Dispose or the end of that state.
 */
#include "engine/async/CancellationSource.h"

#include "engine/async/detail/CancellationState.h"

namespace quendle::engine::async {

CancellationSource::CancellationSource() : _state(std::make_shared<detail::CancellationState>()) {}

CancellationToken CancellationSource::Token() const noexcept {
    return CancellationToken(_state);
}

bool CancellationSource::IsCancellationRequested() const noexcept {
    return _state->IsCancellationRequested();
}

void CancellationSource::Cancel() {
    _state->Cancel();
}

void CancellationSource::Dispose() noexcept {
    _state->DisposeParentRegistrations();
}

CancellationSource CancellationSource::CreateLinked(const std::vector<CancellationToken>& tokens) {
    CancellationSource linked;
    std::weak_ptr<detail::CancellationState> weak = linked._state;
    std::vector<CancellationRegistration> registrations;
    registrations.reserve(tokens.size());
    for (const auto& token : tokens) {
        if (!token.CanBeCanceled()) {
            continue;
        }
        // The parent holds only a weak reference: a linked source nobody keeps goes away.
        registrations.push_back(token.Register([weak] {
            if (auto state = weak.lock()) {
                state->Cancel();
            }
        }));
        // A parent already cancelled runs the callback inside Register, so the linked source is
        // cancelled by now and further parents would add nothing.
        if (linked.IsCancellationRequested()) {
            break;
        }
    }
    // Left in the local vector, the registrations would be undone on return.
    linked._state->AdoptParentRegistrations(std::move(registrations));
    return linked;
}

}  // namespace quendle::engine::async
