#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "sdk/attribution/IAttributionConversionListener.h"
#include "sdk/attribution/IAttributionSdk.h"

namespace quendle::modules::analytics {

/// The attribution SDK's listener, a component on its own screen object that survives scene
/// changes (the SDK keeps calling it for the whole run, so the object must outlive the SDK's
/// use of it). It only forwards every answer to the SDK's own log, tagged with the callback's
/// name. Main thread.
class AppsflyerListener final : public engine::scene::Component,
                                public sdk::attribution::IAttributionConversionListener {
public:
    explicit AppsflyerListener(std::shared_ptr<sdk::attribution::IAttributionSdk> sdk);

    void OnConversionDataSuccess(const Data& conversionData) override;
    void OnConversionDataFail(const std::string& error) override;
    void OnAppOpenAttribution(const Data& attributionData) override;
    void OnAppOpenAttributionFailure(const std::string& error) override;

protected:
    void Awake() override;

private:
    std::shared_ptr<sdk::attribution::IAttributionSdk> _sdk;
};

}  // namespace quendle::modules::analytics
