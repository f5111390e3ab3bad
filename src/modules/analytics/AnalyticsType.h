#pragma once

#include <string>
#include <type_traits>

namespace quendle::modules::analytics {

/// Which sinks an event goes to (flags). A sink of kind K receives an event requested with
/// flags F exactly when F contains K.
enum class AnalyticsType : int {
    Firebase = 1,
    Appsflyer = 2,
    All = 3,
};

constexpr AnalyticsType operator|(AnalyticsType a, AnalyticsType b) noexcept {
    return static_cast<AnalyticsType>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr AnalyticsType operator&(AnalyticsType a, AnalyticsType b) noexcept {
    return static_cast<AnalyticsType>(static_cast<int>(a) & static_cast<int>(b));
}

/// F & K equals K.
constexpr bool Contains(AnalyticsType flags, AnalyticsType kind) noexcept {
    return (flags & kind) == kind;
}

/// "Firebase", "Appsflyer", "All", or the number for a value without a member.
std::string AnalyticsTypeName(AnalyticsType type);

}  // namespace quendle::modules::analytics
