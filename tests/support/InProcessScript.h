#pragma once

#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/app/App.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"

namespace quendle::main::testing {

/// Runs script lines against a game assembled in this process. A failed script ends the test
/// there (GoogleTest reports the exception with the script's output): whatever the test would
/// check after it could only report the consequences of the failure.
inline void RunScript(engine::app::App& app, const std::string& lines, const std::string& name) {
    std::ostringstream out;
    const auto result =
        engine::script::ScriptRunner(app, out).Run(engine::script::Script::Parse(lines, name));
    if (result.exitCode != 0) {
        throw std::runtime_error("the " + name + " script failed:\n" + out.str());
    }
}

}  // namespace quendle::main::testing
