/*
 * Binds the stored switch to its interface as a single instance, so users resolving it share one
 * value and one event.
 */
#include "core_game/line_sums/LineSumsInstaller.h"

#include "core_game/line_sums/ILineSumSettings.h"
#include "core_game/line_sums/LineSumSettings.h"

namespace quendle::core_game::line_sums {

void LineSumsInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<LineSumSettings>().As<ILineSumSettings>().AsSingle();
}

}  // namespace quendle::core_game::line_sums
