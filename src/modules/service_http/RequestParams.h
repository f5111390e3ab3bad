#pragma once

#include <map>
#include <string>
#include <utility>

#include "modules/service_http/RequestMethod.h"

namespace quendle::modules::service_http {

/// Everything the HTTP service sends for one request, made by a request builder. Immutable.
class RequestParams {
public:
    RequestParams(std::string path, std::string content, int timeout,
                  service_http::RequestMethod requestMethod,
                  std::map<std::string, std::string> header)
        : _path(std::move(path)),
          _content(std::move(content)),
          _timeout(timeout),
          _requestMethod(requestMethod),
          _header(std::move(header)) {}

    /// The full URL.
    const std::string& Path() const { return _path; }
    /// The body; the empty text sends none.
    const std::string& Content() const { return _content; }
    /// Limit of the whole exchange in seconds.
    int Timeout() const { return _timeout; }
    service_http::RequestMethod RequestMethod() const { return _requestMethod; }
    /// Sent as request headers, in the map's order; nothing else is added (no Content-Type).
    const std::map<std::string, std::string>& Header() const { return _header; }

private:
    std::string _path;
    std::string _content;
    int _timeout;
    service_http::RequestMethod _requestMethod;
    std::map<std::string, std::string> _header;
};

}  // namespace quendle::modules::service_http
