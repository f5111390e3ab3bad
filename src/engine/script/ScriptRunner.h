#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/app/App.h"
#include "engine/scene/Ref.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptResult.h"

namespace quendle::engine::script {

/// Runs a script against an app in place of App::Run. The app should run on a fixed time step
/// (AppSettings::fixedTimeStep): the runner then owns time. Each frame advances the clock by
/// the fixed step, except while work outside the loop is pending (the scheduler's
/// BusyResources: an HTTP exchange, an SDK thread about to answer, a file write being awaited,
/// or an answer posted from another thread and not yet run): frames then run without advancing
/// it, so the answer arrives at the same moment of game time however long it takes on the wall
/// clock. Every wait and every `wait` and `wait-until-*` limit is therefore game time, and a run
/// is the same on every machine and in every build, headless or in the window. One piece of
/// outside work may hold time still for at most the busy limit on the wall clock (`busy-limit`,
/// by default Script::DefaultBusyLimit); past it the run fails naming it.
///
/// Input goes in as real SDL events handled in the next frame's input phase: a tap is a left
/// mouse press and release at the centre of the node (through the camera of its canvas layer),
/// so hit-testing, blockers and disabled controls apply as for a player. A tap on a node that is
/// missing or inactive fails the run.
///
/// The run ends at the first failed command (exit code 1, the message names the script line
/// and what was found instead), at `quit` or after the last command (exit code 0). A game that
/// quits on its own before the script has ended fails the run too. `hold SECONDS` hands the
/// app back to the wall clock for that long, paced as in play (the frame cap, sleeping while
/// idle), so that a measurer can read what a screen costs as a player sees it. `log` lines and the
/// outcome go to `out`. Main thread.
class ScriptRunner {
public:
    ScriptRunner(app::App& app, std::ostream& out);

    ScriptResult Run(const Script& script);

private:
    struct Failure {
        std::string what;
    };

    void Execute(const ScriptCommand& command);
    void Frame();
    void Tap(const ScriptCommand& command);
    void Key(const ScriptCommand& command);
    void Type(const ScriptCommand& command);
    /// Runs the game on the wall clock, paced as in play, for `seconds`; logs how long it took
    /// and how many frames it drew.
    void Hold(double seconds);
    void WaitGameTime(double seconds, const ScriptCommand& command);
    void WaitUntil(const ScriptCommand& command);
    scene::Node* Find(const std::string& path) const;
    scene::Node& Require(const std::string& path) const;
    /// The text shown at `path`, or why there is none.
    bool ReadText(const std::string& path, std::string& text) const;

    /// The last path looked up and what it named, while the tree keeps its shape: the waits
    /// ask for the same path every frame.
    struct FoundNode {
        std::string path;
        std::uint64_t treeVersion = 0;
        scene::Ref<scene::Node> node;
        bool valid = false;
    };

    app::App& _app;
    std::ostream& _out;
    mutable FoundNode _found;
    bool _quit = false;
    double _busyLimit = Script::DefaultBusyLimit;
};

}  // namespace quendle::engine::script
