/*
 * Turns the configuration asset into a record that requests can be built from. Text is read from a
 * file or passed in, parsed, and then completed with secrets and ports from environment variables.
 * The result is handed back only after the first Production entry has been found to hold a secret.
 */
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "utils/field_json/FieldJson.h"

namespace quendle::modules::service_http_authorized {

void AuthorizedRequestBuilderConfiguration::ApplySettings(
    const std::function<const char*(const char*)>& getEnvironment) {
    // Covers Development entries too, so a bad port in an entry the builder would skip still
    // throws.
    for (auto& environment : environments) {
        environment.ApplySettings(getEnvironment);
    }
    // A separate pass, since secrets are filled in by the loop above. It stops at the first
    // Production entry, the one the builder picks: a second one with a secret does not make up for
    // a first without.
    for (const auto& environment : environments) {
        if (environment.Environment() != service_http_authorized::Environment::Production) {
            continue;
        }
        if (environment.Secret().empty()) {
            throw std::runtime_error(
                "The Production backend has no signing secret: set the environment variable " +
                (environment.secretVariable.empty() ? std::string("named by secretVariable")
                                                    : environment.secretVariable));
        }
        return;
    }
    throw std::runtime_error("The backend configuration lists no Production environment");
}

AuthorizedRequestBuilderConfiguration AuthorizedRequestBuilderConfiguration::Load(
    std::string_view assetText, const std::function<const char*(const char*)>& getEnvironment) {
    auto read = utils::field_json::Read<AuthorizedRequestBuilderConfiguration>(assetText);
    if (!read) {
        throw std::runtime_error("The backend configuration is not valid: " + read.Error());
    }
    AuthorizedRequestBuilderConfiguration configuration = std::move(read).Value();
    configuration.ApplySettings(getEnvironment);
    return configuration;
}

AuthorizedRequestBuilderConfiguration AuthorizedRequestBuilderConfiguration::LoadFile(
    const std::filesystem::path& file,
    const std::function<const char*(const char*)>& getEnvironment) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // Fails when the file did not open; an empty file passes and reaches Load as empty text.
    if (!stream) {
        throw std::runtime_error("Cannot read the backend configuration " + file.string());
    }
    return Load(text.str(), getEnvironment);
}

}  // namespace quendle::modules::service_http_authorized
