#pragma once

#include <string>
#include <utility>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::modules::service_http_authorized::installers {

/// In place of `AuthorizedHttpServiceInstaller` when the backend cannot be used (its
/// configuration cannot be applied: no signing secret, for example): the same contracts, with
/// `IAuthorizedHttpRequestService` -> `OfflineAuthorizedHttpRequestService` (nothing is ever
/// sent; every request fails with `reason`) and an `AuthorizedRequestBuilder` over a
/// configuration that holds one Production environment without address or secret.
class OfflineAuthorizedHttpServiceInstaller final : public engine::container::IInstaller {
public:
    explicit OfflineAuthorizedHttpServiceInstaller(std::string reason)
        : _reason(std::move(reason)) {}

    void InstallBindings(engine::container::DiContainer& container) override;

private:
    std::string _reason;
};

}  // namespace quendle::modules::service_http_authorized::installers
