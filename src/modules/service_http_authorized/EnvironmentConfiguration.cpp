/*
 * Completes one backend environment with values found in environment variables. The secret is
 * taken as it stands, while the port is checked and then written into the server URL, replacing a
 * port already there. The secret is handled first, so it has already been updated if the port step
 * throws.
 */
#include "modules/service_http_authorized/EnvironmentConfiguration.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace quendle::modules::service_http_authorized {

namespace {

int ParsePort(std::string_view text, const std::string& variable) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // Parsing stops at the first character that is not a digit, so `end` must reach the end of the
    // text: "8787x" is refused there, and "70000" by the range test.
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) {
        throw std::runtime_error("The environment variable " + variable + " holds \"" +
                                 std::string(text) + "\", not a port between 1 and 65535");
    }
    return port;
}

// "scheme://host[:port][/path]" with the port replaced (or added).
std::string WithPort(const std::string& url, int port) {
    const std::size_t schemeEnd = url.find("://");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (schemeEnd == std::string::npos || url.rfind("http", 0) != 0) {
        throw std::runtime_error("The server URL \"" + url + "\" is not an http(s) address");
    }
    const std::size_t hostStart = schemeEnd + 3;
    // Without a path, find gives npos; min turns it into the URL's length, so the tail appended
    // below is empty.
    const std::size_t hostEnd = std::min(url.find('/', hostStart), url.size());
    std::string_view authority(url.data() + hostStart, hostEnd - hostStart);
    // A colon after the last "]" (IPv6 literals are bracketed) starts the port.
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    // In "[::1]:8080" the last colon follows the bracket and is cut off with the port; in "[::1]"
    // it lies inside the address and stays.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        authority = authority.substr(0, colon);
    }
    if (authority.empty()) {
        throw std::runtime_error("The server URL \"" + url + "\" has no host");
    }
    return url.substr(0, hostStart) + std::string(authority) + ":" + std::to_string(port) +
           url.substr(hostEnd);
}

}  // namespace

EnvironmentConfiguration::EnvironmentConfiguration(service_http_authorized::Environment environment,
                                                   std::string serverUrl, std::string secret)
    : environment(environment), serverUrl(std::move(serverUrl)), _secret(std::move(secret)) {}

void EnvironmentConfiguration::ApplySettings(
    const std::function<const char*(const char*)>& getEnvironment) {
    const auto read = [&](const std::string& name) -> const char* {
        if (name.empty()) {
            return nullptr;
        }
        return getEnvironment ? getEnvironment(name.c_str()) : std::getenv(name.c_str());
    };
    // Null keeps the present secret, such as one given to the constructor; a variable set to empty
    // text replaces it with an empty one.
    if (const char* secret = read(secretVariable)) {
        _secret = secret;
    }
    // Here an empty variable counts as unset and leaves the URL alone.
    if (const char* port = read(portVariable); port != nullptr && *port != '\0') {
        serverUrl = WithPort(serverUrl, ParsePort(port, portVariable));
    }
}

}  // namespace quendle::modules::service_http_authorized
