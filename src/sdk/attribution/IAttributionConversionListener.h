#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quendle::sdk::attribution {

/// Receives the attribution SDK's conversion-data and deep-link answers after the SDK started.
/// The SDK calls it on the main thread. Not owned by the SDK: it must outlive the SDK's use of
/// it (the listener object survives scene changes for that reason).
class IAttributionConversionListener {
public:
    using Data = std::vector<std::pair<std::string, std::string>>;

    virtual ~IAttributionConversionListener() = default;

    virtual void OnConversionDataSuccess(const Data& conversionData) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttribution(const Data& attributionData) = 0;
    virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

}  // namespace quendle::sdk::attribution
