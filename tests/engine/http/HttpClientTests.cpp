/*
 * Checks the HTTP client against servers on this machine: one with a set of routes for ordinary
 * exchanges, a raw one for exact bytes or for silence, and one with TLS. Start takes a request and
 * a callback, and the test then waits for socket activity and polls in turn until the callback has
 * stored an outcome. Refused and cancelled requests come back through the same callback, without a
 * poll. Server handlers run on other threads and leave what they received in a record guarded by a
 * mutex, which tests read to see what was really sent. Later tests cover the same exchanges as
 * tasks that can be awaited.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CertificateFiles.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/Task.h"
#include "engine/http/HttpClient.h"
#include "support/Files.h"
#include "support/LoopbackServer.h"
#include "support/RawLoopbackServer.h"
#include "support/TempFolder.h"

namespace quendle::engine::http {
namespace {

using ::testing::HasSubstr;
using tests::LoopbackServer;
using tests::RawLoopbackServer;

// The limit on an answer's decoded body that the tests expect: exactly this many bytes pass and
// one more is refused.
constexpr std::size_t MiB = 1024 * 1024;

std::string Gzip(const std::string& data) {
    z_stream stream{};
    // 15 asks for the largest window, and adding 16 makes zlib write a gzip header and trailer in
    // place of its own format.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings made just above, so it is asked for after them. A buffer
    // of this size lets one deflate call with Z_FINISH complete the whole stream.
    std::string out(deflateBound(&stream, data.size()), '\0');
    // The cast is there because zlib's input pointer is not const by default; deflate only reads
    // through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts off the unused part of the bound, which would otherwise follow the gzip data as zero
    // bytes.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A request to `url`, changed by `edit`.
HttpClientRequest Request(std::string url,
                          const std::function<void(HttpClientRequest&)>& edit = {}) {
    HttpClientRequest request(std::move(url));
    // Calling an empty std::function throws, so the default has to be skipped.
    if (edit) {
        edit(request);
    }
    return request;
}

// What the server saw of the last request.
struct Seen {
    std::string method;
    std::string body;
    httplib::Headers headers;
    // Counts requests to the routes that record, which are the /hello ones and /gzip; the others
    // leave it unchanged.
    int hits = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        _server = std::make_unique<LoopbackServer>([this](httplib::Server& http) { Routes(http); });
    }

    void Routes(httplib::Server& http) {
        // Handlers run on the server's threads while the test reads on its own, hence the lock.
        auto record = [this](const httplib::Request& request) {
            std::lock_guard lock(_seenMutex);
            _seen.method = request.method;
            _seen.body = request.body;
            _seen.headers = request.headers;
            ++_seen.hits;
        };
        // Takes a copy of record, because the handlers are stored by the server and run long after
        // Routes has returned.
        auto hello = [record](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.set_header("X-Reply", "yes");
            response.set_content("hello", "text/plain");
        };
        http.Get("/hello", hello);
        http.Post("/hello", hello);
        http.Put("/hello", hello);
        http.Patch("/hello", hello);
        http.Delete("/hello", hello);
        http.Get(R"(/status/(\d+))", [](const httplib::Request& request,
                                        httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            // A 204 answer must not carry a body, so none is set.
            if (response.status != 204) {
                response.set_content("body of " + std::string(request.matches[1]), "text/plain");
            }
        });
        // The answer has a body of its own, so a test can tell it from the "hello" of the
        // redirect's target.
        http.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/hello", 302);
            response.set_content("moved", "text/plain");
        });
        // Compresses whatever the request said, so it is up to the test to ask for gzip.
        http.Get("/gzip", [record](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.set_header("Content-Encoding", "gzip");
            response.set_content(Gzip("the decoded text"), "text/plain");
        });
        // Small on the wire but twice the limit once decoded, so counting received bytes alone
        // would let it through.
        http.Get("/gzip-bomb", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Encoding", "gzip");
            response.set_content(Gzip(std::string(2 * MiB, 'z')), "text/plain");
        });
        // The length is known here and sent ahead of the body, unlike in the chunked route below.
        http.Get(R"(/bytes/(\d+))", [](const httplib::Request& request,
                                       httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "text/plain");
        });
        // No Content-Length: only the body itself shows its size.
        http.Get(
            R"(/chunked/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
                const std::size_t size = std::stoul(request.matches[1]);
                response.set_chunked_content_provider(
                    "text/plain",
                    [size, sent = std::size_t(0)](std::size_t, httplib::DataSink& sink) mutable {
                        // Sends at most 64 KiB at a time. For 1 MiB that is 16 full chunks, and
                        // the last one brings sent up to size.
                        const std::string chunk(std::min<std::size_t>(64 * 1024, size - sent), 'c');
                        sent += chunk.size();
                        sink.write(chunk.data(), chunk.size());
                        // Ends the chunked body; without it the client would go on waiting for
                        // more.
                        if (sent == size) {
                            sink.done();
                        }
                        return true;
                    });
            });
        // Keeps the request open until the test releases it, which lets a test act while an
        // exchange is surely in flight.
        http.Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
            _server->HoldUntilReleased(std::chrono::seconds(30));
            response.set_content("too late", "text/plain");
        });
    }

    // Polls until `done` holds, sleeping on the client's sockets between polls.
    void Drive(const std::function<bool()>& done) {
        // Bounds the wait, so that an exchange that does not end fails the test and does not hang
        // it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            _client->WaitForActivity(std::chrono::milliseconds(20));
            _client->Poll();
        }
        // A failed ASSERT leaves this function but not the test that called it, so callers still
        // go on after a timeout.
        ASSERT_TRUE(done()) << "the exchange did not end";
    }

    // Runs one request from start to finish. If no outcome came in time, the default one is
    // returned, so the caller's checks fail without reading an empty optional.
    HttpOutcome Exchange(HttpClientRequest request) {
        std::optional<HttpOutcome> outcome;
        _client->Start(std::move(request), [&](HttpOutcome o) { outcome = std::move(o); });
        Drive([&] { return outcome.has_value(); });
        // By the time the callback has run, the client must no longer count the transfer as
        // active.
        EXPECT_FALSE(_client->HasActiveTransfers());
        return outcome.value_or(HttpOutcome());
    }

    HttpOutcome Get(const std::string& url) { return Exchange(HttpClientRequest(url)); }

    // Returns a copy made under the lock, so the caller can look at it while handlers go on
    // recording.
    Seen LastSeen() {
        std::lock_guard lock(_seenMutex);
        return _seen;
    }

    std::unique_ptr<LoopbackServer> _server;
    std::mutex _seenMutex;
    Seen _seen;
    // Declared last and so destroyed first, which ends open transfers while the server and the
    // record still exist.
    std::unique_ptr<HttpClient> _client = std::make_unique<HttpClient>();
};

TEST_F(HttpClientTest, AnyStatusCompletesWithItsBodyAndHeaders) {
    struct Case {
        std::string path;
        long status;
        std::string body;
    };
    for (const Case& c : std::vector<Case>{{"/hello", 200, "hello"},
                                           {"/status/404", 404, "body of 404"},
                                           {"/status/500", 500, "body of 500"},
                                           {"/status/204", 204, ""}}) {
        SCOPED_TRACE(c.path);
        const HttpOutcome outcome = Get(_server->Url(c.path));
        // Completed means that an answer arrived in full; an error status such as 404 or 500 is no
        // failure of the exchange.
        EXPECT_TRUE(outcome.IsCompleted()) << outcome.message;
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.body, c.body);
    }
    const HttpOutcome hello = Get(_server->Url("/hello"));
    // The server sent "X-Reply", so finding it in lower case shows that names are matched without
    // regard to case. The ASSERT guards the dereference on the next line.
    ASSERT_NE(hello.Header("x-reply"), nullptr);
    EXPECT_EQ(*hello.Header("x-reply"), "yes");
    EXPECT_EQ(*hello.Header("Content-Type"), "text/plain");
}

TEST_F(HttpClientTest, ARedirectIsTheOutcomeAndIsNotFollowed) {
    const HttpOutcome outcome = Get(_server->Url("/redirect"));
    EXPECT_TRUE(outcome.IsCompleted());
    EXPECT_EQ(outcome.status, 302);
    EXPECT_EQ(outcome.body, "moved");
    ASSERT_NE(outcome.Header("Location"), nullptr);
    // /redirect does not record and its target /hello does, so a count of zero means that the
    // target was not fetched.
    EXPECT_EQ(LastSeen().hits, 0) << "the redirect target was fetched";
}

TEST_F(HttpClientTest, TheRequestIsSentAsDescribedAndNothingIsAdded) {
    // Byte for byte, as a server receives it.
    RawLoopbackServer capturing([](int fd, const std::atomic<bool>&) {
        tests::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    const HttpOutcome outcome =
        Exchange(Request(capturing.Url("/route?q=1"), [](HttpClientRequest& r) {
            r.method = HttpMethod::Put;
            // An empty value is a case of its own: libcurl takes "Name:" with nothing after it as
            // an order to leave the header out, yet here the header has to be sent.
            r.headers = {{"defKey", "defValue"}, {"X-Empty", ""}};
            r.body = R"({"a":1})";
        }));
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.body, "ok");
    ASSERT_EQ(capturing.Requests().size(), 1u);
    const std::string request = capturing.Requests()[0];
    EXPECT_THAT(request, ::testing::StartsWith("PUT /route?q=1 HTTP/1.1\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\ndefKey: defValue\r\nX-Empty:\r\n"));
    // The body {"a":1} is 7 bytes long, and nothing may come between the length and the blank line
    // or after the body.
    EXPECT_THAT(request, ::testing::EndsWith("\r\nContent-Length: 7\r\n\r\n{\"a\":1}"));
    // Left to itself, libcurl can add some of these, such as a form content type or an Expect
    // header for a body.
    for (const char* absent : {"Content-Type", "Expect", "Accept-Encoding", "Transfer-Encoding"}) {
        EXPECT_THAT(request, ::testing::Not(HasSubstr(absent)));
    }

    // A large body goes in one request, with the caller's content type only.
    Exchange(Request(_server->Url("/hello"), [](HttpClientRequest& r) {
        r.method = HttpMethod::Post;
        r.headers = {{"Content-Type", "application/json"}};
        // Twice the limit that holds for answers, which shows that the limit does not apply to
        // what is sent.
        r.body = std::string(2 * MiB, 'b');
    }));
    Seen seen = LastSeen();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body.size(), 2 * MiB);
    // The header map keeps duplicates, so a second content type added by the client would make
    // this 2.
    EXPECT_EQ(seen.headers.count("Content-Type"), 1u);
    EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/json");

    // With no body given, these methods have to go out with an empty one, Post and Patch included.
    for (HttpMethod method :
         {HttpMethod::Get, HttpMethod::Delete, HttpMethod::Post, HttpMethod::Patch}) {
        EXPECT_EQ(Exchange(HttpClientRequest(_server->Url("/hello"), method)).status, 200)
            << HttpMethodName(method);
        seen = LastSeen();
        EXPECT_EQ(seen.method, HttpMethodName(method));
        EXPECT_EQ(seen.body, "");
    }
}

TEST_F(HttpClientTest, AGzipBodyIsDecodedWhenTheRequestAsksForIt) {
    // The flag makes the client itself ask for gzip. The check on Accept-Encoding below shows that
    // the request said so.
    HttpOutcome outcome =
        Exchange(Request(_server->Url("/gzip"), [](HttpClientRequest& r) { r.acceptGzip = true; }));
    EXPECT_TRUE(outcome.IsCompleted()) << outcome.message;
    EXPECT_EQ(outcome.body, "the decoded text");
    EXPECT_THAT(LastSeen().headers.find("Accept-Encoding")->second, HasSubstr("gzip"));

    // Here the caller writes the header by hand and leaves the flag alone; the body still has to
    // arrive decoded.
    outcome = Exchange(Request(_server->Url("/gzip"), [](HttpClientRequest& r) {
        r.headers = {{"Accept-Encoding", "gzip"}};
    }));
    EXPECT_TRUE(outcome.IsCompleted()) << outcome.message;
    EXPECT_EQ(outcome.body, "the decoded text");
}

TEST_F(HttpClientTest, ADecodedBodyOverTheCapIsRefused) {
    struct Case {
        std::string path;
        bool gzip;
        HttpFailureReason expected;
    };
    // The first two rows sit on either side of the limit, 1048576 and 1048577 bytes. A chunked
    // answer does not announce its size, so there the excess shows only while the body is
    // arriving.
    const std::vector<Case> cases = {
        {"/bytes/" + std::to_string(MiB), false, HttpFailureReason::None},
        {"/bytes/" + std::to_string(MiB + 1), false, HttpFailureReason::TooLarge},
        {"/chunked/" + std::to_string(MiB), false, HttpFailureReason::None},
        {"/chunked/" + std::to_string(3 * MiB), false, HttpFailureReason::TooLarge},
        // A few kilobytes on the wire that inflate to 2 MiB.
        {"/gzip-bomb", true, HttpFailureReason::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpOutcome outcome = Exchange(
            Request(_server->Url(c.path), [&](HttpClientRequest& r) { r.acceptGzip = c.gzip; }));
        EXPECT_EQ(outcome.failure, c.expected) << outcome.message;
        if (c.expected == HttpFailureReason::TooLarge) {
            // The status came before the body grew too large and is kept, while the body is
            // dropped as a whole and not cut to the limit.
            EXPECT_EQ(outcome.status, 200);
            EXPECT_TRUE(outcome.body.empty());
        } else {
            EXPECT_EQ(outcome.body.size(), MiB);
        }
    }
}

TEST_F(HttpClientTest, ARefusedConnectionFails) {
    // The port is one that nothing listens on, so the system refuses the connection at once and no
    // answer exists.
    const HttpOutcome outcome =
        Get("http://127.0.0.1:" + std::to_string(tests::ClosedLoopbackPort()) + "/");
    EXPECT_EQ(outcome.failure, HttpFailureReason::ConnectionFailed) << outcome.message;
    EXPECT_FALSE(outcome.HasResponse());
    EXPECT_FALSE(outcome.message.empty());
}

TEST_F(HttpClientTest, WithoutLibcurlEveryExchangeFailsAtOnceSayingWhyAndWarnsOnce) {
    // Opened when the first exchange starts, or ahead (a name of each case's own: what could not
    // be opened is remembered by name).
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "opened ahead" : "opened by the first exchange");
        const std::string library =
            ahead ? "libquendle-no-such-curl-ahead.so.4" : "libquendle-no-such-curl.so.4";
        std::vector<std::string> warnings;
        HttpClientOptions options;
        options.library = library;
        options.warnings = diagnostics::WarningSink(
            [&](std::string_view message) { warnings.emplace_back(message); });
        _client = std::make_unique<HttpClient>(options);
        if (ahead) {
            _client->OpenLibraryAhead();
        }

        // Two rounds, because the second must fail just like the first and yet add no second
        // warning.
        for (int i = 0; i < 2; ++i) {
            std::optional<HttpOutcome> outcome;
            // Zero is the id of an exchange that was not started. The callback has then already
            // run inside Start, so there is nothing to poll or cancel.
            EXPECT_EQ(_client->Start(HttpClientRequest(_server->Url("/hello")),
                                     [&](HttpOutcome o) { outcome = std::move(o); }),
                      0U);
            ASSERT_TRUE(outcome.has_value()) << "completed before Start returned";
            EXPECT_EQ(outcome->failure, HttpFailureReason::Other);
            EXPECT_NE(outcome->message.find(library), std::string::npos) << outcome->message;
            EXPECT_FALSE(_client->HasActiveTransfers());
        }
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_NE(warnings[0].find(library), std::string::npos) << warnings[0];
    }
}

TEST_F(HttpClientTest, ALibraryOpenedAheadIsLoadedBeforeAnyExchangeAndServesTheFirst) {
    // A copy of the build's libcurl under a path of this test's own, so that what maps it is
    // this client's opening alone.
    void* curl = ::dlopen(QUENDLE_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(curl, nullptr) << ::dlerror();
    Dl_info where{};
    // dladdr turns the address of a function into the path of the file it was loaded from, which
    // gives the library's real location even if it was opened by a bare name.
    ASSERT_NE(::dladdr(::dlsym(curl, "curl_version"), &where), 0);
    tests::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "libquendle-ahead-curl.so.4";
    std::filesystem::copy_file(where.dli_fname, copy);
    HttpClientOptions options;
    options.library = copy.string();
    _client = std::make_unique<HttpClient>(options);
    // Making the client loads nothing yet; without this check, the wait below could succeed for
    // the wrong reason.
    ASSERT_FALSE(tests::ProcessMaps(copy));

    _client->OpenLibraryAhead();
    // The library is opened in the background, so the test watches the process's memory map until
    // the copy shows up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!tests::ProcessMaps(copy) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(tests::ProcessMaps(copy)) << "nothing was opened without an exchange";
    _client->OpenLibraryAhead();  // already opening or open: nothing more

    // The copy is the library named in the options, so this exchange shows that what was opened
    // ahead is fit for use.
    const HttpOutcome outcome = Get(_server->Url("/hello"));
    EXPECT_EQ(outcome.status, 200) << outcome.message;
    EXPECT_EQ(outcome.body, "hello");
}

TEST_F(HttpClientTest, AServerThatNeverAnswersRunsIntoTheTimeoutOrWithoutOneTheStallLimit) {
    RawLoopbackServer silent(RawLoopbackServer::Silent());
    // The server takes the request and stays silent, so only the request's own 0.3 seconds can end
    // the exchange.
    HttpOutcome outcome =
        Exchange(Request(silent.Url("/"), [](HttpClientRequest& r) { r.timeoutSeconds = 0.3; }));
    EXPECT_EQ(outcome.failure, HttpFailureReason::Timeout) << outcome.message;
    EXPECT_FALSE(outcome.HasResponse());

    // Names just one option and leaves the rest at their defaults. Below, a timeout of 0 means the
    // request has none, so the stall limit of one second takes over and is reported as a timeout
    // too.
    _client =
        std::make_unique<HttpClient>(HttpClientOptions{.stallTimeout = std::chrono::seconds(1)});
    outcome =
        Exchange(Request(silent.Url("/"), [](HttpClientRequest& r) { r.timeoutSeconds = 0; }));
    EXPECT_EQ(outcome.failure, HttpFailureReason::Timeout) << outcome.message;
}

TEST_F(HttpClientTest, ASlowAnswerWithinTheRequestsTimeoutIsAnsweredWhateverTheStallLimit) {
    _client =
        std::make_unique<HttpClient>(HttpClientOptions{.stallTimeout = std::chrono::seconds(1)});
    std::optional<HttpOutcome> outcome;
    HttpClientRequest request(_server->Url("/hang"));
    // Far above the stall limit of one second, so the two limits would give different results.
    request.timeoutSeconds = 60;
    _client->Start(std::move(request), [&](HttpOutcome o) { outcome = std::move(o); });
    // The silence is measured from the moment the server has the request, so time spent connecting
    // does not count.
    Drive([&] { return _server->IsHolding(); });
    // Silent for longer than the stall limit, then the answer.
    const auto silentUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    // Polling goes on through the silence, which lasts 1.5 seconds against a limit of 1, so a
    // stall limit wrongly applied would be noticed here.
    while (std::chrono::steady_clock::now() < silentUntil) {
        _client->WaitForActivity(std::chrono::milliseconds(50));
        _client->Poll();
    }
    // The message is read only when the check fails, and in that case there is an outcome to read
    // it from.
    EXPECT_FALSE(outcome) << outcome->message;
    _server->Release();
    Drive([&] { return outcome.has_value(); });
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->IsCompleted()) << outcome->message;
    EXPECT_EQ(outcome->status, 200);
    EXPECT_EQ(outcome->body, "too late");
}

TEST_F(HttpClientTest, CancellingEndsTheExchangeAtOnce) {
    // A list and not a single value, so that a callback run twice would show.
    std::vector<HttpOutcome> outcomes;
    const HttpClient::TransferId id =
        _client->Start(HttpClientRequest(_server->Url("/hang")),
                       [&](HttpOutcome o) { outcomes.push_back(std::move(o)); });
    ASSERT_NE(id, 0u);
    // Waits until the request has reached the server, so that what gets cancelled is truly under
    // way.
    Drive([&] { return _server->IsHolding(); });
    EXPECT_TRUE(_client->HasActiveTransfers());

    EXPECT_TRUE(_client->Cancel(id));
    // No poll lies between Cancel and this check, so the callback has to run before Cancel
    // returns.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].failure, HttpFailureReason::Cancelled);
    EXPECT_FALSE(_client->HasActiveTransfers());
    // The id is no longer known once the exchange has ended, so a second attempt reports false.
    EXPECT_FALSE(_client->Cancel(id));

    _server->Release();
    // The server now sends its answer after all; a few rounds of polling show that it brings no
    // second outcome.
    for (int i = 0; i < 10; ++i) {
        _client->WaitForActivity(std::chrono::milliseconds(10));
        _client->Poll();
    }
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsInFlight) {
    std::optional<HttpOutcome> outcome;
    _client->Start(HttpClientRequest(_server->Url("/hang")),
                   [&](HttpOutcome o) { outcome = std::move(o); });
    _client->Poll();
    // The destructor runs the remaining callbacks, so whatever they refer to has to outlive the
    // client, as outcome does here.
    _client.reset();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->failure, HttpFailureReason::Cancelled);
}

TEST_F(HttpClientTest, ShutdownCancelsWhatIsInFlightAndRefusesEveryLaterExchange) {
    std::vector<HttpOutcome> outcomes;
    _client->Start(HttpClientRequest(_server->Url("/hang")),
                   [&](HttpOutcome o) { outcomes.push_back(std::move(o)); });
    _client->Poll();

    _client->Shutdown();
    ASSERT_EQ(outcomes.size(), 1U);
    EXPECT_EQ(outcomes[0].failure, HttpFailureReason::Cancelled);
    EXPECT_FALSE(_client->HasActiveTransfers());

    // After Shutdown a new request is treated like a cancelled one: its callback runs within Start
    // and the id is 0.
    EXPECT_EQ(_client->Start(HttpClientRequest(_server->Url("/hello")),
                             [&](HttpOutcome o) { outcomes.push_back(std::move(o)); }),
              0U);
    ASSERT_EQ(outcomes.size(), 2U);
    EXPECT_EQ(outcomes[1].failure, HttpFailureReason::Cancelled);
    _client->Shutdown();  // twice is harmless
    // The exchange was already reported by Shutdown, so destroying the client must not report it
    // again.
    _client.reset();
    EXPECT_EQ(outcomes.size(), 2U);
}

TEST_F(HttpClientTest, ACompletionMayStartTheNextExchange) {
    std::optional<HttpOutcome> second;
    _client->Start(HttpClientRequest(_server->Url("/status/404")), [&](HttpOutcome first) {
        EXPECT_EQ(first.status, 404);
        // Start is called here from inside a callback that Poll is running, so the client has to
        // cope with a new transfer appearing while it delivers an outcome.
        _client->Start(HttpClientRequest(_server->Url("/hello")),
                       [&](HttpOutcome o) { second = std::move(o); });
    });
    Drive([&] { return second.has_value(); });
    EXPECT_EQ(second->body, "hello");
}

TEST_F(HttpClientTest, AddressesOtherThanHttpsOrLocalHttpAreRefusedUnsent) {
    const std::string port = std::to_string(_server->Port());
    const std::vector<std::string> refused = {
        "http://example.com/",
        "http://127.0.0.2:" + port + "/hello",
        "http://localhost.example.com:" + port + "/hello",
        "http://0.0.0.0:" + port + "/hello",
        "ftp://127.0.0.1:" + port + "/",
        "file:///etc/passwd",
        "gopher://127.0.0.1:" + port + "/",
        "not a url",
        "",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        std::optional<HttpOutcome> outcome;
        EXPECT_EQ(
            _client->Start(HttpClientRequest(url), [&](HttpOutcome o) { outcome = std::move(o); }),
            0u);
        // Checked without a poll, so the callback must have run inside Start.
        ASSERT_TRUE(outcome.has_value()) << "not completed at once";
        EXPECT_EQ(outcome->failure, HttpFailureReason::RefusedUrl);
        EXPECT_FALSE(_client->HasActiveTransfers());
    }
    EXPECT_EQ(LastSeen().hits, 0);

    // The local development backend is allowed by name too.
    const HttpOutcome local = Get("http://LocalHost:" + port + "/hello");
    // The host is compared without regard to case, so this mixed spelling is accepted.
    EXPECT_TRUE(local.IsCompleted()) << local.message;
    EXPECT_EQ(local.body, "hello");
}

TEST_F(HttpClientTest, HeadersThatWouldBreakTheRequestAreRefusedUnsent) {
    // A line break in a value would begin a header of its own, and a name may be neither empty nor
    // contain a space. The length of 3 keeps the zero byte in the last value; without it the
    // string would end after "a" and be valid.
    for (const auto& header : HttpHeaders{{"X-Injected", "a\r\nHost: evil"},
                                          {"Bad Name", "v"},
                                          {"", "v"},
                                          {"X-Nul", std::string("a\0b", 3)}}) {
        std::optional<HttpOutcome> outcome;
        _client->Start(
            Request(_server->Url("/hello"), [&](HttpClientRequest& r) { r.headers = {header}; }),
            [&](HttpOutcome o) { outcome = std::move(o); });
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->failure, HttpFailureReason::InvalidRequest) << header.first;
    }
    EXPECT_EQ(LastSeen().hits, 0);
}

TEST_F(HttpClientTest, SendCompletesItsTaskWithTheOutcome) {
    // A coroutine that awaits two exchanges in turn, as the request service does.
    auto twoRequests = [this]() -> async::Task<std::string> {
        HttpClientRequest request(_server->Url("/status/404"));
        const HttpOutcome first = co_await _client->Send(request);
        request.url = _server->Url("/hello");
        const HttpOutcome second = co_await _client->Send(request);
        co_return std::to_string(first.status) + " " + second.body;
    };
    // The lambda has a name because a coroutine reaches its captures through the lambda object,
    // which must therefore live until the task is done.
    async::Task<std::string> task = twoRequests();
    EXPECT_FALSE(task.IsCompleted());
    // Nothing but the client is driven here, so polling alone has to carry the coroutine past both
    // of its waits.
    Drive([&] { return task.IsCompleted(); });
    EXPECT_EQ(task.GetResult(), "404 hello");

    // Refusals complete the task at once, as values.
    async::Task<HttpOutcome> refused = _client->Send(HttpClientRequest("http://example.com/"));
    // An exchange refused by Start still has to finish its task, or whoever awaits it would wait
    // for good.
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_EQ(refused.GetResult().failure, HttpFailureReason::RefusedUrl);
}

TEST_F(HttpClientTest, CancellingTheTokenEndsTheSendAtOnce) {
    async::CancellationSource source;
    async::Task<HttpOutcome> task =
        _client->Send(HttpClientRequest(_server->Url("/hang")), source.Token());
    Drive([&] { return _server->IsHolding(); });
    EXPECT_FALSE(task.IsCompleted());

    source.Cancel();
    // No poll comes after Cancel, so the task has to be completed from within that call.
    ASSERT_TRUE(task.IsCompleted());
    // Cancelling shows up as an ordinary outcome, so awaiting code gets a value and no exception.
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_EQ(task.GetResult().failure, HttpFailureReason::Cancelled);
    EXPECT_FALSE(_client->HasActiveTransfers());

    // A token cancelled beforehand sends nothing.
    async::Task<HttpOutcome> late =
        _client->Send(HttpClientRequest(_server->Url("/hello")), source.Token());
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_EQ(late.GetResult().failure, HttpFailureReason::Cancelled);
    EXPECT_FALSE(_client->HasActiveTransfers());
    // The earlier /hang request does not record, so zero here means that /hello was not reached.
    EXPECT_EQ(LastSeen().hits, 0);

    // A token that outlives a completed exchange no longer reaches it.
    async::CancellationSource other;
    async::Task<HttpOutcome> done =
        _client->Send(HttpClientRequest(_server->Url("/hello")), other.Token());
    Drive([&] { return done.IsCompleted(); });
    // The exchange is over, so this cancel must neither change the result nor touch a transfer
    // that no longer exists.
    other.Cancel();
    EXPECT_TRUE(done.GetResult().IsCompleted());
}

TEST(HttpClientTls, AServerCertificateNobodyVouchesForIsRefused) {
    // Declared before the server that uses the certificate files, so it is destroyed after it.
    const tests::TempFolder folder;
    const testing::CertificateFiles files(folder.Path());
    const LoopbackServer::Tls tls{files.certificate, files.key};
    int hits = 0;
    LoopbackServer server(
        [&](httplib::Server& http) {
            http.Get("/", [&](const httplib::Request&, httplib::Response& response) {
                ++hits;
                response.set_content("secret", "text/plain");
            });
        },
        &tls);

    HttpClient client;
    std::optional<HttpOutcome> outcome;
    client.Start(HttpClientRequest(server.Url("/", "https")),
                 [&](HttpOutcome o) { outcome = std::move(o); });
    // There is no fixture here, so the test drives the client itself: at most 1000 rounds of up to
    // 20 ms, about 20 seconds.
    for (int i = 0; i < 1000 && !outcome; ++i) {
        client.WaitForActivity(std::chrono::milliseconds(20));
        client.Poll();
    }
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->failure, HttpFailureReason::TlsFailure) << outcome->message;
    EXPECT_TRUE(outcome->body.empty());
    // The certificate is rejected during the handshake, before any request is sent, so the handler
    // must not have run.
    EXPECT_EQ(hits, 0);
}

}  // namespace
}  // namespace quendle::engine::http
