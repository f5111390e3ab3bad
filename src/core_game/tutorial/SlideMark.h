#pragma once

namespace quendle::core_game::tutorial {

/// How a cell of a tutorial picture is drawn.
enum class SlideMark {
    Plain,      ///< an ordinary cell
    Highlight,  ///< one of the cells the tip talks about
    Odd,        ///< an odd number the tip counts (drawn round)
    Even,       ///< an even number the tip counts (drawn square)
};

}  // namespace quendle::core_game::tutorial
