/*
 * Registers the shared options on a CLI11 parser and ties each to a field of the caller's
 * settings. The fields are filled later, during the parse, where CLI11 runs an option's check
 * before its callback, so the callbacks convert text that has already passed. Options left out
 * leave the settings as they were.
 */
#include "engine/app/AppCommandLine.h"

#include <string>

#include "engine/render/RendererKind.h"

namespace quendle::engine::app {

void AddAppOptions(CLI::App& cli, AppSettings& settings) {
    cli.add_flag("--headless", settings.headless,
                 "Run without a window: software rendering into an offscreen frame");
    cli.add_option_function<std::string>(
           "--renderer",
           [&settings](const std::string& value) {
               // Runs only when the option is given, so otherwise an unset renderer stays unset.
               settings.renderer = render::ParseRendererKind(value);
           },
           "software or accelerated (default: accelerated when a GPU is present)")
        ->check(CLI::IsMember({"software", "accelerated"}));
    cli.add_option_function<std::string>(
           "--window",
           [&settings](const std::string& value) {
               const auto x = value.find('x');
               // For 540x960, x is 3: characters 0 to 2 give the width and those from 4 on the
               // height.
               settings.windowWidth = std::stoi(value.substr(0, x));
               settings.windowHeight = std::stoi(value.substr(x + 1));
           },
           "Window size in points, WIDTHxHEIGHT (default 540x960)")
        ->check([](const std::string& value) -> std::string {
            const auto x = value.find('x');
            // Turns away 540, x960 and 540x, then signs, spaces and a second x, so both halves are
            // non-empty and hold digits only.
            if (x == std::string::npos || x == 0 || x + 1 >= value.size() ||
                value.find_first_not_of("0123456789x") != std::string::npos ||
                value.find('x', x + 1) != std::string::npos) {
                return "expected WIDTHxHEIGHT, e.g. 540x960";
            }
            return {};
        });
    cli.add_option("--fps", settings.targetFrameRate, "Frame rate cap (default 60)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--vsync", settings.vsync, "Wait for the display's refresh when presenting");
    cli.add_flag("--show-damage", settings.showDamage,
                 "Outline the parts of the window each frame redraws");
    cli.add_option_function<double>(
           "--fixed-step",
           [&settings](double dt) {
               settings.fixedTimeStep = true;
               settings.fixedDeltaTime = dt;
           },
           "Advance every frame by DT seconds without waiting (e.g. 0.016667)")
        ->check(CLI::PositiveNumber);
}

}  // namespace quendle::engine::app
