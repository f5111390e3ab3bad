/*
 * Runs a real DevBackendServer on the loopback address and checks its answers to good, wrong,
 * repeated and half-sent requests. A test calls Start with its settings before any request, since
 * the helpers take the port from the running server. Content is then stamped, written as field
 * JSON, signed and posted, and the reply comes back as an Answer with its parsed JSON. Tests of
 * idle, slow or surplus connections hold RawConnection sockets open beside a normal HTTP login.
 * The server, its database folder and the last timestamp belong to the fixture, so tests share
 * nothing and can run in any order.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/config_service/RemoteConfigs.h"
#include "dev_backend/DevBackendServer.h"
#include "modules/login_service/LoginRequestData.h"
#include "modules/login_service/LoginResponseData.h"
#include "modules/remote_segmentation/RemoteData.h"
#include "modules/service_http_authorized/AuthorizedRequest.h"
#include "modules/service_http_authorized/CustomMD5Encryptor.h"
#include "modules/service_http_authorized/RequestSigner.h"
#include "modules/service_http_authorized/ResponseData.h"
#include "support/TempFolder.h"
#include "utils/field_json/FieldJson.h"

namespace field_json = quendle::utils::field_json;
using nlohmann::ordered_json;
using quendle::common::config_service::RemoteConfigs;
using quendle::dev_backend::BackendSettings;
using quendle::dev_backend::DevBackendServer;
using quendle::modules::login_service::LoginRequestData;
using quendle::modules::login_service::LoginResponseData;
using quendle::modules::remote_segmentation::RemoteData;
using quendle::modules::service_http_authorized::AuthorizedRequest;
using quendle::modules::service_http_authorized::CustomMD5Encryptor;
using quendle::modules::service_http_authorized::RequestSigner;
using quendle::modules::service_http_authorized::ResponseData;
using ::testing::ElementsAre;

namespace {

// Used on both sides: Settings gives it to the server and PostText signs with it by default. A
// test that wants a wrong signature signs with another text.
constexpr const char* Secret = "test-secret";
// Routes carry neither a leading slash nor the end point. PathOf adds both, so "api/configuration"
// is requested as "/magic-squares/api/configuration".
constexpr const char* DeviceLogin = "api/secure/login/device";
constexpr const char* SocialLogin = "api/secure/login/facebook";
constexpr const char* Configuration = "api/configuration";

std::filesystem::path SourceDir() {
    return QUENDLE_SOURCE_DIR;
}

// Reads in binary mode so that the bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error, and so shows up later as JSON that does not parse.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Decimal milliseconds since the epoch, the form the backend expects in `ts`. The offset shifts
// the time before it is written: minutes(-10) gives a value 600000 smaller than now.
std::string NowMilliseconds(std::chrono::milliseconds offset = {}) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch() + offset)
                              .count());
}

// A login with valid members whose identity depends only on `deviceId`. `ts` is left as the record
// makes it, which is enough for a single request; tests that send several overwrite it with
// UniqueTimestamp so that no two signed texts are equal.
LoginRequestData Login(const std::string& deviceId) {
    LoginRequestData login;
    login.device_id = deviceId;
    login.application_id = "com.quendle.magic_squares";
    login.appsflyer_id = "af-" + deviceId;
    login.version = "0.1.0";
    login.language = "English";
    login.platform = "LinuxPlayer";
    login.install_date = 1700000000;
    login.is_old = false;
    return login;
}

/// A raw TCP connection to the backend on 127.0.0.1, for clients that misbehave.
class RawConnection {
public:
    // `Closed` covers an orderly close and a failed read such as a reset. `Nothing` covers a wait
    // that ran out, and also a connection that was not made.
    enum class Seen { Closed, Data, Nothing };

    // Connects at once and blocks until that succeeds or fails. A failure is recorded without
    // throwing and leaves `_fd` at -1, so that later calls to Send return false instead of using a
    // dead descriptor.
    explicit RawConnection(int port) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port and address go into the structure in network byte order, hence htons and htonl.
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_fd < 0 ||
            ::connect(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            // The error text is taken before Close, because closing the socket may overwrite
            // errno.
            ADD_FAILURE() << "cannot connect to the backend: " << std::strerror(errno);
            Close();
        }
    }
    ~RawConnection() { Close(); }
    // The object owns its descriptor; a copy would close the same number twice. Deleting the copy
    // also rules out moving, which is why the tests keep connections in unique_ptr.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    /// False when the backend has closed the connection.
    bool Send(const std::string& text) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the whole test process. A partly sent text counts as false too. Just
        // after the peer closes, a send may still succeed, so true does not prove that the
        // connection is open.
        return _fd >= 0 && ::send(_fd, text.data(), text.size(), MSG_NOSIGNAL) ==
                               static_cast<ssize_t>(text.size());
    }

    /// What arrives within `wait`: the backend closing the connection (an answer before the
    /// close is read and kept), bytes of an answer, or nothing.
    Seen Watch(std::chrono::milliseconds wait) {
        pollfd watched{_fd, POLLIN, 0};
        // poll returns 0 when the wait runs out and a negative value on error; both are reported
        // as `Nothing`. A close by the peer makes the socket readable, so it ends the wait here
        // and is told apart by recv below.
        if (_fd < 0 || ::poll(&watched, 1, static_cast<int>(wait.count())) <= 0) {
            return Seen::Nothing;
        }
        char buffer[4096];
        const ssize_t n = ::recv(_fd, buffer, sizeof(buffer), 0);
        // 0 means the peer has closed and everything it sent has been read; a negative result,
        // such as a reset, is taken as closed as well.
        if (n <= 0) {
            return Seen::Closed;
        }
        // One answer may arrive in several pieces, so the bytes are appended and AnswerWithin
        // decides when they are complete.
        received.append(buffer, static_cast<std::size_t>(n));
        return Seen::Data;
    }

    /// Reads until the backend closes the connection, at most `deadline` from now.
    bool ClosedWithin(std::chrono::milliseconds deadline) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            // The wait is worked out anew from the fixed `end` in each round, so data that keeps
            // arriving cannot stretch the deadline.
            if (Watch(std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now())) == Seen::Closed) {
                return true;
            }
        }
        return false;
    }

    /// Reads one whole answer (head and a body of Content-Length bytes) within `deadline`.
    bool AnswerWithin(std::chrono::milliseconds deadline) {
        // The buffer is examined before each read, so an answer that an earlier Watch has already
        // collected is recognised without waiting for more bytes.
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            const auto head = received.find("\r\n\r\n");
            const auto length = received.find("Content-Length: ");
            // The head ends with a blank line of 4 bytes, and "Content-Length: " is 16 characters
            // long; stoul stops at the line end after the digits. With the blank line found at 120
            // and a length of 45, the answer is whole once 120 + 4 + 45 = 169 bytes are there.
            if (head != std::string::npos && length != std::string::npos &&
                received.size() >= head + 4 + std::stoul(received.substr(length + 16))) {
                // Emptied so that the next answer on the same connection is measured from its own
                // first byte; otherwise the old head would be found again and count as a new
                // answer.
                received.clear();
                return true;
            }
            if (Watch(std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now())) == Seen::Closed) {
                return false;
            }
        }
        return false;
    }

    // Bytes read but not yet taken by AnswerWithin. ClosedWithin leaves them in place.
    std::string received;

private:
    // May be called repeatedly: the constructor calls it after a failed connect and the destructor
    // calls it again, and -1 marks that there is nothing left to close.
    void Close() {
        if (_fd >= 0) {
            ::close(_fd);
            _fd = -1;
        }
    }

    int _fd;
};

// A request the backend answers (404, it serves no GET) and keeps the connection open after.
constexpr const char* KeptAliveRequest =
    "GET /magic-squares/api/configuration HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
// The start of a login request: its head never ends.
constexpr const char* HalfALoginHead =
    "POST /magic-squares/api/secure/login/device HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le";

// Far longer than any answer takes, and far shorter than the waits that idle and slow
// connections caused.
constexpr auto Deadline = std::chrono::seconds(5);

// Whether `condition` comes true within the deadline (what another thread does, seen by polling).
template <class Condition>
bool WaitFor(Condition condition) {
    // The condition is tried before the time is checked, so it is evaluated at least once and a
    // condition that already holds returns without sleeping.
    const auto end = std::chrono::steady_clock::now() + Deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One reply as the tests see it. Without a reply `status` stays 0, and without a parsable body
// `json` stays null; Code and Validation then throw from `at`, which the test framework reports as
// a failure of that test.
struct Answer {
    int status = 0;
    std::string contentEncoding;
    std::string body;
    ordered_json json;

    std::string Code() const { return json.at("error").at("code").get<std::string>(); }
    std::vector<std::string> Validation() const {
        return json.at("error").at("validation").get<std::vector<std::string>>();
    }
};

// A new instance is made for each test, so each gets an empty folder, no server and a timestamp
// counter at 0. Requests can be sent only after Start.
class DevBackendServerTest : public ::testing::Test {
protected:
    // The level is global to the process; it keeps messages below a warning out of the test
    // output.
    void SetUp() override { spdlog::set_level(spdlog::level::warn); }

    // Ends the server while the temporary folder that holds its database still exists.
    void TearDown() override { _server.reset(); }

    // A complete valid configuration that tests change in one or two places before Start. The
    // database path is the same at each call within a test, which lets a second Start find the
    // accounts of the first.
    BackendSettings Settings() const {
        BackendSettings settings;
        settings.secret = Secret;
        settings.databasePath = _folder.Path() / "accounts.sqlite3";
        settings.configsPath = SourceDir() / "apps/dev_backend/configs.json";
        // The configuration test derives its expected groups from these: 7 gives 70 or 71, 9 gives
        // 90 or 91. Changing them means changing those checks too.
        settings.abTests = {7, 9};
        return settings;
    }

    // Destroys a running server before making the next, so two servers do not hold the same
    // database at once and a test may call this repeatedly.
    void Start(BackendSettings settings) {
        _server.reset();
        _server = std::make_unique<DevBackendServer>(std::move(settings));
        _server->Start();
        // The port is read after Start because the settings here name none. A failed ASSERT leaves
        // only this helper; the test itself goes on.
        ASSERT_GT(_server->Port(), 0);
    }
    void Start() { Start(Settings()); }

    // Sends a body exactly as given, with no stamping or signing, so that tests can post broken
    // envelopes. Each call makes its own client and therefore its own connection.
    Answer PostBody(const std::string& path, const std::string& body, const std::string& token = "",
                    bool gzip = false) {
        httplib::Client client("127.0.0.1", _server->Port());
        // The body is unpacked on arrival, so it can be parsed whatever its encoding; whether it
        // was packed is read from the Content-Encoding header.
        client.set_decompress(true);
        // The encoding is named in both cases, so the server's choice depends on the `gzip`
        // argument and not on a default of the client. An empty token is sent as an empty header.
        httplib::Headers headers{{"X-API-KEY", token},
                                 {"accept-encoding", gzip ? "gzip" : "identity"}};
        const auto result = client.Post(path.c_str(), headers, body, "");
        Answer answer;
        if (!result) {
            ADD_FAILURE() << "no answer from the backend: " << httplib::to_string(result.error());
            return answer;
        }
        answer.status = result->status;
        answer.contentEncoding = result->get_header_value("Content-Encoding");
        answer.body = result->body;
        // Error replies must be JSON too: a body that does not parse fails the test here, whatever
        // the status.
        auto parsed = field_json::Parse(result->body);
        EXPECT_TRUE(parsed.Ok()) << result->body;
        if (parsed) {
            answer.json = parsed.Value();
        }
        return answer;
    }

    // Settings leaves `endPoint` unset, so this prefix has to match the server's default.
    std::string PathOf(const std::string& route) const { return "/magic-squares/" + route; }

    // Signs the exact text given, as the game's builder signs the content's field JSON.
    Answer PostText(const std::string& route, const std::string& contentText,
                    const std::string& token = "", const std::string& secret = Secret,
                    bool gzip = false) {
        return PostBody(
            PathOf(route),
            RequestSigner::WriteEnvelope(contentText, RequestSigner::Sign(contentText, secret)),
            token, gzip);
    }

    // The backend accepts each signed request once, so every request a test sends is stamped
    // with a time of its own, as two requests of the game made a millisecond apart would be.
    std::string UniqueTimestamp() {
        // Takes the clock when it has moved on, otherwise the last value plus one. With 1000
        // handed out and the clock still at 1000 the result is 1001; with the clock at 1500 it is
        // 1500. Values therefore grow even when the clock stands still or steps back.
        _lastTs = std::max(_lastTs + 1, std::stoll(NowMilliseconds()));
        return std::to_string(_lastTs);
    }

    template <class T>
    Answer Post(const std::string& route, T content, const std::string& token = "") {
        // `content` is a copy, so the caller's record keeps its own time. The stamp has to be set
        // before the text is written, because the signature covers that text.
        content.ts = UniqueTimestamp();
        return PostText(route, field_json::Write(content), token);
    }

    /// `count` connections that sit idle, every second one with half a login head sent.
    std::vector<std::unique_ptr<RawConnection>> IdleConnections(int count) {
        std::vector<std::unique_ptr<RawConnection>> idle;
        for (int i = 0; i < count; ++i) {
            // The connections live as long as the returned vector, so a test must keep it while it
            // wants them open.
            idle.push_back(std::make_unique<RawConnection>(_server->Port()));
            if (i % 2 == 1) {
                EXPECT_TRUE(idle.back()->Send(HalfALoginHead));
            }
        }
        return idle;
    }

    /// A login from a new connection, given `Deadline` to connect and to be answered.
    httplib::Result LoginWithinDeadline(const std::string& deviceId) {
        // Returns the client's own result instead of an Answer, so that a connection or read that
        // times out reaches the test as an error it can report.
        httplib::Client client("127.0.0.1", _server->Port());
        client.set_connection_timeout(Deadline);
        client.set_read_timeout(Deadline);
        LoginRequestData login = Login(deviceId);
        login.ts = UniqueTimestamp();
        return client.Post(PathOf(DeviceLogin).c_str(),
                           RequestSigner::WriteSignedBody(login, Secret), "");
    }

    // Each call is a login of its own: it issues a new token and counts against the device's token
    // and request limits. A failed login is recorded as a test failure and yields a default
    // record.
    LoginResponseData LoggedIn(const std::string& deviceId) {
        const Answer answer = Post(DeviceLogin, Login(deviceId));
        EXPECT_EQ(answer.status, 200) << answer.body;
        auto read = field_json::Read<ResponseData<LoginResponseData>>(answer.body);
        EXPECT_TRUE(read.Ok()) << read.Error();
        return read ? read.Value().data : LoginResponseData{};
    }

    quendle::tests::TempFolder _folder;
    std::unique_ptr<DevBackendServer> _server;
    long long _lastTs = 0;
};

TEST_F(DevBackendServerTest, ADeviceLoginCreatesAnAccountAndIssuesAToken) {
    Start();

    const Answer answer = Post(DeviceLogin, Login("device-1"));

    ASSERT_EQ(answer.status, 200) << answer.body;
    const auto read = field_json::Read<ResponseData<LoginResponseData>>(answer.body);
    ASSERT_TRUE(read.Ok()) << read.Error();
    const auto& envelope = read.Value();
    EXPECT_TRUE(envelope.success);
    EXPECT_EQ(envelope.error.code, "");
    // The signature covers only the `data` member. Its text can be rebuilt from the parsed reply
    // because ordered_json keeps the members in the order received.
    EXPECT_EQ(envelope.sig, RequestSigner::Sign(field_json::Dump(answer.json["data"]), Secret));
    EXPECT_THAT(envelope.data.token, ::testing::MatchesRegex("[0-9a-f]{64}"));
    ASSERT_EQ(envelope.data.accounts.size(), 1u);
    const auto& account = envelope.data.accounts[0];
    EXPECT_GT(account.userId, 0);
    EXPECT_EQ(account.platform, "LinuxPlayer");
    EXPECT_EQ(account.version, "0.1.0");
    EXPECT_GE(account.splitId, 0);
    EXPECT_LT(account.splitId, 100);
    EXPECT_THAT(account.updatedAt,
                ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}Z"));
    // Exactly the members the game reads, under their names.
    EXPECT_EQ(field_json::Dump(answer.json["data"]), field_json::Write(envelope.data));
}

TEST_F(DevBackendServerTest, ASecondLoginOfTheSameDeviceReturnsTheSameAccountAndANewToken) {
    Start();

    const auto first = LoggedIn("device-1");
    const auto second = LoggedIn("device-1");
    const auto other = LoggedIn("device-2");

    ASSERT_EQ(first.accounts.size(), 1u);
    ASSERT_EQ(second.accounts.size(), 1u);
    ASSERT_EQ(other.accounts.size(), 1u);
    EXPECT_EQ(second.accounts[0].userId, first.accounts[0].userId);
    EXPECT_NE(other.accounts[0].userId, first.accounts[0].userId);
    EXPECT_NE(second.token, first.token);
    // Two logins that overlap may finish in either order: the token the game keeps must work,
    // whichever it is.
    EXPECT_EQ(Post(Configuration, AuthorizedRequest{}, first.token).status, 200);
    EXPECT_EQ(Post(Configuration, AuthorizedRequest{}, second.token).status, 200);
}

TEST_F(DevBackendServerTest, ADeviceHoldsItsLastTokensAndALoginBeyondThemDropsTheOldest) {
    BackendSettings settings = Settings();
    // Five logins fill the device's store and the sixth has to push one token out.
    settings.tokensPerDevice = 5;
    Start(settings);
    // Issued before the tokens of device-1, so it is the oldest of all. That it still works at the
    // end shows that the limit is counted per device and not over the whole server.
    const std::string otherDevice = LoggedIn("device-2").token;
    std::vector<std::string> tokens;
    for (int i = 0; i < 5; ++i) {
        tokens.push_back(LoggedIn("device-1").token);
    }
    for (const std::string& token : tokens) {
        EXPECT_EQ(Post(Configuration, AuthorizedRequest{}, token).status, 200);
    }

    // The tokens were used above in the order of their issue, so tokens[0] is the oldest by issue
    // and by last use alike.
    tokens.push_back(LoggedIn("device-1").token);

    const Answer dropped = Post(Configuration, AuthorizedRequest{}, tokens[0]);
    EXPECT_EQ(dropped.status, 401);
    EXPECT_EQ(dropped.Code(), "ApiJwtException");
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        EXPECT_EQ(Post(Configuration, AuthorizedRequest{}, tokens[i]).status, 200) << i;
    }
    EXPECT_EQ(Post(Configuration, AuthorizedRequest{}, otherDevice).status, 200);
}

TEST_F(DevBackendServerTest, AccountsSurviveARestartOverTheSameDatabase) {
    Start();
    const int before = LoggedIn("device-1").accounts.at(0).userId;
    const std::string oldToken = LoggedIn("device-1").token;

    // The second server opens the same database file, as `_folder` lasts for the whole test.
    _server->Stop();
    Start();

    EXPECT_EQ(LoggedIn("device-1").accounts.at(0).userId, before);
    // An account made after the restart must not reuse an id given out before it.
    EXPECT_NE(LoggedIn("device-2").accounts.at(0).userId, before);
    // Tokens live in memory only: after a restart the game logs in again.
    EXPECT_EQ(Post(Configuration, AuthorizedRequest{}, oldToken).Code(), "ApiJwtException");
}

TEST_F(DevBackendServerTest, DeviceIdsAreStoredAsGivenNeverAsSql) {
    Start();
    // The quote and bracket would end a string literal and a value list if the id were pasted into
    // a statement.
    const std::string hostile = "x'); DROP TABLE devices; --";

    const int first = LoggedIn(hostile).accounts.at(0).userId;
    const int again = LoggedIn(hostile).accounts.at(0).userId;
    // This login needs the `devices` table, so it would fail had the text above been executed.
    const int other = LoggedIn("device-2").accounts.at(0).userId;

    EXPECT_EQ(again, first);
    EXPECT_NE(other, first);
}

TEST_F(DevBackendServerTest, ABadSignatureYieldsTheSignatureError) {
    Start();
    const std::string text = field_json::Write(Login("device-1"));
    const std::string goodSig = RequestSigner::Sign(text, Secret);
    std::string tampered = text;
    // The replacement has the same length and leaves valid JSON, so the old signature is the only
    // thing that no longer fits.
    tampered.replace(tampered.find("device-1"), 8, "device-2");

    // Each body departs from a valid envelope in one respect. The upper-case entry carries a
    // digest of the right text and secret, so it shows that letter case counts in the comparison.
    const std::vector<std::pair<std::string, std::string>> bodies = {
        {"wrong secret", RequestSigner::WriteEnvelope(text, RequestSigner::Sign(text, "other"))},
        {"data changed after signing", RequestSigner::WriteEnvelope(tampered, goodSig)},
        {"upper-case signature",
         RequestSigner::WriteEnvelope(text, CustomMD5Encryptor().GetMD5Hash(text, Secret))},
        {"no signature", R"({"request_data":)" + text + "}"},
        {"signature not a string", R"({"request_data":)" + text + R"(,"sig":12})"},
    };
    for (const auto& [name, body] : bodies) {
        const Answer answer = PostBody(PathOf(DeviceLogin), body);
        EXPECT_EQ(answer.status, 401) << name;
        EXPECT_EQ(answer.Code(), "ApiSigException") << name;
        EXPECT_TRUE(answer.json["data"].is_null()) << name;
        EXPECT_FALSE(answer.json["success"].get<bool>()) << name;
    }
}

TEST_F(DevBackendServerTest, TheSignatureCoversTheExactRequestDataTextAsSent) {
    Start();
    // Spaces and member order as another client might write them: the signed text is the
    // request_data text exactly as it stands in the body.
    std::string text = field_json::Write(Login("device-1"));
    // Puts spaces and a line break around the comma before `device_id`. A server that parsed the
    // content and wrote it out again would sign a different text and refuse the request.
    text.replace(text.find(",\"device_id\""), 1, " ,\n ");
    // The signature comes first and spaces surround both members, so the signed text has to be cut
    // from the body by its exact bounds, not by a fixed position.
    const std::string body = R"({ "sig" : ")" + RequestSigner::Sign(text, Secret) +
                             R"(" , "request_data" :  )" + text + " }";

    EXPECT_EQ(PostBody(PathOf(DeviceLogin), body).status, 200);

    const std::string twice = R"({"request_data":)" + text + R"(,"request_data":)" + text +
                              R"(,"sig":")" + RequestSigner::Sign(text, Secret) + R"("})";
    EXPECT_EQ(PostBody(PathOf(DeviceLogin), twice).Code(), "ApiValidationException");
}

TEST_F(DevBackendServerTest, ASignedRequestSentAgainYieldsTheValidationError) {
    Start();
    const auto device1 = LoggedIn("device-1");
    const auto device2 = LoggedIn("device-2");
    LoginRequestData login = Login("device-1");
    // Stamped once, before the text is written: both sends in a case then carry the same text and
    // the same signature.
    login.ts = UniqueTimestamp();
    AuthorizedRequest configuration;
    configuration.ts = UniqueTimestamp();

    struct Case {
        std::string name;
        std::string route;
        std::string text;
        std::string token;
    };
    const std::vector<Case> cases = {
        {"a login", DeviceLogin, field_json::Write(login), ""},
        {"a configuration request", Configuration, field_json::Write(configuration), device1.token},
    };
    for (const Case& c : cases) {
        const Answer first = PostText(c.route, c.text, c.token);
        // PostText repeats the bytes as they are, whereas Post would stamp the content anew and
        // make it a different request. The reply is 400 and not 401, since the signature itself is
        // still valid.
        const Answer again = PostText(c.route, c.text, c.token);

        EXPECT_EQ(first.status, 200) << c.name << ": " << first.body;
        EXPECT_EQ(again.status, 400) << c.name;
        EXPECT_EQ(again.Code(), "ApiValidationException") << c.name;
        EXPECT_EQ(again.json["error"]["message"], "The request was received before") << c.name;
        EXPECT_THAT(again.Validation(), ElementsAre("sig")) << c.name;
        EXPECT_TRUE(again.json["data"].is_null()) << c.name;
        EXPECT_FALSE(again.json["success"].get<bool>()) << c.name;
    }

    // The configuration request holds only "ts": another device may send the very same one,
    // and a request stamped anew is a new request.
    EXPECT_EQ(PostText(Configuration, field_json::Write(configuration), device2.token).status, 200);
    EXPECT_EQ(Post(Configuration, AuthorizedRequest{}, device1.token).status, 200);
    EXPECT_EQ(Post(DeviceLogin, Login("device-1")).status, 200);
}

TEST_F(DevBackendServerTest, AStaleOrMalformedTimestampYieldsTheValidationError) {
    Start();
    // The values are JSON and not strings so that a number and null can be sent where the record
    // holds text. Ten digits such as 1700000000, read as milliseconds, fall about twenty days
    // after the start of 1970, far too old. The 31-digit value exceeds 64 bits and must be
    // reported like the others.
    const std::vector<std::pair<std::string, ordered_json>> timestamps = {
        {"ten minutes old", NowMilliseconds(-std::chrono::minutes(10))},
        {"ten minutes ahead", NowMilliseconds(std::chrono::minutes(10))},
        {"seconds, not milliseconds", NowMilliseconds().substr(0, 10)},
        {"not digits", "17000000000x0"},
        {"negative", "-1700000000000"},
        {"empty", ""},
        {"a number", std::stoll(NowMilliseconds())},
        {"too many digits", "1" + std::string(30, '0')},
        {"null", nullptr},
    };
    for (const auto& [name, ts] : timestamps) {
        ordered_json content = field_json::ToJson(Login("device-1"));
        // Set before PostText signs the content, so the signature is right and `ts` is the only
        // thing to refuse.
        content["ts"] = ts;

        const Answer answer = PostText(DeviceLogin, field_json::Dump(content));

        EXPECT_EQ(answer.status, 400) << name;
        EXPECT_EQ(answer.Code(), "ApiValidationException") << name;
        EXPECT_THAT(answer.Validation(), ElementsAre("ts")) << name;
    }
    ordered_json withoutTs = field_json::ToJson(Login("device-1"));
    withoutTs.erase("ts");
    EXPECT_THAT(PostText(DeviceLogin, field_json::Dump(withoutTs)).Validation(), ElementsAre("ts"));
    // Four minutes of age are accepted while ten are refused above, so the tolerated age lies
    // between the two.
    EXPECT_EQ(PostText(DeviceLogin, field_json::Dump([] {
                           auto content = field_json::ToJson(Login("device-1"));
                           content["ts"] = NowMilliseconds(-std::chrono::minutes(4));
                           return content;
                       }()))
                  .status,
              200);
}

TEST_F(DevBackendServerTest, MissingOrMalformedLoginMembersYieldTheValidationError) {
    Start();
    ordered_json missing = field_json::ToJson(Login("device-1"));
    missing.erase("device_id");
    missing.erase("is_old");
    Answer answer = PostText(DeviceLogin, field_json::Dump(missing));
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.Code(), "ApiValidationException");
    // Both absent members are named in one reply, `device_id` first.
    EXPECT_THAT(answer.Validation(), ElementsAre("device_id", "is_old"));

    // Each value has the wrong type or lies out of range: 1e30 is a number but fits no 64-bit
    // integer, 1 is not a boolean, and an id may be neither empty nor 300 characters long.
    for (const auto& [member, value] :
         std::vector<std::pair<std::string, ordered_json>>{{"install_date", "yesterday"},
                                                           {"install_date", 1e30},
                                                           {"is_old", 1},
                                                           {"device_id", ""},
                                                           {"device_id", std::string(300, 'd')},
                                                           {"platform", ordered_json::array()}}) {
        ordered_json content = field_json::ToJson(Login("device-1"));
        content[member] = value;
        answer = PostText(DeviceLogin, field_json::Dump(content));
        EXPECT_EQ(answer.status, 400) << member << " = " << value;
        EXPECT_EQ(answer.Code(), "ApiValidationException") << member << " = " << value;
        // Checked as an ASSERT because the next line reads the first entry. That line looks for
        // the member's name inside the entry, so the entry may hold more text.
        ASSERT_EQ(answer.Validation().size(), 1u);
        EXPECT_THAT(answer.Validation()[0], ::testing::HasSubstr(member));
    }
}

TEST_F(DevBackendServerTest, TheSocialLoginNeedsASocialTokenAndYieldsTheDevicesAccount) {
    Start();
    // The account is made by a device login first, so the social login at the end has to find it
    // by its device id instead of making another.
    const int deviceAccount = LoggedIn("device-1").accounts.at(0).userId;

    const Answer withoutToken = Post(SocialLogin, Login("device-1"));
    LoginRequestData social = Login("device-1");
    social.facebook_access_token = "social-token";
    const Answer withToken = Post(SocialLogin, social);

    EXPECT_EQ(withoutToken.status, 401);
    EXPECT_EQ(withoutToken.Code(), "ApiFacebookException");
    ASSERT_EQ(withToken.status, 200) << withToken.body;
    EXPECT_EQ(withToken.json["data"]["accounts"][0]["userId"].get<int>(), deviceAccount);
}

TEST_F(DevBackendServerTest, TheConfigurationRouteNeedsAToken) {
    Start();

    // The last value has the length and characters of a real token but was not issued by this
    // server, so passing a check of the form alone is not enough.
    for (const std::string& token :
         std::vector<std::string>{"", "0123456789abcdef", std::string(64, 'a')}) {
        const Answer answer = Post(Configuration, AuthorizedRequest{}, token);
        EXPECT_EQ(answer.status, 401) << token;
        EXPECT_EQ(answer.Code(), "ApiJwtException") << token;
    }
}

TEST_F(DevBackendServerTest, TheConfigurationRouteAnswersConfigsUserAndAbTests) {
    Start();
    const auto login = LoggedIn("device-1");
    const std::int64_t userId = login.accounts.at(0).userId;

    const Answer first = Post(Configuration, AuthorizedRequest{}, login.token);
    // A second request from the same account: its test groups must be the same, so they cannot be
    // drawn anew for each request.
    const Answer second = Post(Configuration, AuthorizedRequest{}, login.token);

    ASSERT_EQ(first.status, 200) << first.body;
    const auto& data = first.json["data"];
    // Both sides are compared as parsed JSON, so the layout of the file does not matter.
    EXPECT_EQ(data["configs"],
              field_json::Parse(ReadFile(SourceDir() / "apps/dev_backend/configs.json")).Value());
    EXPECT_EQ(data["user"], ordered_json({{"id", userId}}));
    const auto groups = data["abTests"]["id"].get<std::vector<std::int64_t>>();
    ASSERT_EQ(groups.size(), 2u);
    // A group is the test's number times ten plus 0 or 1. Either is accepted, as the account's
    // share is not fixed here.
    EXPECT_TRUE(groups[0] == 70 || groups[0] == 71) << groups[0];
    EXPECT_TRUE(groups[1] == 90 || groups[1] == 91) << groups[1];
    EXPECT_EQ(second.json["data"]["abTests"], data["abTests"]);

    // The game reads the whole answer as its configuration record.
    const auto read = field_json::Read<RemoteData<RemoteConfigs>>(first.body);
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read.Value().data.user.id, userId);
    EXPECT_EQ(read.Value().data.configs.applovinAds._inter_ads_timeout.default_value,
              data["configs"]["applovinAds"]["_inter_ads_timeout"]["default_value"].get<int>());
}

TEST_F(DevBackendServerTest, AnswersGzipEncodedWhenTheRequestAcceptsIt) {
    Start();
    const std::string token = LoggedIn("device-1").token;
    AuthorizedRequest first;
    // The two requests need different times; with the same one the second would be refused as
    // already received.
    first.ts = UniqueTimestamp();
    AuthorizedRequest second;
    second.ts = UniqueTimestamp();

    const Answer gzip = PostText(Configuration, field_json::Write(first), token, Secret, true);
    const Answer plain = PostText(Configuration, field_json::Write(second), token, Secret, false);

    EXPECT_EQ(gzip.status, 200);
    EXPECT_EQ(gzip.contentEncoding, "gzip");
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.contentEncoding, "");
    EXPECT_EQ(gzip.json["data"], plain.json["data"]);
}

TEST_F(DevBackendServerTest, EachDeviceIsLimitedToItsRequestRate) {
    BackendSettings settings = Settings();
    // The login is the first of the three, the two configuration requests fill the limit, and the
    // fourth request is refused.
    settings.requestsPerMinute = 3;
    Start(settings);

    const std::string token = LoggedIn("device-1").token;
    EXPECT_EQ(Post(Configuration, AuthorizedRequest{}, token).status, 200);
    EXPECT_EQ(Post(Configuration, AuthorizedRequest{}, token).status, 200);
    const Answer limited = Post(Configuration, AuthorizedRequest{}, token);
    // A login names its device by `device_id` and a configuration request by its token, yet both
    // draw on the same allowance. Another device is not affected.
    const Answer limitedLogin = Post(DeviceLogin, Login("device-1"));

    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.Code(), "ApiRateLimitException");
    EXPECT_EQ(limitedLogin.Code(), "ApiRateLimitException");
    EXPECT_EQ(Post(DeviceLogin, Login("device-2")).status, 200);
}

TEST_F(DevBackendServerTest, MalformedRequestsYieldEnvelopesNotCrashes) {
    BackendSettings settings = Settings();
    settings.maxBodyBytes = 4096;
    Start(settings);
    // 200000 characters serve two cases. The first 4000, all opening brackets, give a body of 4017
    // bytes, below the limit of 4096, so the parser has to deal with the nesting. The whole text
    // exceeds the limit and is refused for its size with 413.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');

    const std::vector<std::tuple<std::string, std::string, std::string, int>> cases = {
        {"not JSON", PathOf(DeviceLogin), "hello", 400},
        {"not an object", PathOf(DeviceLogin), "[1,2]", 400},
        {"empty body", PathOf(DeviceLogin), "", 400},
        {"invalid UTF-8", PathOf(DeviceLogin), "{\"request_data\":{\"ts\":\"\xFF\"},\"sig\":\"\"}",
         400},
        {"nested deep", PathOf(DeviceLogin), R"({"request_data":)" + deep.substr(0, 4000) + "}",
         400},
        {"request_data not an object", PathOf(DeviceLogin), R"({"request_data":"x","sig":""})",
         400},
        {"too large", PathOf(DeviceLogin), R"({"request_data":{"x":")" + deep + R"("}})", 413},
        {"unknown route", PathOf("api/secure/login/other"), "{}", 404},
        {"no end point", "/" + std::string(DeviceLogin), "{}", 404},
    };
    for (const auto& [name, path, body, status] : cases) {
        const Answer answer = PostBody(path, body);
        EXPECT_EQ(answer.status, status) << name;
        EXPECT_EQ(answer.Code(), "ApiValidationException") << name;
    }

    // PostBody can only post, so the GET uses a client of its own.
    httplib::Client client("127.0.0.1", _server->Port());
    const auto get = client.Get(PathOf(Configuration).c_str());
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 404);
    EXPECT_THAT(get->body, ::testing::HasSubstr("ApiValidationException"));
}

TEST_F(DevBackendServerTest, IdleAndHalfSentConnectionsAreClosedAndALoginBehindThemAnswers) {
    BackendSettings settings = Settings();
    // Fewer workers than idle connections, whatever the machine: only closing the idle ones
    // lets the login through.
    settings.connections.workerThreads = 4;
    // The idle limit ends the connections that sent nothing, the read limit those that stopped in
    // the middle of a head; half of the 32 are of each kind.
    settings.connections.idleTimeout = std::chrono::milliseconds(100);
    settings.connections.requestReadTimeout = std::chrono::milliseconds(100);
    // Above the 33 connections this test opens, so none is closed to make room and the timeouts
    // alone free the workers.
    settings.connections.connectionsPerClient = 64;
    Start(settings);
    const auto idle = IdleConnections(32);

    const auto answer = LoginWithinDeadline("device-1");

    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200) << answer->body;
    for (std::size_t i = 0; i < idle.size(); ++i) {
        EXPECT_TRUE(idle[i]->ClosedWithin(Deadline)) << "idle connection " << i;
    }
}

TEST_F(DevBackendServerTest, ARequestTricklingInIsClosedAtTheRequestReadTimeout) {
    BackendSettings settings = Settings();
    // Long enough to play no part within the 5 seconds of the test, which leaves the 300 ms read
    // limit as the one that can close the connection.
    settings.connections.idleTimeout = std::chrono::seconds(60);
    settings.connections.requestReadTimeout = std::chrono::milliseconds(300);
    Start(settings);
    RawConnection slow(_server->Port());
    ASSERT_TRUE(slow.Send(HalfALoginHead));

    // A byte every 20 ms never leaves a single read waiting long: only a bound on the whole
    // request ends it.
    bool closed = false;
    const auto end = std::chrono::steady_clock::now() + Deadline;
    while (!closed && std::chrono::steady_clock::now() < end) {
        // Each byte lengthens the unfinished header name, so the head stays incomplete. A close
        // may show first as a failed send or as the end of the stream, so both count. At 20 ms a
        // round, about 15 bytes go out before the limit of 300 ms.
        closed = !slow.Send("a") ||
                 slow.Watch(std::chrono::milliseconds(20)) == RawConnection::Seen::Closed;
    }

    EXPECT_TRUE(closed);
    // The server still answers others.
    EXPECT_EQ(Post(DeviceLogin, Login("device-1")).status, 200);
}

// A client address at its limit of connections that are all waiting on it (idle after an
// answer, or still sending a request): a new connection takes the place of the one that has
// waited longest, which is closed, and is answered.
TEST_F(DevBackendServerTest, AClientAtItsLimitGetsANewConnectionInPlaceOfItsLongestWaiting) {
    struct Case {
        const char* name;
        // Sent on each of the connections that fill the limit, and whether an answer comes.
        const char* text;
        bool answered;
    };
    const std::vector<Case> cases = {
        {"idle after an answer", KeptAliveRequest, true},
        {"half a request sent", HalfALoginHead, false},
    };
    for (const Case& c : cases) {
        BackendSettings settings = Settings();
        // More workers than the four connections of this case, so the login does not have to wait
        // for a free worker.
        settings.connections.workerThreads = 8;
        settings.connections.connectionsPerClient = 3;
        // Only making room can close a connection here.
        settings.connections.idleTimeout = std::chrono::seconds(60);
        settings.connections.requestReadTimeout = std::chrono::seconds(60);
        Start(settings);
        std::vector<std::unique_ptr<RawConnection>> open;
        for (int i = 0; i < 3; ++i) {
            open.push_back(std::make_unique<RawConnection>(_server->Port()));
            ASSERT_TRUE(open.back()->Send(c.text)) << c.name;
            if (c.answered) {
                // Waiting for each answer before opening the next connection fixes the order in
                // which they become idle, which the check on open[0] relies on.
                ASSERT_TRUE(open.back()->AnswerWithin(Deadline)) << c.name << ": " << i;
            }
        }

        // The workers take the connections up in their own time: only once all three count
        // is the client at its limit.
        ASSERT_TRUE(WaitFor([&] { return _server->OpenConnections("127.0.0.1") == 3; }))
            << c.name << ": " << _server->OpenConnections("127.0.0.1") << " open";

        // The fourth connection from an address whose limit is three.
        httplib::Client client("127.0.0.1", _server->Port());
        client.set_connection_timeout(Deadline);
        client.set_read_timeout(Deadline);
        LoginRequestData login = Login("device-1");
        login.ts = UniqueTimestamp();
        const auto answer = client.Post(PathOf(DeviceLogin).c_str(),
                                        RequestSigner::WriteSignedBody(login, Secret), "");

        ASSERT_TRUE(answer) << c.name << ": " << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, 200) << c.name;
        if (c.answered) {
            // Answered one after the other, they have waited in that order: the first gave way.
            EXPECT_TRUE(open[0]->ClosedWithin(Deadline)) << c.name;
            for (std::size_t i = 1; i < open.size(); ++i) {
                // A second request on the same socket proves that the connection outlived the
                // login; AnswerWithin has already removed the first answer from its buffer.
                ASSERT_TRUE(open[i]->Send(KeptAliveRequest)) << c.name << ": " << i;
                EXPECT_TRUE(open[i]->AnswerWithin(Deadline)) << c.name << ": connection " << i;
            }
        } else {
            // Which one the backend took up first is its workers' race: one of them gave way.
            int closed = 0;
            for (const auto& connection : open) {
                // The login has been answered by now, so room has been made. A connection that is
                // still open costs the full 200 ms and counts as 0.
                closed +=
                    connection->Watch(std::chrono::milliseconds(200)) == RawConnection::Seen::Closed
                        ? 1
                        : 0;
            }
            EXPECT_EQ(closed, 1) << c.name;
        }
        // The raw connections and the client are still open here, so the server stops with clients
        // attached. The next round starts another one with its own count.
        _server->Stop();
    }
}

// The scene of the fault: with the backend's own settings, on any machine, a login from the
// address of 32 connections that sit idle or half sent is answered at once, not after their
// timeouts.
TEST_F(DevBackendServerTest, ALoginIsAnsweredBehind32IdleConnectionsWithTheDefaultSettings) {
    Start();
    // Kept in a variable so that the 32 connections stay open while the login is sent.
    const auto idle = IdleConnections(32);

    const auto answer = LoginWithinDeadline("device-1");

    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200) << answer->body;
}

TEST_F(DevBackendServerTest, RefusesToStartOnAConfigurationFault) {
    BackendSettings noSecret = Settings();
    noSecret.secret.clear();
    // The constructor itself refuses the settings, so Start is not reached and `_server` stays
    // empty for the whole test.
    EXPECT_THROW(DevBackendServer{noSecret}, std::runtime_error);

    BackendSettings badEndPoint = Settings();
    // A slash inside the end point is refused; it has to be a single path segment.
    badEndPoint.endPoint = "a/b";
    EXPECT_THROW(DevBackendServer{badEndPoint}, std::runtime_error);

    // Valid JSON that is not an object, JSON that breaks off, and an empty file.
    for (const std::string content : {"[1]", "{", ""}) {
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the server reads it. Opening it truncates the file, so nothing of the previous
        // round remains.
        std::ofstream(_folder.Path() / "configs.json") << content;
        BackendSettings badConfigs = Settings();
        badConfigs.configsPath = _folder.Path() / "configs.json";
        EXPECT_THROW(DevBackendServer{badConfigs}, std::runtime_error) << content;
    }

    BackendSettings missingConfigs = Settings();
    missingConfigs.configsPath = _folder.Path() / "absent.json";
    EXPECT_THROW(DevBackendServer{missingConfigs}, std::runtime_error);
}

// Needs no server and therefore no fixture: it compares the file with the record directly.
TEST(DevBackendConfigs, TheServedConfigsNameExactlyTheRemoteConfigurationMembers) {
    const std::string text = ReadFile(SourceDir() / "apps/dev_backend/configs.json");

    const auto read = field_json::Read<RemoteConfigs>(text);

    ASSERT_TRUE(read.Ok()) << read.Error();
    // Writing the record back gives the file's JSON: no member is unknown, missing or
    // misspelled (a misspelled member would be silently ignored by the game).
    EXPECT_EQ(field_json::Write(read.Value()), field_json::Dump(field_json::Parse(text).Value()));
}

}  // namespace
