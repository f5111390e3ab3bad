// quendle-dev-backend: the development backend the game logs in to and fetches its
// configuration from, on 127.0.0.1. Runs until SIGINT or SIGTERM.

#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "dev_backend/DevBackendServer.h"

namespace {

// Strips only trailing CR and LF, so a line end added by an editor does not become part of the
// signing secret, while spaces are kept: "abc \r\n" gives "abc ".
std::string ReadSecretFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("Cannot read the secret file " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string secret = text.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) {
        secret.pop_back();
    }
    return secret;
}

// An empty variable counts as unset, so a blank value stops the start-up instead of becoming the
// secret.
std::string ReadSecretVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') {
        throw std::runtime_error("The environment variable " + name + " holds no secret");
    }
    return value;
}

// Written beside and renamed into place, so a script waiting for the file never reads it half
// written.
void WritePortFile(const std::string& path, int port) {
    // The partial file sits in the same directory as the target, so the rename stays on one file
    // system, where it replaces an older port file in a single step.
    const std::string partial = path + ".partial";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the rename.
    std::ofstream(partial) << port << '\n';
    std::filesystem::rename(partial, path);
}

}  // namespace

// Parses the options, then loads the secret, blocks the stop signals, starts the server and sleeps
// until a signal arrives. Options are bound to variables that already hold their defaults, so one
// left out keeps its default. A standard exception after parsing ends in a message on stderr and
// EXIT_FAILURE.
int main(int argc, char** argv) {
    quendle::dev_backend::BackendSettings settings;
    std::string secretVariable;
    std::string secretFile;
    std::string portFile;
    std::string database = "dev_backend.sqlite3";
    std::string configs = QUENDLE_DEV_BACKEND_DEFAULT_CONFIGS;
    // Durations pass through plain integers so that the options take bare numbers; they start from
    // the defaults in settings and become durations again after parsing.
    long long maxClockSkew = settings.maxClockSkew.count();
    long long tokenLifetime = settings.tokenLifetime.count();
    long long idleTimeout = settings.connections.idleTimeout.count();
    long long requestReadTimeout = settings.connections.requestReadTimeout.count();
    long long writeTimeout = settings.connections.writeTimeout.count();

    CLI::App app{
        "Development backend of Magic Squares: login and remote configuration on "
        "127.0.0.1"};
    app.add_option("--port", settings.port, "Port on 127.0.0.1; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--port-file", portFile, "Write the port being served to this file");
    app.add_option("--end-point", settings.endPoint, "Path segment naming the game")
        ->capture_default_str();
    auto* secretEnvOption = app.add_option(
        "--secret-env", secretVariable, "Read the signing secret from this environment variable");
    auto* secretFileOption =
        app.add_option("--secret-file", secretFile, "Read the signing secret from this file");
    // Giving both is a parse error; giving neither passes the parser and is caught after it.
    secretEnvOption->excludes(secretFileOption);
    app.add_option("--database", database, "SQLite file of devices and accounts")
        ->capture_default_str();
    // The file check applies to a path given on the command line, not to the built-in default.
    app.add_option("--configs", configs, "JSON object served as \"configs\"")
        ->check(CLI::ExistingFile)
        ->capture_default_str();
    app.add_option("--max-clock-skew", maxClockSkew, "Seconds a request's ts may be off")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--remembered-requests", settings.rememberedRequests,
                   "Signed requests remembered at most to refuse one sent again")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--rate-limit", settings.requestsPerMinute, "Requests per device per minute")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--token-lifetime", tokenLifetime, "Seconds an access token stays valid")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--tokens-per-device", settings.tokensPerDevice,
                   "Valid tokens a device may hold; a further login drops its oldest")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--ab-tests", settings.abTests, "A/B experiment ids every account is put in")
        ->delimiter(',')
        ->capture_default_str();
    app.add_option("--max-body-bytes", settings.maxBodyBytes, "Largest request body accepted")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // There is no positive-number check here because 0 is a valid choice; the same holds for
    // --connections-per-client.
    app.add_option("--worker-threads", settings.connections.workerThreads,
                   "Threads serving connections; 0 sizes the pool to the machine")
        ->capture_default_str();
    app.add_option("--idle-timeout-ms", idleTimeout,
                   "Milliseconds a connection may wait before its request begins")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--request-read-timeout-ms", requestReadTimeout,
                   "Milliseconds a request may take to arrive whole, head and body")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--write-timeout-ms", writeTimeout,
                   "Milliseconds one write of an answer may wait for the client")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--requests-per-connection", settings.connections.requestsPerConnection,
                   "Requests answered on a kept-alive connection before it is closed")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--connections-per-client", settings.connections.connectionsPerClient,
                   "Connections one client address may have open; 0 allows half the workers")
        ->capture_default_str();
    // Returns from main on a bad option or --help, so in those cases no secret is read and no
    // database is opened.
    CLI11_PARSE(app, argc, argv);

    try {
        if (secretVariable.empty() && secretFile.empty()) {
            throw std::runtime_error("Give the signing secret with --secret-env or --secret-file");
        }
        settings.secret =
            secretFile.empty() ? ReadSecretVariable(secretVariable) : ReadSecretFile(secretFile);
        settings.databasePath = database;
        settings.configsPath = configs;
        // Each unit must match the option's help text: these two are in seconds, the three
        // connection timeouts below in milliseconds.
        settings.maxClockSkew = std::chrono::seconds(maxClockSkew);
        settings.tokenLifetime = std::chrono::seconds(tokenLifetime);
        settings.connections.idleTimeout = std::chrono::milliseconds(idleTimeout);
        settings.connections.requestReadTimeout = std::chrono::milliseconds(requestReadTimeout);
        settings.connections.writeTimeout = std::chrono::milliseconds(writeTimeout);

        // Signals are taken by sigwait below, so every thread started from here blocks them.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // A new thread inherits its creator's mask, so this must come before the server is built.
        // Otherwise a SIGTERM could reach a thread that does not block it, and the default action
        // would end the process without getting to Stop.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);

        quendle::dev_backend::DevBackendServer server(settings);
        server.Start();
        // Comes after Start because Port() is 0 until then, and with --port 0 the real number is
        // known only once the socket is bound. A script that sees the new file can therefore
        // connect at once.
        if (!portFile.empty()) {
            WritePortFile(portFile, server.Port());
        }
        std::cout << "quendle-dev-backend listening on http://127.0.0.1:" << server.Port() << "/"
                  << settings.endPoint << "/" << std::endl;

        int received = 0;
        // The main thread sleeps here while the server's own threads answer requests. A signal
        // that arrived after the mask was set is still pending and is taken at once.
        sigwait(&signals, &received);
        spdlog::info("Stopping on signal {}", received);
        server.Stop();
    } catch (const std::exception& error) {
        // If a step after Start throws, such as the rename of the port file, unwinding has already
        // destroyed the server, and so stopped it, before this message is printed.
        std::cerr << "quendle-dev-backend: " << error.what() << std::endl;
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
