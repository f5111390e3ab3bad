// A backend answer body through the authorized request service: as the body of an HTTP error
// (read by HandleWebRequestErrors) and as a 200 body read by the envelope reader. Every body
// must come back as a response value, never a failed task or a crash.
#include <boost/describe/class.hpp>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "engine/async/CancellationToken.h"
#include "modules/service_http/ErrorType.h"
#include "modules/service_http/HttpRequest.h"
#include "modules/service_http/IHttpRequestService.h"
#include "modules/service_http/RequestMethod.h"
#include "modules/service_http/RequestParams.h"
#include "modules/service_http/RequestRetryService.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestService.h"

namespace {

using namespace quendle::modules;
using quendle::engine::async::CancellationToken;
using quendle::engine::async::Task;
using service_http::ErrorType;
using service_http::HttpResponse;

struct Player {
    int id = 0;
    std::string name;
    std::vector<int> scores;
};
BOOST_DESCRIBE_STRUCT(Player, (), (id, name, scores))

/// Answers every request at once with `body`: as an HTTP error whose message is the body, or as
/// a 200 whose body the reader reads (what the HTTP service does with a real answer).
class CannedService final : public service_http::IHttpRequestService {
public:
    using IHttpRequestService::Request;
    std::string body;
    bool asError = false;

    Task<HttpResponse<std::any>> Request(service_http::HttpRequest,
                                         const service_http::ResponseReader& reader,
                                         CancellationToken) override {
        if (asError) {
            co_return HttpResponse<std::any>(std::nullopt, ErrorType::WebRequestError, body, "");
        }
        if (body.empty()) {
            co_return HttpResponse<std::any>(std::nullopt, ErrorType::None, "", "");
        }
        try {
            co_return HttpResponse<std::any>(reader.Read(body), ErrorType::None, "", "");
        } catch (const std::exception& error) {
            co_return HttpResponse<std::any>(std::nullopt, ErrorType::Unknown, error.what(), "");
        }
    }
};

service_http::HttpRequest MakeRequest() {
    return service_http::HttpRequest(
        service_http::RequestParams("http://127.0.0.1:1/api", "", 5,
                                    service_http::RequestMethod::Post, {}),
        std::make_shared<service_http::RequestRetryService>(
            std::make_shared<const std::vector<int>>()));
}

template <class TResponse>
void Send(service_http_authorized::AuthorizedHttpRequestService& service) {
    auto task = service.Request<TResponse>(MakeRequest(), CancellationToken());
    FUZZ_CHECK(task.IsCompleted());
    FUZZ_CHECK(task.IsCompletedSuccessfully());
    (void)task.GetResult();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto canned = std::make_shared<CannedService>();
    canned->body.assign(reinterpret_cast<const char*>(data), size);
    service_http_authorized::AuthorizedHttpRequestService service(canned);
    for (const bool asError : {true, false}) {
        canned->asError = asError;
        Send<Player>(service);
        Send<std::string>(service);
        Send<std::map<std::string, std::int64_t>>(service);
    }
    return 0;
}
