// The game's signer and field JSON writer against the development backend's verification, over
// generated login records full of what writers get wrong: astral-plane characters, combining
// marks, quotes, backslashes, escape-like text, control characters, integers at the int64
// limits, long strings. Every body goes through the check the server makes (SignedRequest), a
// sample also through HTTP to an in-process server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dev_backend/BackendError.h"
#include "dev_backend/DevBackendServer.h"
#include "dev_backend/SignedRequest.h"
#include "modules/login_service/LoginRequestData.h"
#include "modules/service_http_authorized/RequestSigner.h"
#include "support/TempFolder.h"
#include "utils/field_json/FieldJson.h"

namespace field_json = quendle::utils::field_json;
using quendle::dev_backend::BackendError;
using quendle::dev_backend::BackendSettings;
using quendle::dev_backend::DevBackendServer;
using quendle::dev_backend::SignedRequest;
using quendle::modules::login_service::LoginRequestData;
using quendle::modules::service_http_authorized::RequestSigner;

namespace {

// The signer and the server settings both take this value; the tests that expect a refusal use a
// different one.
constexpr const char* Secret = "cross-check-secret";
constexpr int BodyCount = 10'000;
constexpr int HttpEvery = 50;  // 200 of the 10,000 bodies also go through HTTP

// Appends the one to four bytes of a code point, the lead byte first, then six bits per following
// byte. For example, U+2028 becomes E2 80 A8. The value isn't checked, so callers must keep out
// surrogates and anything above 0x10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// Valid UTF-8 text drawn from the characters and sequences that test a JSON writer.
class TextGenerator {
public:
    // One random sequence feeds every draw, so a seed repeats its texts with the same standard
    // library. An added, removed or reordered draw changes everything generated after it. The
    // results of uniform_int_distribution may differ between library implementations.
    explicit TextGenerator(std::uint64_t seed) : _random(seed) {}

    std::string Text() {
        // Mostly short, sometimes long (a few thousand characters).
        const int length = Chance(10) ? Between(500, 3000) : Between(0, 40);
        // The length counts pieces, not bytes: one piece may add a single letter or a whole
        // sequence of characters. A length of 0 gives an empty text, which is a wanted case too.
        std::string text;
        for (int i = 0; i < length; ++i) {
            AppendPiece(text);
        }
        return text;
    }

    std::int64_t Integer() {
        constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
        constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
        // Six of the eight values pick a limit, a number near one, zero or a small negative; the
        // other two, about a quarter of the draws, take any 64-bit pattern. The offsets point
        // inwards from Min and Max, so no sum overflows.
        switch (Between(0, 7)) {
            case 0:
                return Min;
            case 1:
                return Min + Between(1, 1000);
            case 2:
                return Max;
            case 3:
                return Max - Between(1, 1000);
            case 4:
                return 0;
            case 5:
                return -Between(1, 1000);
            default:
                return static_cast<std::int64_t>(_random());
        }
    }

    // Between(0, 99) has 100 equally likely values, so 10 is true for 0 to 9, while 0 is never
    // true and 100 always is.
    bool Chance(int percent) { return Between(0, 99) < percent; }

    // Both ends are included, and low must not exceed high, which the distribution requires.
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(_random);
    }

private:
    void AppendPiece(std::string& text) {
        static const std::vector<std::string> Pieces = {
            "\"", "\\", "\\\\", "\\\"", "\\u0041", "\\n", "\\ud83d\\ude00", "/", "</script>",
            "{\"sig\":\"x\"}", "request_data", ",", ":", "}", "]",
            // A family as one grapheme (ZWJ sequence), a flag, a keycap with its combining mark.
            "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
            "1\xEF\xB8\x8F\xE2\x83\xA3"};
        // Values 5 to 9 fall to the default, so about half of the pieces are printable ASCII and
        // the special ones stand among ordinary text.
        switch (Between(0, 9)) {
            case 0:  // control characters, NUL included, and DEL
                // NUL goes in as an ordinary byte, since std::string keeps its own length; code
                // that treated the text as a C string would cut it here.
                AppendUtf8(text, Chance(90) ? static_cast<char32_t>(Between(0, 0x1F)) : 0x7F);
                break;
            case 1:
                text += Pieces[static_cast<std::size_t>(
                    Between(0, static_cast<int>(Pieces.size()) - 1))];
                break;
            case 2:  // a letter and one to three combining marks
                // The marks stay separate code points after the letter, so a writer that composed
                // or normalized text would change the record.
                AppendUtf8(text, static_cast<char32_t>(Between('a', 'z')));
                for (int marks = Between(1, 3); marks > 0; --marks) {
                    AppendUtf8(text, static_cast<char32_t>(Between(0x0300, 0x036F)));
                }
                break;
            case 3:  // the astral planes, up to the last code point
                AppendUtf8(text, Chance(10) ? 0x10FFFF
                                            : static_cast<char32_t>(Between(0x10000, 0x10FFFF)));
                break;
            case 4: {  // the rest of the basic plane, surrogates excluded
                char32_t c = static_cast<char32_t>(Between(0x80, 0xFFFF));
                // Surrogates have no valid UTF-8 form. The lowest bit chooses the replacement:
                // 0xD800 becomes U+2028 and 0xDFFF becomes U+2029.
                if (c >= 0xD800 && c <= 0xDFFF) {
                    c = 0x2028 + (c & 1);  // line and paragraph separators
                }
                AppendUtf8(text, c);
                break;
            }
            default:
                AppendUtf8(text, static_cast<char32_t>(Between(0x20, 0x7E)));
                break;
        }
    }

    std::mt19937_64 _random;
};

std::string NowMilliseconds() {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

// Leaves ts unset; the caller must fill it in before signing. The fields draw from the generator
// in turn, so changing their order or adding one alters all later logins of the run.
LoginRequestData GeneratedLogin(TextGenerator& generator, int index) {
    LoginRequestData login;
    login.facebook_access_token = generator.Text();
    // Unique, so that logins over HTTP are separate devices; at most 256 bytes as the backend
    // requires.
    login.device_id = std::to_string(index) + "-" + generator.Text().substr(0, 200);
    login.application_id = generator.Text();
    login.appsflyer_id = generator.Text();
    login.version = generator.Text();
    login.language = generator.Text();
    login.platform = generator.Text();
    login.install_date = generator.Integer();
    login.is_old = generator.Chance(50);
    login.campaign = generator.Text();
    login.traffic_type = generator.Text();
    return login;
}

// Used for failure messages only, and cut at 300 bytes because a body can run to many thousands.
// Reading each byte as unsigned char keeps those from 0x80 up from turning negative in the
// comparison.
std::string Printable(const std::string& text) {
    std::string out;
    for (const unsigned char c : text.substr(0, 300)) {
        out += (c < 0x20 || c >= 0x7F) ? "\\x" + std::to_string(c) + " "
                                       : std::string(1, static_cast<char>(c));
    }
    return out;
}

class SigningCrossCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This level is global to the process and isn't restored, so it stays in force for tests
        // that run later in the same program.
        spdlog::set_level(spdlog::level::warn);
        BackendSettings settings;
        settings.secret = Secret;
        // GoogleTest builds a new fixture for each test, so each one starts with its own folder
        // and database and meets no devices from another test.
        settings.databasePath = _folder.Path() / "accounts.sqlite3";
        settings.configsPath =
            std::filesystem::path(QUENDLE_SOURCE_DIR) / "apps/dev_backend/configs.json";
        // Eight fields can each hold up to 3000 pieces, which makes 24,000 in one body before
        // escaping, so the limit must be far above the size of an ordinary login.
        settings.maxBodyBytes = 1024 * 1024;
        _server = std::make_unique<DevBackendServer>(settings);
        _server->Start();
    }

    // Ends the server while _folder, which holds its database, still exists.
    void TearDown() override { _server.reset(); }

    quendle::tests::TempFolder _folder;
    std::unique_ptr<DevBackendServer> _server;
};

// Each login is signed by the game's code, then read, verified and compared with the backend's
// code; every fiftieth also goes to the running server. Wrong signatures and misread records are
// counted over the whole run, with details for the first five of each, so a systematic fault
// doesn't flood the output.
TEST_F(SigningCrossCheckTest, TheBackendVerifiesEveryBodyTheGameSigns) {
    TextGenerator generator(20261223);
    httplib::Client client("127.0.0.1", _server->Port());
    int mismatches = 0;
    int misread = 0;
    int httpChecked = 0;
    for (int i = 0; i < BodyCount; ++i) {
        LoginRequestData login = GeneratedLogin(generator, i);
        const bool overHttp = i % HttpEvery == 0;
        // Bodies checked in process get a fixed ts that rises with i, so they are the same in each
        // run. Those sent to the server carry the current time instead, because it judges them as
        // live requests.
        login.ts = overHttp ? NowMilliseconds() : std::to_string(1'700'000'000'000LL + i);
        const std::string body = RequestSigner::WriteSignedBody(login, Secret);

        SignedRequest request;
        try {
            request = SignedRequest::Read(body);
        } catch (const BackendError& error) {
            ADD_FAILURE() << "body " << i << " refused: " << error.what() << "\n"
                          << Printable(body);
            // Without a parsed request nothing below can be checked. If the body was meant for
            // HTTP it isn't sent either, and httpChecked ends below its expected count.
            continue;
        }
        if (!request.SignedWith(Secret)) {
            if (++mismatches <= 5) {
                ADD_FAILURE() << "signature mismatch on body " << i << ":\n" << Printable(body);
            }
        }
        // The backend reads back the very record the game wrote.
        const auto read = field_json::FromJson<LoginRequestData>(request.requestData);
        // Both records are compared as the JSON text the same writer makes of them, which covers
        // each field it writes. A failed read is tested first, before Value() is used.
        if (!read || field_json::Write(read.Value()) != field_json::Write(login)) {
            if (++misread <= 5) {
                ADD_FAILURE() << "body " << i << " reads back differently:\n" << Printable(body);
            }
        }
        // The control: the same check fails for another secret and for a changed text.
        if (i < 100) {
            EXPECT_FALSE(request.SignedWith("another-secret")) << i;
            SignedRequest changed = request;
            // The space goes in front of the last character, the closing brace. The JSON value
            // stays the same and only its text differs, so this shows that the signature covers
            // the exact text and not the parsed content.
            changed.requestDataText.insert(changed.requestDataText.size() - 1, " ");
            EXPECT_FALSE(changed.SignedWith(Secret)) << i;
        }
        if (overHttp) {
            const auto result =
                client.Post("/magic-squares/api/secure/login/device", body, "application/json");
            // Without a response there is nothing to dereference, so the test ends here and the
            // totals after the loop aren't checked.
            ASSERT_TRUE(result) << httplib::to_string(result.error());
            EXPECT_EQ(result->status, 200) << "body " << i << ": " << result->body;
            ++httpChecked;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(misread, 0);
    // 10,000 / 50 = 200, for i = 0, 50, up to 9950. This catches a run in which sampled bodies
    // were skipped and never reached the server.
    EXPECT_EQ(httpChecked, BodyCount / HttpEvery);
}

TEST_F(SigningCrossCheckTest, TheServerRefusesABodySignedWithAnotherSecret) {
    TextGenerator generator(7);
    LoginRequestData login = GeneratedLogin(generator, 0);
    // With a current ts and a generated login like those the other test sends, the secret is the
    // only thing wrong with this request.
    login.ts = NowMilliseconds();
    httplib::Client client("127.0.0.1", _server->Port());
    const auto result =
        client.Post("/magic-squares/api/secure/login/device",
                    RequestSigner::WriteSignedBody(login, "another-secret"), "application/json");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 401) << result->body;
    // The status alone would not tell why the login was refused; the name in the body ties it to
    // the signature.
    EXPECT_NE(result->body.find("ApiSigException"), std::string::npos) << result->body;
}

}  // namespace
