#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/consent/IConsentSdk.h"

namespace quendle::tests {

/// A consent SDK whose answers the test gives by hand, when it likes.
class FakeConsentSdk final : public sdk::consent::IConsentSdk {
public:
    void Update(const sdk::consent::ConsentRequestParameters& parameters,
                Completion onUpdated) override {
        requests.push_back(parameters);
        pendingUpdate = std::move(onUpdated);
    }
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override {
        ++formRequests;
        pendingDismissal = std::move(onDismissed);
    }
    bool CanRequestAds() const override { return canRequestAds; }
    void Reset() override { ++resets; }

    /// The consent server answers (no error, or this message).
    void AnswerUpdate(std::optional<std::string> errorMessage = std::nullopt) {
        auto callback = std::move(pendingUpdate);
        pendingUpdate = nullptr;
        callback(errorMessage ? std::optional(sdk::consent::FormError{2, *errorMessage})
                              : std::nullopt);
    }
    /// The player closes the form (or the SDK found none required).
    void Dismiss(std::optional<std::string> errorMessage = std::nullopt) {
        auto callback = std::move(pendingDismissal);
        pendingDismissal = nullptr;
        callback(errorMessage ? std::optional(sdk::consent::FormError{1, *errorMessage})
                              : std::nullopt);
    }

    std::vector<sdk::consent::ConsentRequestParameters> requests;
    Completion pendingUpdate;
    Completion pendingDismissal;
    int formRequests = 0;
    int resets = 0;
    bool canRequestAds = true;
};

}  // namespace quendle::tests
