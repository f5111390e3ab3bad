/*
 * Starts the application: reserves memory, subscribes to the preloader's retry request and runs
 * the scene context. A composition failure is logged and shown on the preloader if there is one. A
 * retry request posts a restart that goes through the same RunContext, so a second failure is
 * handled the same way.
 */
#include "main/ApplicationEntryPoint.h"

#include <exception>
#include <string>

#include "engine/async/Scheduler.h"
#include "logger/managers/LogManager.h"
#include "main/RootGameController.h"
#include "utils/native_heap/NativeHeapControl.h"

namespace quendle::main {

void ApplicationEntryPoint::Start() {
    _logger = logger::managers::LogManager::GetLogger<ApplicationEntryPoint>();
    _logger->Debug("Additional reserved memory: {0} MB", reservedMemory);
    utils::native_heap::NativeHeapControl::ReserveMemory(static_cast<long long>(reservedMemory) *
                                                         MegaByte);
    _logger->Debug("Application installing started!");
    // Subscribed before the first run, so that a retry can be requested as soon as that run fails.
    if (auto* cover = preloader.Get()) {
        _retry = cover->RetryRequested.SubscribeScoped([this] { OnRetryRequested(); });
    }
    RunContext(false);
}

void ApplicationEntryPoint::RunContext(bool restart) {
    ++_startupRuns;
    try {
        if (restart) {
            sceneApplicationContext->Restart();
        } else {
            sceneApplicationContext->Run();
        }
    } catch (const std::exception& error) {
        _logger->Error(error, "The application could not be composed");
        if (auto* cover = preloader.Get()) {
            cover->ShowStartupFailure(std::string(RootGameController::StartupFailedMessage));
        }
    }
}

void ApplicationEntryPoint::OnRetryRequested() {
    // Requests arriving while a restart is queued are dropped, so several taps give one restart.
    if (_retryPending) {
        return;
    }
    _retryPending = true;
    // Not inside the retry button's tap: disposing the context destroys screens and the tap's
    // handlers are still running.
    const engine::scene::Ref<ApplicationEntryPoint> self(this);
    engine::async::Post([self] {
        ApplicationEntryPoint* entryPoint = self.Get();
        if (entryPoint == nullptr) {
            return;
        }
        // Cleared before the run, so that a request made after another failure is accepted.
        entryPoint->_retryPending = false;
        // RunContext raises the counter itself, hence the + 1: with the counter at 1 this logs run
        // 2.
        entryPoint->_logger->Information("Starting the application again (run {0})",
                                         entryPoint->_startupRuns + 1);
        if (auto* cover = entryPoint->preloader.Get()) {
            cover->ShowLoader();
        }
        entryPoint->RunContext(true);
    });
}

}  // namespace quendle::main
