/*
 * Delivers warnings to the handler chosen at construction, with stderr as the fallback.
 */
#include "engine/diagnostics/WarningSink.h"

#include <cstdio>

namespace quendle::engine::diagnostics {

namespace {

// The precision bounds the read, since a string_view need not end in a null.
void WriteToStderr(std::string_view message) {
    std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace

WarningSink::WarningSink() : _handler(&WriteToStderr) {}

WarningSink::WarningSink(Handler handler)
    : _handler(handler ? std::move(handler) : Handler(&WriteToStderr)) {}

void WarningSink::Warn(std::string_view message) const {
    _handler(message);
}

}  // namespace quendle::engine::diagnostics
