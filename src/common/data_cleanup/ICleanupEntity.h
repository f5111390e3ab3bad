#pragma once

namespace quendle::common::data_cleanup {

/// A holder of player data that the user-data deletion wipes. `Cleanup` runs synchronously on
/// the main thread, in registration order with the other participants; a failure stops the
/// deletion.
class ICleanupEntity {
public:
    virtual ~ICleanupEntity() = default;

    /// Throws when this participant would refuse its cleanup. Asked of every participant before
    /// any of them cleans, so that a refusal changes nothing at all; the default accepts.
    virtual void EnsureCanCleanup() {}
    virtual void Cleanup() = 0;
};

}  // namespace quendle::common::data_cleanup
