#pragma once

#include <memory>
#include <string_view>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "modules/consent/ConsentSettings.h"

namespace quendle::modules::consent::installers {

/// The consent service: its settings (the configuration asset "ConsentSettings") as an
/// instance, and `IConsentService` as one instance of `ConsentTimeoutDecorator` when
/// `useTimeoutLogic` is set, of `ConsentService` otherwise. Needs the logger contract and
/// sdk::consent::IConsentSdk.
class ConsentServiceInstaller final : public engine::container::IInstaller {
public:
    explicit ConsentServiceInstaller(ConsentSettings settings = {})
        : settings(std::make_shared<ConsentSettings>(std::move(settings))) {}

    /// Reads the settings asset's text (field JSON; members left out keep their defaults). A
    /// text that does not read is a configuration fault: std::invalid_argument with the reason.
    static ConsentServiceInstaller FromSettingsJson(std::string_view text);

    void InstallBindings(engine::container::DiContainer& container) override;

    std::shared_ptr<ConsentSettings> settings;
};

}  // namespace quendle::modules::consent::installers
