/*
 * Runs HTTP exchanges on one libcurl multi handle without blocking the caller's loop. `Start`
 * checks the address and headers, configures an easy handle and files a `Transfer` under its id;
 * `Poll` lets curl move the data, which arrives through the `Transfer` callbacks, and passes ended
 * ids to `Finish`. `Finish` and `Cancel` both take the transfer out of the map with `Detach`
 * before calling its completion, so whichever comes first wins and the other finds nothing. `Send`
 * wraps `Start` in a task and ties a cancellation token to `Cancel`. `_api` and `_multi` stay null
 * until `OpenLibrary` succeeds, and the map is empty until then.
 */
#include "engine/http/HttpClient.h"

#include <strings.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/CancellationRegistration.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Scheduler.h"
#include "engine/http/CurlApi.h"

namespace quendle::engine::http {

namespace {

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because a `string_view` need not end in a NUL, and because a
    // bare prefix match would take "http" for "https".
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // Line ends are stripped only at the back: curl passes each header line with its trailing CR
    // LF.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// A header name is an HTTP token; a value may not break the header line.
bool IsValidHeader(const std::string& name, const std::string& value) {
    static constexpr std::string_view Separators = "()<>@,;:\\\"/[]?={} \t";
    const bool nameOk = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The cast matters where `char` is signed: a byte of 0x80 or more would otherwise be
        // negative. The range leaves out control characters, space and DEL.
        return u > 0x20 && u < 0x7F && Separators.find(c) == std::string_view::npos;
    });
    // The explicit length 3 keeps the NUL in the search set. CR or LF would start a new header
    // line, and a NUL would cut the value short at the `c_str()` call in `Start`.
    return nameOk && value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

struct UrlHandle {
    explicit UrlHandle(const CurlApi& api) : api(api), url(api.url()) {}
    ~UrlHandle() { api.url_cleanup(url); }
    UrlHandle(const UrlHandle&) = delete;
    UrlHandle& operator=(const UrlHandle&) = delete;

    const CurlApi& api;
    CURLU* url;
};

// The parsed address when it may be fetched, else the reason it may not.
struct CheckedUrl {
    std::unique_ptr<UrlHandle> handle;
    std::string problem;
};

// Curl's own parser reads the address, and `Start` gives this same handle to the transfer, so what
// was checked is what is fetched, with no second parse that could read the text differently.
CheckedUrl CheckUrl(const CurlApi& api, const std::string& text) {
    CheckedUrl checked{std::make_unique<UrlHandle>(api), {}};
    if (!checked.handle->url ||
        api.url_set(checked.handle->url, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        checked.problem = "not a valid http or https address";
        return checked;
    }
    char* scheme = nullptr;
    char* host = nullptr;
    api.url_get(checked.handle->url, CURLUPART_SCHEME, &scheme, 0);
    api.url_get(checked.handle->url, CURLUPART_HOST, &host, 0);
    // Curl allocates both parts and leaves them null when it cannot supply them, so they are
    // copied into strings before being released with curl's own `free`.
    const std::string schemeText = scheme ? scheme : "";
    const std::string hostText = host ? host : "";
    api.free(scheme);
    api.free(host);
    if (EqualsIgnoringCase(schemeText, "https")) {
        return checked;
    }
    if (EqualsIgnoringCase(schemeText, "http") &&
        (hostText == "127.0.0.1" || EqualsIgnoringCase(hostText, "localhost"))) {
        return checked;
    }
    checked.problem = EqualsIgnoringCase(schemeText, "http")
                          ? "plain http is allowed only to 127.0.0.1 and localhost"
                          : "only http and https addresses are fetched";
    return checked;
}

// Groups curl's result codes into the reasons callers can act on; a code not listed becomes
// `Other`. An HTTP status such as 404 is no failure here, because curl reports `CURLE_OK` for it.
HttpFailureReason ReasonOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpFailureReason::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailureReason::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailureReason::HostNotFound;
        case CURLE_COULDNT_CONNECT:
            return HttpFailureReason::ConnectionFailed;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_USE_SSL_FAILED:
            return HttpFailureReason::TlsFailure;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailureReason::TooLarge;
        case CURLE_BAD_CONTENT_ENCODING:
            return HttpFailureReason::DecodeFailure;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return HttpFailureReason::ConnectionLost;
        default:
            return HttpFailureReason::Other;
    }
}

}  // namespace

// Everything one exchange needs until it ends. Curl keeps raw pointers to this object and to its
// body, header list, address and error buffer, so it is neither copied nor moved and lives behind
// a `unique_ptr`, whose own moves leave the address unchanged.
struct HttpClient::Transfer {
    explicit Transfer(const CurlApi& api) : api(api) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    const CurlApi& api;
    TransferId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::unique_ptr<UrlHandle> url;
    std::string requestBody;
    std::size_t maxBodyBytes = 0;
    // Tells `Finish` that `OnBody` stopped the transfer, since curl itself reports that only as a
    // write error.
    bool tooLarge = false;
    HttpOutcome outcome;
    char errorText[CURL_ERROR_SIZE] = {};
    Completion completion;
    // Set by Send: the token's callback, unregistered when the transfer ends.
    async::CancellationRegistration cancellation;
    // Marks the exchange as outside work the main loop awaits, until the transfer goes.
    async::BusyResources::Hold busy;

    // The easy handle goes first, while the list and the members it points to still exist. It must
    // already be off the multi handle, which `Detach` and `Shutdown` see to. A request refused
    // early has null pointers here, which both curl calls accept.
    ~Transfer() {
        api.easy_cleanup(easy);
        api.slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // Counts bytes after any decoding. With a cap of 1000 and 900 held, a chunk of 100 still
        // fits, while one of 200 makes 1100 and stops the transfer without being stored.
        if (transfer->outcome.body.size() + bytes > transfer->maxBodyBytes) {
            transfer->tooLarge = true;
            return 0;  // anything short of `bytes` aborts the transfer
        }
        transfer->outcome.body.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // A new response begins (after an interim 1xx): forget the previous one's fields.
            transfer->outcome.headers.clear();
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            // Splits at the first colon, so "Host: a:80" gives "Host" and "a:80". Repeated names
            // stay separate entries in arrival order; the blank line that ends the headers has no
            // colon and is skipped.
            transfer->outcome.headers.emplace_back(Trim(line.substr(0, colon)),
                                                   Trim(line.substr(colon + 1)));
        }
        return size * count;
    }
};

HttpClient::HttpClient(HttpClientOptions options) : _options(std::move(options)) {}

HttpClient::~HttpClient() {
    // Joined before the rest is torn down; the thread may still be inside `CurlApi::Load`.
    if (_openingAhead.joinable()) {
        _openingAhead.join();
    }
    Shutdown();
    // Curl wants the easy handles removed before the multi handle is cleaned up, so this follows
    // `Shutdown`.
    if (_multi != nullptr) {
        _api->multi_cleanup(Multi(_multi));
    }
}

void HttpClient::OpenLibraryAhead() {
    if (_multi != nullptr || _openingAhead.joinable()) {
        return;
    }
    // CurlApi keeps what it opened (or why it could not) for every later Load of the name; a
    // failure to even try leaves nothing kept, and the first exchange tries again.
    _openingAhead = std::jthread([library = _options.library] {
        // The thread works on its own copy of the name and touches no member of the client. An
        // exception leaving it would end the program, hence the catch-all.
        try {
            std::string ignored;
            CurlApi::Load(library, ignored);
        } catch (...) {
            // Nothing was kept: OpenLibrary loads it again and reports what it finds.
        }
    });
}

std::string HttpClient::OpenLibrary() {
    if (_multi != nullptr) {
        return {};
    }
    // Waits for an opening already under way; `Load` then returns the result kept for that name.
    if (_openingAhead.joinable()) {
        _openingAhead.join();
    }
    std::string error;
    const CurlApi* api = CurlApi::Load(_options.library, error);
    if (api == nullptr) {
        return error;
    }
    void* multi = api->multi_init();
    if (multi == nullptr) {
        return "libcurl could not create a multi handle";
    }
    // Both members are set together, after everything that can fail, so a non-null `_multi`
    // implies a usable `_api`. After a failure both stay null and the next request tries again.
    _api = api;
    _multi = multi;
    const curl_version_info_data* version = _api->version_info(CURLVERSION_NOW);
    if (!(version->features & CURL_VERSION_ASYNCHDNS)) {
        _options.warnings.Warn(
            "http: this libcurl resolves names synchronously; a slow DNS server will stall frames");
    }
    return {};
}

void HttpClient::Shutdown() {
    // Set before any completion runs, so a completion that starts a new exchange is refused
    // instead of adding to the map.
    _closing = true;
    std::vector<std::unique_ptr<Transfer>> ended;
    for (auto& [id, transfer] : _transfers) {
        _api->multi_remove_handle(Multi(_multi), transfer->easy);
        ended.push_back(std::move(transfer));
    }
    // The map is emptied before the completions are called: one that calls `Cancel` gets false and
    // cannot disturb the loop. A second `Shutdown` finds nothing left to end.
    _transfers.clear();
    for (auto& transfer : ended) {
        transfer->completion(
            HttpOutcome::Failed(HttpFailureReason::Cancelled, "the HTTP client was shut down"));
    }
}

HttpClient::TransferId HttpClient::Start(HttpClientRequest request, Completion completion) {
    // Rejected at once, because calling an empty `std::function` would throw later, in the middle
    // of `Poll`.
    if (!completion) {
        throw std::invalid_argument("HttpClient::Start needs a completion");
    }
    if (_closing) {
        completion(
            HttpOutcome::Failed(HttpFailureReason::Cancelled, "the HTTP client is shut down"));
        return 0;
    }
    if (const std::string error = OpenLibrary(); !error.empty()) {
        const std::string message = "the HTTP stack is not available: " + error;
        // Each exchange gets the message, but the log gets it once per client.
        if (!_unavailableWarned) {
            _unavailableWarned = true;
            _options.warnings.Warn("http: " + message);
        }
        completion(HttpOutcome::Failed(HttpFailureReason::Other, message));
        return 0;
    }
    CheckedUrl checked = CheckUrl(*_api, request.url);
    if (!checked.problem.empty()) {
        completion(HttpOutcome::Failed(HttpFailureReason::RefusedUrl,
                                       "refused " + request.url + ": " + checked.problem));
        return 0;
    }

    auto transfer = std::make_unique<Transfer>(*_api);
    // Ids count up from 1 and are not reused, even when the request is refused further down, so 0
    // stays free to mean that nothing is in flight.
    transfer->id = _nextId++;
    transfer->url = std::move(checked.handle);
    transfer->requestBody = std::move(request.body);
    transfer->maxBodyBytes = _options.maxBodyBytes;
    // From here on the parameter is moved from; later refusals must go through
    // `transfer->completion`.
    transfer->completion = std::move(completion);

    // An Accept-Encoding header among the request's own replaces this choice.
    std::string acceptEncoding = request.acceptGzip ? "gzip" : "";
    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        if (!IsValidHeader(name, value)) {
            transfer->completion(HttpOutcome::Failed(HttpFailureReason::InvalidRequest,
                                                     "header \"" + name + "\" cannot be sent"));
            return 0;
        }
        if (EqualsIgnoringCase(name, "Accept-Encoding")) {
            // Through curl's own option, so that curl decodes what it asked for.
            acceptEncoding = value;
            continue;
        }
        hasContentType = hasContentType || EqualsIgnoringCase(name, "Content-Type");
        // "Name:" would tell curl to remove the header; "Name;" sends it with an empty value.
        std::string line = name;
        line += value.empty() ? ";" : ": ";
        line += value;
        transfer->headerList = _api->slist_append(transfer->headerList, line.c_str());
    }
    // curl would add a form Content-Type to every body and "Expect: 100-continue" to large ones.
    if (!hasContentType) {
        transfer->headerList = _api->slist_append(transfer->headerList, "Content-Type:");
    }
    transfer->headerList = _api->slist_append(transfer->headerList, "Expect:");

    transfer->easy = _api->easy_init();
    // "Expect:" is appended for every request, so a null list here means that an append failed.
    if (!transfer->easy || !transfer->headerList) {
        transfer->completion(
            HttpOutcome::Failed(HttpFailureReason::Other, "libcurl could not create a transfer"));
        return 0;
    }
    CURL* easy = transfer->easy;
    _api->easy_setopt(easy, CURLOPT_CURLU, transfer->url->url);
    _api->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Only the given address went through `CheckUrl`, so a 3xx answer is handed to the caller as
    // an ordinary outcome.
    _api->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    _api->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    _api->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which does not mix well with a program that has
    // several threads.
    _api->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The development backend on this machine must not be sent through a proxy.
    _api->easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost");
    if (request.timeoutSeconds > 0) {
        // The request's own timeout governs the whole exchange: no other limit ends it sooner
        // (a slow backend that answers within it is answered).
        const long timeoutMs = std::max(1L, static_cast<long>(request.timeoutSeconds * 1000.0));
        // Curl reads 0 as no limit, hence the floor of 1: 2.5 s gives 2500 ms, and 0.0004 s gives
        // 1 ms instead of 0. The connect limit is set too, because curl's default could end a long
        // request sooner.
        _api->easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        _api->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    } else {
        // No timeout of its own: the client's limits bound it.
        _api->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                          static_cast<long>(_options.connectTimeout.count()));
        // Together with the next option: the transfer fails once it has averaged under 1 byte per
        // second for the stall time. A time of 0 would switch the check off, so it is at least 1.
        _api->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        _api->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                          std::max(1L, static_cast<long>(_options.stallTimeout.count())));
    }
    // Curl takes an empty string here as a request for every encoding it supports, so the option
    // is set only when one was chosen. An announced length then counts encoded bytes: 300 may
    // unpack to 5000, and the cap is left to `OnBody`.
    if (!acceptEncoding.empty()) {
        _api->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, acceptEncoding.c_str());
    } else {
        // Without decoding, the announced length is the body's: refuse an oversized one early.
        _api->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                          static_cast<curl_off_t>(_options.maxBodyBytes));
    }

    // POST, PUT and PATCH count as sending a body even when it is empty, so that a length of 0 is
    // announced. Other methods do so only when given one, and HEAD never does.
    const bool sendsBody =
        request.method != HttpMethod::Head &&
        (!transfer->requestBody.empty() || request.method == HttpMethod::Post ||
         request.method == HttpMethod::Put || request.method == HttpMethod::Patch);
    if (request.method == HttpMethod::Head) {
        _api->easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (sendsBody) {
        // The explicit size lets a body contain NUL bytes. Curl does not copy the data, which is
        // why it was moved into the transfer first.
        _api->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                          static_cast<curl_off_t>(transfer->requestBody.size()));
        _api->easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
        // `CURLOPT_POSTFIELDS` makes the request a POST, so any other method has to put its own
        // name back.
        if (request.method != HttpMethod::Post) {
            _api->easy_setopt(easy, CURLOPT_CUSTOMREQUEST,
                              std::string(HttpMethodName(request.method)).c_str());
        }
    } else if (request.method == HttpMethod::Get) {
        _api->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        _api->easy_setopt(easy, CURLOPT_CUSTOMREQUEST,
                          std::string(HttpMethodName(request.method)).c_str());
    }
    _api->easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    _api->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    _api->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    _api->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    _api->easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    _api->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Carries the id, not the pointer, so that `Poll` can name a transfer that may be gone by the
    // time it is finished.
    _api->easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(transfer->id));

    if (_api->multi_add_handle(Multi(_multi), easy) != CURLM_OK) {
        transfer->completion(
            HttpOutcome::Failed(HttpFailureReason::Other, "libcurl refused the transfer"));
        return 0;
    }
    // Named without the query, which may carry values that belong in no message.
    const std::string& url = request.url;
    transfer->busy = async::HoldBusy("HTTP " + std::string(HttpMethodName(request.method)) + " " +
                                     url.substr(0, url.find_first_of("?#")));
    // Copied out first, since the next line moves the transfer into the map.
    const TransferId id = transfer->id;
    _transfers.emplace(id, std::move(transfer));
    return id;
}

async::Task<HttpOutcome> HttpClient::Send(HttpClientRequest request,
                                          async::CancellationToken cancellationToken) {
    if (cancellationToken.IsCancellationRequested()) {
        return async::Task<HttpOutcome>::FromResult(
            HttpOutcome::Failed(HttpFailureReason::Cancelled, "the request was cancelled"));
    }
    async::CompletionSource<HttpOutcome> source;
    async::Task<HttpOutcome> task = source.GetTask();
    const TransferId id = Start(std::move(request), [source](HttpOutcome outcome) mutable {
        source.TrySetResult(std::move(outcome));
    });
    // An id of 0 means the outcome is already in the task, so there is nothing left to cancel.
    if (id != 0 && cancellationToken.CanBeCanceled()) {
        // Registered before it is stored: a token cancelled meanwhile runs Cancel(id) right here,
        // and the transfer is gone by the time Register returns.
        async::CancellationRegistration registration =
            cancellationToken.Register([this, id] { Cancel(id); });
        if (const auto it = _transfers.find(id); it != _transfers.end()) {
            it->second->cancellation = std::move(registration);
        }
    }
    return task;
}

std::unique_ptr<HttpClient::Transfer> HttpClient::Detach(TransferId id) {
    const auto it = _transfers.find(id);
    if (it == _transfers.end()) {
        return nullptr;
    }
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    _transfers.erase(it);
    // Curl requires the easy handle to leave the multi handle before it is freed, and the caller
    // may destroy the returned transfer at once.
    _api->multi_remove_handle(Multi(_multi), transfer->easy);
    return transfer;
}

bool HttpClient::Cancel(TransferId id) {
    std::unique_ptr<Transfer> transfer = Detach(id);
    if (!transfer) {
        return false;
    }
    // Headers and body received so far stay in the outcome, and the status is read while the easy
    // handle still exists.
    HttpOutcome outcome = std::move(transfer->outcome);
    outcome.failure = HttpFailureReason::Cancelled;
    outcome.message = "the request was cancelled";
    _api->easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &outcome.status);
    Completion completion = std::move(transfer->completion);
    // The transfer goes before the completion runs, releasing its busy hold and token
    // registration. The completion was moved out beforehand because it would otherwise be
    // destroyed along with it.
    transfer.reset();
    completion(std::move(outcome));
    return true;
}

void HttpClient::Poll() {
    // Also keeps `_api` from being used while it is still null.
    if (_transfers.empty()) {
        return;
    }
    int running = 0;
    _api->multi_perform(Multi(_multi), &running);

    // Collect first: a completion may start or cancel transfers, which changes curl's queue.
    std::vector<std::pair<TransferId, CURLcode>> ended;
    int queued = 0;
    while (CURLMsg* message = _api->multi_info_read(Multi(_multi), &queued)) {
        if (message->msg == CURLMSG_DONE) {
            void* id = nullptr;
            _api->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &id);
            ended.emplace_back(reinterpret_cast<TransferId>(id), message->data.result);
        }
    }
    // If the first completion cancels the second transfer in this list, `Finish` no longer finds
    // that id and returns, so its completion is not called twice.
    for (const auto& [id, code] : ended) {
        Finish(id, code);
    }
}

void HttpClient::Finish(TransferId id, int curlCode) {
    std::unique_ptr<Transfer> transfer = Detach(id);
    if (!transfer) {
        return;
    }
    const auto code = static_cast<CURLcode>(curlCode);
    HttpOutcome outcome = std::move(transfer->outcome);
    _api->easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &outcome.status);
    // Checked before the general error case: a stop by `OnBody` would otherwise be reported as
    // `Other`. The partial body is dropped here, while other failures keep what arrived.
    if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        outcome.failure = HttpFailureReason::TooLarge;
        outcome.message =
            "the response body is larger than " + std::to_string(transfer->maxBodyBytes) + " bytes";
        outcome.body.clear();
    } else if (code != CURLE_OK) {
        outcome.failure = ReasonOf(code);
        // The error buffer holds curl's more detailed text but may be empty, and then the generic
        // text for the code is used. Either is copied before the transfer is destroyed.
        outcome.message = transfer->errorText[0] ? transfer->errorText : _api->easy_strerror(code);
    }
    Completion completion = std::move(transfer->completion);
    transfer.reset();
    completion(std::move(outcome));
}

void HttpClient::WaitForActivity(std::chrono::milliseconds maxWait) {
    if (_transfers.empty() || maxWait.count() <= 0) {
        return;
    }
    // This only waits: the data is read and completions are called by the next `Poll`.
    _api->multi_poll(Multi(_multi), nullptr, 0, static_cast<int>(maxWait.count()), nullptr);
}

}  // namespace quendle::engine::http
