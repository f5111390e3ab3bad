#pragma once

#include <cstdint>
#include <memory>

#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "logger/ILogger.h"
#include "preloader/Preloader.h"
#include "utils/scene_context/SceneContextComponent.h"

namespace quendle::main {

/// The first scene's entry point. When its view first becomes active it logs, reserves
/// `reservedMemory` MB of extra heap and runs the scene's service-container context
/// (`sceneApplicationContext`), which composes every service and initializes the root
/// controller.
///
/// The start-up can fail (a screen or setting that does not load, a start-up step that fails):
/// the root controller then shows the failure on the preloader, and the preloader's retry comes
/// back here, which disposes the scene context and runs it again from the beginning, with fresh
/// services. A composition that fails outright is logged and shown the same way. Main thread.
class ApplicationEntryPoint : public engine::scene::Component {
public:
    static constexpr std::int64_t MegaByte = 1048576;

    engine::scene::Ref<utils::scene_context::SceneContextComponent> sceneApplicationContext;
    int reservedMemory = 10;
    /// The preloader whose retry runs the start-up again (optional).
    engine::scene::Ref<preloader::Preloader> preloader;

    static void DescribeLayout(engine::layout::ComponentType<ApplicationEntryPoint>& type) {
        type.Reference("sceneApplicationContext", &ApplicationEntryPoint::sceneApplicationContext)
            .Field("reservedMemory", &ApplicationEntryPoint::reservedMemory)
            .Reference("preloader", &ApplicationEntryPoint::preloader);
    }

    /// How many times the start-up has been run (1 after the first start, more after retries).
    [[nodiscard]] int StartupRuns() const { return _startupRuns; }

protected:
    void Start() override;

private:
    void RunContext(bool restart);
    void OnRetryRequested();

    std::shared_ptr<logger::ILogger> _logger;
    engine::events::ScopedSubscription _retry;
    int _startupRuns = 0;
    bool _retryPending = false;
};

}  // namespace quendle::main
