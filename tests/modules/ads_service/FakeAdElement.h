/*
 * Replaces a real ad element with one whose state is public: tests set readiness, revenue and
 * failure, and read back counters and recorded payloads. An asynchronous show stays pending until
 * the test completes the answer, while loads finish at once.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "modules/ads_service/IAdsElement.h"

namespace quendle::modules::ads_service::testing {

/// An element whose readiness and revenue a test sets; ShowAsync waits for the test's answer.
class FakeAdElement final : public IAdsElement {
public:
    explicit FakeAdElement(ads_service::AdElementType type, double revenue = 0.0,
                           std::string network = "Network")
        : info(revenue, std::move(network)), _type(type) {}

    bool IsReady() const override { return ready; }
    ads_service::AdElementType AdElementType() const override { return _type; }
    ads_service::AdElementInfo AdElementInfo() const override { return info; }
    // The payload is recorded before the failure check, so a failing show still counts as an
    // attempt. As this is a coroutine, the exception ends up in the returned task and surfaces
    // when the result is read.
    engine::async::Task<bool> ShowAsync(AdsShowPayload payload) override {
        shown.push_back(payload);
        if (failShow) {
            throw std::runtime_error("the SDK failed");
        }
        co_return co_await answer.GetTask();
    }
    void Init() override { ++inits; }
    engine::async::Task<void> Load() override {
        ++loads;
        return engine::async::Task<void>::CompletedTask();
    }
    void Show(AdsShowPayload payload) override { syncShown.push_back(std::move(payload)); }
    void Hide() override { ++hides; }

    bool ready = false;
    bool failShow = false;
    ads_service::AdElementInfo info;
    // Shared by all asynchronous shows of this element, so one result answers each of them; it may
    // be set before or after the show starts.
    engine::async::CompletionSource<bool> answer;
    std::vector<AdsShowPayload> shown;
    // Kept apart from shown, so a test can tell which of the two show calls was used.
    std::vector<AdsShowPayload> syncShown;
    int inits = 0;
    int loads = 0;
    int hides = 0;

private:
    ads_service::AdElementType _type;
};

}  // namespace quendle::modules::ads_service::testing
