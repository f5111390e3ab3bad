#pragma once

#include <string>

namespace quendle::common::storage {

/// Text values by key, kept across restarts.
class IStorage {
public:
    virtual ~IStorage() = default;

    /// The text stored under `key`, or the empty text when there is none. Callers treat the
    /// empty text as "no data".
    virtual std::string Read(const std::string& key) = 0;
    /// Stores `newValue` under `key`, replacing what was there.
    virtual void Write(const std::string& key, const std::string& newValue) = 0;
};

}  // namespace quendle::common::storage
