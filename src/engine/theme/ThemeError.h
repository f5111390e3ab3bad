#pragma once

#include <stdexcept>

namespace quendle::engine::theme {

/// A theme that cannot be read (the message names the JSON path and the fault, e.g.
/// `$.tokens.surface: a token is a number, a colour ...`), a token that a theme lacks or that is
/// not of the kind asked for, or a theme that cannot replace the one in effect.
class ThemeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quendle::engine::theme
