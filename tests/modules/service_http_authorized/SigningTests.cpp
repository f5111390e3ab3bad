/*
 * Pins down the exact text and digests that signed requests are made of, and the reading of the
 * envelope that comes back. A sample login is written as JSON, that text is hashed behind the
 * secret, and the lower-case digest goes into the body next to the same text. Because the
 * signature covers the text itself, a change in field order or formatting changes it too. The
 * remaining tests check the timestamp a new request gives itself and the error fields of a backend
 * answer.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "modules/login_service/LoginRequestData.h"
#include "modules/service_http_authorized/CustomMD5Encryptor.h"
#include "modules/service_http_authorized/RequestObject.h"
#include "modules/service_http_authorized/RequestSigner.h"
#include "modules/service_http_authorized/ResponseData.h"
#include "utils/field_json/FieldJson.h"

namespace field_json = quendle::utils::field_json;
using quendle::modules::login_service::LoginRequestData;
using quendle::modules::service_http_authorized::AuthorizedRequest;
using quendle::modules::service_http_authorized::CustomMD5Encryptor;
using quendle::modules::service_http_authorized::RequestObject;
using quendle::modules::service_http_authorized::RequestSigner;
using quendle::modules::service_http_authorized::ResponseData;

namespace {

// The fixed `ts` keeps the current time out of the signed text. Fields not set here keep their
// defaults and are still written, as the empty "facebook_access_token" in the body test shows.
LoginRequestData SampleLogin() {
    LoginRequestData login;
    login.ts = "1700000000123";
    login.device_id = "device-1";
    login.application_id = "com.quendle.magic_squares";
    login.appsflyer_id = "af-1";
    login.version = "0.1.0";
    login.language = "English";
    login.platform = "LinuxPlayer";
    login.install_date = 1700000000;
    login.is_old = true;
    return login;
}

std::string ToLower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

// Rows give data before secret, but the secret is hashed first: data "c" with secret "ab" is the
// message "abc", so the three splits of "abc" share one digest. Of the long rows, 25 + 30 = 55
// bytes is the most that fits one block (55 + 1 padding byte + 8 length bytes = 64), and 55 + 1 =
// 56 needs a second.
TEST(CustomMD5Encryptor, HashesTheSecretFollowedByTheDataAsUpperCaseHex) {
    struct Case {
        std::string data;
        std::string secret;
        std::string digest;
    };
    // RFC 1321 test suite, each message split between secret and data.
    const std::vector<Case> cases = {
        {"", "", "D41D8CD98F00B204E9800998ECF8427E"},
        {"c", "ab", "900150983CD24FB0D6963F7D28E17F72"},
        {"abc", "", "900150983CD24FB0D6963F7D28E17F72"},
        {"", "abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"digest", "message ", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"5678901234567890", "1234567890123456789012345678901234567890123456789012345678901234",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
        // Lengths around the 64-byte block and its 8-byte length field, split off the block.
        {std::string(30, 'a'), std::string(25, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
        {std::string(1, 'a'), std::string(55, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
        {std::string(63, 'a'), "", "B06521F39153D618550606BE297466D5"},
        {std::string(32, 'a'), std::string(32, 'a'), "014842D480B571495A4A0363793F7367"},
        {std::string(65, 'a'), "", "C743A45E0D2E6A95CB859ADAE0248435"},
        {std::string(999, 'a'), "a", "CABE45DCC9AE5B66BA86600CCA6B8BA8"},
    };
    const CustomMD5Encryptor encryptor;
    for (const auto& c : cases) {
        EXPECT_EQ(encryptor.GetMD5Hash(c.data, c.secret), c.digest) << c.secret << " + " << c.data;
    }
}

TEST(RequestSigner, SignatureChangesWithOneCharacterOfTheDataOrTheSecret) {
    const std::string data = field_json::Write(SampleLogin());
    const std::string signature = RequestSigner::Sign(data, "secret");

    // The signer's result is the encryptor's digest in lower case, while the encryptor itself
    // returns upper case.
    EXPECT_EQ(signature, ToLower(CustomMD5Encryptor().GetMD5Hash(data, "secret")));
    EXPECT_EQ(signature.find_first_not_of("0123456789abcdef"), std::string::npos);
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::string changed = data;
        // Swaps in 'y' where the text already has 'x', so the changed text differs from the
        // original at every position tried.
        changed[i] = changed[i] == 'x' ? 'y' : 'x';
        EXPECT_NE(RequestSigner::Sign(changed, "secret"), signature) << changed;
    }
    // The secret counts exactly as given: its case matters and a trailing space is not trimmed.
    EXPECT_NE(RequestSigner::Sign(data, "secreT"), signature);
    EXPECT_NE(RequestSigner::Sign(data, "secret "), signature);
    EXPECT_NE(RequestSigner::Sign(data, ""), signature);
}

TEST(RequestSigner, BodyIsExactlyRequestDataThenSig) {
    const LoginRequestData login = SampleLogin();

    const std::string body = RequestSigner::WriteSignedBody(login, "secret");

    const std::string contentText = field_json::Write(login);
    // The content stands in the body unchanged, so the signature can be checked against the very
    // characters sent.
    EXPECT_EQ(body, R"({"request_data":)" + contentText + R"(,"sig":")" +
                        RequestSigner::Sign(contentText, "secret") + R"("})");
    // The same text the described envelope record gives.
    EXPECT_EQ(body, field_json::Write(RequestObject<LoginRequestData>(
                        login, RequestSigner::Sign(contentText, "secret"))));

    // The ordered type keeps the keys as they stand in the text. The default nlohmann type sorts
    // them, and since "request_data" sorts before "sig", it would hide a wrong order.
    const auto json = nlohmann::ordered_json::parse(body);
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json.begin().key(), "request_data");
    EXPECT_EQ(std::next(json.begin()).key(), "sig");
    // An MD5 digest has 16 bytes, written as two hex digits each.
    EXPECT_EQ(json["sig"].get<std::string>().size(), 32u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(contentText.rfind(R"({"ts":"1700000000123","facebook_access_token":"",)", 0), 0u)
        << contentText;
}

TEST(AuthorizedRequest, TimestampIsTheCurrentUnixTimeInMillisecondsAsDigits) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // Taken before and after the request is created, and cut to whole milliseconds, these bound
    // the timestamp; the comparisons include equality because all three may fall in the same
    // millisecond.
    const auto before =
        duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const AuthorizedRequest request;
    const auto after =
        duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();

    // Stops here on an empty text, for which std::stoll would throw.
    ASSERT_FALSE(request.ts.empty());
    EXPECT_EQ(request.ts.find_first_not_of("0123456789"), std::string::npos);
    const long long ts = std::stoll(request.ts);
    EXPECT_GE(ts, before);
    EXPECT_LE(ts, after);
    // The timestamp is written as a JSON string, not as a number, and is the request's sole field.
    EXPECT_EQ(field_json::Write(request), R"({"ts":")" + request.ts + R"("})");
}

TEST(ResponseData, ReadsTheErrorOfABackendEnvelope) {
    const auto read = field_json::Read<ResponseData<nlohmann::ordered_json>>(
        R"({"data":null,"error":{"message":"stale ts","code":"ApiValidationException",)"
        R"("validation":["ts"],"trace":""},"sig":"","success":false})");

    // Value is read only after a successful parse; otherwise the test ends with the reader's
    // error.
    ASSERT_TRUE(read.Ok()) << read.Error();
    // With a JSON type as the data, a null in the envelope is kept as a null value and does not
    // make the read fail.
    EXPECT_TRUE(read.Value().data.is_null());
    EXPECT_EQ(read.Value().error.message, "stale ts");
    EXPECT_EQ(read.Value().error.code, "ApiValidationException");
    EXPECT_EQ(read.Value().error.validation, std::vector<std::string>{"ts"});
    EXPECT_FALSE(read.Value().success);
}
