/*
 * In-memory replacements for the attribution and analytics SDKs that keep the events sent to them
 * for later assertions. Both can also write to one shared Journal under a prefix of their own,
 * which shows the order of events across the two. The attribution fake can be made to throw as
 * well.
 */
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/analytics/IAnalyticsSdk.h"
#include "sdk/attribution/IAttributionSdk.h"

namespace quendle::tests {

/// Who received what, across the fake SDKs, in the order it happened.
using Journal = std::vector<std::string>;

class FakeAttributionSdk final : public sdk::attribution::IAttributionSdk {
public:
    struct Sent {
        std::string name;
        // Kept optional so that an event sent without a map stays distinct from one sent with an
        // empty map.
        std::optional<sdk::attribution::AttributionEventValues> values;
    };

    // The journal is not owned and must outlive the fake. With null, events are still collected in
    // the fake's own list.
    explicit FakeAttributionSdk(Journal* journal = nullptr) : _journal(journal) {}

    void Init(const std::optional<std::string>&, const std::optional<std::string>&,
              sdk::attribution::IAttributionConversionListener*) override {}
    void Start() override {}
    void SendEvent(std::string_view eventName,
                   const std::optional<sdk::attribution::AttributionEventValues>& values) override {
        // The throw comes before any recording, so a failed event shows up neither in the list nor
        // in the journal. The setting stays in force until it is reset.
        if (failWith) {
            throw std::runtime_error(*failWith);
        }
        sent.push_back({std::string(eventName), values});
        if (_journal != nullptr) {
            // An event "app_login" is entered as "attribution:app_login".
            _journal->push_back("attribution:" + std::string(eventName));
        }
    }
    std::string GetAttributionId() override { return "id"; }
    void SetIsDebug(bool) override {}
    void Log(std::string_view, std::string_view) override {}

    std::vector<Sent> sent;
    std::optional<std::string> failWith;

private:
    Journal* _journal;
};

class FakeAnalyticsSdk final : public sdk::analytics::IAnalyticsSdk {
public:
    struct Logged {
        std::string name;
        std::vector<sdk::analytics::AnalyticsParameter> parameters;
    };

    explicit FakeAnalyticsSdk(Journal* journal = nullptr) : _journal(journal) {}

    void LogEvent(std::string_view eventName,
                  const std::vector<sdk::analytics::AnalyticsParameter>& parameters) override {
        logged.push_back({std::string(eventName), parameters});
        if (_journal != nullptr) {
            _journal->push_back("analytics:" + std::string(eventName));
        }
    }

    std::vector<Logged> logged;

private:
    Journal* _journal;
};

}  // namespace quendle::tests
