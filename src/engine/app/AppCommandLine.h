#pragma once

#include <CLI/CLI.hpp>

#include "engine/app/AppSettings.h"

namespace quendle::engine::app {

/// The command-line options every executable that opens the app loop shares:
/// --headless, --renderer software|accelerated, --window WIDTHxHEIGHT, --fps N, --vsync,
/// --fixed-step [DT]. They write into `settings`, which must outlive the parse.
void AddAppOptions(CLI::App& cli, AppSettings& settings);

}  // namespace quendle::engine::app
