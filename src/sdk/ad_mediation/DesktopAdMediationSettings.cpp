/*
 * Builds the simulator's settings from a JSON object, laying what is given over the default
 * values. The readers share one rule: an absent member leaves its target alone, and a present one
 * that fails its check ends the reading with std::invalid_argument. A prefix of quoted names is
 * passed down to them, so the message gives the full path of the member at fault. Members with
 * unknown names are ignored.
 */
#include "sdk/ad_mediation/DesktopAdMediationSettings.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace quendle::sdk::ad_mediation {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fault(const std::string& member, std::string_view expected) {
    throw std::invalid_argument("Desktop SDK settings: \"adMediation\"." + member + " must be " +
                                std::string(expected));
}

std::string Name(const std::string& prefix, const char* member) {
    return prefix + "\"" + member + "\"";
}

// A member present as JSON null does not count as absent: it is found, and then fails the reader's
// type check.
const Json* Member(const Json& section, const char* name) {
    const auto found = section.find(name);
    return found == section.end() ? nullptr : &*found;
}

void ReadNumber(const Json& section, const std::string& prefix, const char* name, double& target,
                double min, double max, std::string_view expected) {
    if (const Json* value = Member(section, name)) {
        if (!value->is_number()) {
            Fault(Name(prefix, name), expected);
        }
        const double number = value->get<double>();
        // The bounds are inclusive, so 0 and 1 are both valid rates. NaN needs the finite test, as
        // it compares false with both bounds and would slip past them.
        if (!std::isfinite(number) || number < min || number > max) {
            Fault(Name(prefix, name), expected);
        }
        target = number;
    }
}

void ReadInt(const Json& section, const std::string& prefix, const char* name, int& target) {
    if (const Json* value = Member(section, name)) {
        if (!value->is_number_integer() ||
            value->get<std::int64_t>() < std::numeric_limits<int>::min() ||
            value->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            Fault(Name(prefix, name), "a whole number");
        }
        target = value->get<int>();
    }
}

void ReadText(const Json& section, const std::string& prefix, const char* name,
              std::string& target) {
    if (const Json* value = Member(section, name)) {
        if (!value->is_string()) {
            Fault(Name(prefix, name), "a text");
        }
        target = value->get<std::string>();
    }
}

// As an upper bound this excludes no finite number, which leaves only the lower bound to decide.
constexpr double Unbounded = std::numeric_limits<double>::max();

void ReadFormat(const Json& section, const char* name, DesktopAdMediationSettings::Format& format,
                bool canFailDisplay) {
    const Json* value = Member(section, name);
    if (value == nullptr) {
        return;
    }
    const std::string prefix = std::string("\"") + name + "\".";
    if (!value->is_object()) {
        Fault(std::string("\"") + name + "\"", "an object");
    }
    ReadNumber(*value, prefix, "loadLatencySeconds", format.loadLatencySeconds, 0, Unbounded,
               "a number of seconds, 0 or more");
    ReadNumber(*value, prefix, "fillRate", format.fillRate, 0, 1, "a number from 0 to 1");
    ReadInt(*value, prefix, "noFillErrorCode", format.noFillErrorCode);
    // Banners are read with this off, so display members given for them are skipped rather than
    // rejected.
    if (canFailDisplay) {
        ReadNumber(*value, prefix, "displayFailureRate", format.displayFailureRate, 0, 1,
                   "a number from 0 to 1");
        ReadInt(*value, prefix, "displayErrorCode", format.displayErrorCode);
    }
    if (const Json* ads = Member(*value, "ads")) {
        if (!ads->is_array() || ads->empty()) {
            Fault(Name(prefix, "ads"), "a list of at least one ad");
        }
        // A given list replaces the default ads instead of adding to them. An empty one is refused
        // above because the SDK picks ads modulo the size of the list.
        format.ads.clear();
        for (std::size_t i = 0; i < ads->size(); ++i) {
            const Json& entry = (*ads)[i];
            const std::string adPrefix = prefix + "\"ads\"[" + std::to_string(i) + "].";
            if (!entry.is_object()) {
                // Drops the dot meant for a member name: "rewarded"."ads"[1]. is reported as
                // "rewarded"."ads"[1] when the second entry is not an object.
                Fault(adPrefix.substr(0, adPrefix.size() - 1), "an object");
            }
            DesktopAdMediationSettings::Ad ad;
            ReadText(entry, adPrefix, "networkName", ad.networkName);
            ReadNumber(entry, adPrefix, "revenue", ad.revenue, 0, Unbounded,
                       "a revenue in dollars, 0 or more");
            format.ads.push_back(std::move(ad));
        }
    }
}

}  // namespace

DesktopAdMediationSettings DesktopAdMediationSettings::FromJson(const Json& section) {
    if (!section.is_object()) {
        throw std::invalid_argument("Desktop SDK settings: \"adMediation\" must be an object");
    }
    DesktopAdMediationSettings settings;
    ReadNumber(section, "", "initializationDelaySeconds", settings.initializationDelaySeconds, 0,
               Unbounded, "a number of seconds, 0 or more");
    if (const Json* seed = Member(section, "randomSeed")) {
        // Compared as 64 bits before narrowing: 4294967296 cut to 32 bits would become 0, which
        // the SDK takes as a request for a random seed. Negative numbers and fractions fail the
        // unsigned test.
        if (!seed->is_number_unsigned() ||
            seed->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
            Fault("\"randomSeed\"", "a whole number from 0 to 4294967295");
        }
        settings.randomSeed = seed->get<std::uint32_t>();
    }
    ReadFormat(section, "interstitial", settings.interstitial, true);
    ReadFormat(section, "rewarded", settings.rewarded, true);
    ReadFormat(section, "banner", settings.banner, false);
    // These members belong to rewarded ads alone, so ReadFormat does not read them. The section is
    // known to be an object here, because ReadFormat has already thrown for anything else.
    if (const Json* rewarded = Member(section, "rewarded"); rewarded != nullptr) {
        ReadNumber(*rewarded, "\"rewarded\".", "rewardCountdownSeconds",
                   settings.rewardCountdownSeconds, 0, Unbounded, "a number of seconds, 0 or more");
        ReadText(*rewarded, "\"rewarded\".", "rewardLabel", settings.rewardLabel);
        ReadInt(*rewarded, "\"rewarded\".", "rewardAmount", settings.rewardAmount);
    }
    return settings;
}

}  // namespace quendle::sdk::ad_mediation
