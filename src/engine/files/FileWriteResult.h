#pragma once

#include <string>

namespace quendle::engine::files {

/// The outcome of a durable write. On failure `step` names the call that failed ("write",
/// "fsync", "rename", ...), `errorNumber` is its errno and `message` a sentence for the log.
struct FileWriteResult {
    bool ok = true;
    std::string step;
    int errorNumber = 0;
    std::string message;

    explicit operator bool() const { return ok; }

    static FileWriteResult Success() { return {}; }
};

}  // namespace quendle::engine::files
