#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/http/HttpClientOptions.h"
#include "engine/http/HttpClientRequest.h"
#include "engine/http/HttpOutcome.h"
#include "engine/http/IHttpClient.h"

namespace quendle::engine::http {

struct CurlApi;

/// The HTTP client over libcurl's multi interface, driven by the main loop: `Poll()` once per
/// frame moves every exchange in flight as far as it can go without waiting, and calls the
/// completions of those that ended. libcurl is opened at run time on the first exchange. Nothing
/// ever blocks the loop (names are resolved on curl's resolver threads).
///
/// Every exchange: TLS verification on (peer and host name, system trust store), redirects not
/// followed, the request's total timeout (or, for a request without one, a connect timeout and
/// a stall limit) and a cap on the decoded body (`HttpClientOptions`). An exchange in flight is
/// busy outside the loop (engine::async::BusyResources) until it ends. Plain http is allowed to
/// 127.0.0.1 and localhost only (the development backend); other http addresses are refused before
/// anything is sent.
///
/// Main thread only: `Start`, `Cancel`, `Poll` and the destructor run on the same thread, and
/// completions are called on it, from `Poll` (or from `Start`, `Cancel` or the destructor, as
/// noted). A completion may start or cancel other exchanges.
class HttpClient final : public IHttpClient {
public:
    /// Identifies an exchange in flight; 0 is never used.
    using TransferId = std::uint64_t;
    using Completion = std::function<void(HttpOutcome)>;

    /// Opens nothing yet: libcurl is opened (`CurlApi`) when the first exchange starts, so a run
    /// that sends nothing never maps it.
    explicit HttpClient(HttpClientOptions options = {});
    /// Shutdown, then frees the client.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// See `IHttpClient::Send`. Built on `Start` and `Cancel`.
    async::Task<HttpOutcome> Send(HttpClientRequest request,
                                  async::CancellationToken cancellationToken = {}) override;

    /// For a run that will send (a backend is configured): starts opening libcurl on a thread
    /// of its own, so that the libraries it brings are loaded while the caller goes on. The first
    /// exchange then waits only for what is left of the opening. Opening it ahead fails as
    /// opening it then would: the exchanges fail the same way. Does nothing when libcurl is
    /// already open or being opened.
    void OpenLibraryAhead();

    /// Starts an exchange; `completion` is called exactly once with its outcome. A request that is
    /// refused (address, headers) completes before `Start` returns, which then returns 0; so does
    /// every request when libcurl cannot be opened (`Other`, the message says why; the first such
    /// failure is also a warning).
    TransferId Start(HttpClientRequest request, Completion completion);

    /// Ends the exchange at once: the connection is dropped and the completion is called with
    /// `Cancelled` before this returns. False when `id` is not in flight (already completed).
    bool Cancel(TransferId id);

    /// Ends every exchange still in flight (each completion is called with `Cancelled` before
    /// this returns) and refuses every later one the same way. For an owner that shuts down
    /// while others may still hold the client. Safe to call twice.
    void Shutdown();

    /// Advances every exchange without blocking and completes those that ended. Call once per
    /// frame.
    void Poll();

    /// True while some exchange is in flight: the loop should keep polling (and not sleep long).
    bool HasActiveTransfers() const { return !_transfers.empty(); }

    /// Sleeps until network activity or `maxWait`, whichever is first; returns at once when
    /// nothing is in flight. For loops that would otherwise sleep a whole frame.
    void WaitForActivity(std::chrono::milliseconds maxWait);

private:
    struct Transfer;

    // Opens libcurl and makes the multi handle on first use; the reason when it cannot.
    std::string OpenLibrary();
    void Finish(TransferId id, int curlCode);
    std::unique_ptr<Transfer> Detach(TransferId id);

    HttpClientOptions _options;
    const CurlApi* _api = nullptr;
    void* _multi = nullptr;  // CURLM*, kept out of the header; made with `_api`
    std::unordered_map<TransferId, std::unique_ptr<Transfer>> _transfers;
    TransferId _nextId = 1;
    bool _closing = false;
    bool _unavailableWarned = false;
    std::jthread _openingAhead;  // joined before the first exchange opens libcurl
};

}  // namespace quendle::engine::http
