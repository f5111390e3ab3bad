#include "engine/http/CurlApi.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/dynlib/SharedLibrary.h"

namespace quendle::engine::http {

namespace {

// One table per library name asked for, the failures included: a missing library is looked
// for once, and every request after that fails with the same message.
struct Loaded {
    std::unique_ptr<CurlApi> api;
    std::string error;
};

Loaded Open(const std::string& name) {
    dynlib::SharedLibrary library(name);
    if (!library.IsOpen()) {
        return {nullptr, library.Error()};
    }
    auto api = std::make_unique<CurlApi>();
    bool complete = true;
    auto take = [&](auto& slot, const char* symbol) {
        slot = library.Function<std::remove_reference_t<decltype(slot)>>(symbol);
        complete = complete && slot != nullptr;
    };
    take(api->global_init, "curl_global_init");
    take(api->version_info, "curl_version_info");
    take(api->free, "curl_free");
    take(api->url, "curl_url");
    take(api->url_cleanup, "curl_url_cleanup");
    take(api->url_set, "curl_url_set");
    take(api->url_get, "curl_url_get");
    take(api->slist_append, "curl_slist_append");
    take(api->slist_free_all, "curl_slist_free_all");
    take(api->easy_init, "curl_easy_init");
    take(api->easy_setopt, "curl_easy_setopt");
    take(api->easy_getinfo, "curl_easy_getinfo");
    take(api->easy_cleanup, "curl_easy_cleanup");
    take(api->easy_strerror, "curl_easy_strerror");
    take(api->multi_init, "curl_multi_init");
    take(api->multi_cleanup, "curl_multi_cleanup");
    take(api->multi_add_handle, "curl_multi_add_handle");
    take(api->multi_remove_handle, "curl_multi_remove_handle");
    take(api->multi_perform, "curl_multi_perform");
    take(api->multi_info_read, "curl_multi_info_read");
    take(api->multi_poll, "curl_multi_poll");
    if (!complete) {
        return {nullptr, library.Error()};
    }
    if (api->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return {nullptr, "libcurl could not be initialised"};
    }
    return {std::move(api), {}};
}

}  // namespace

const std::string& CurlApi::DefaultLibrary() {
    static const std::string name = QUENDLE_CURL_LIBRARY;
    return name;
}

const CurlApi* CurlApi::Load(const std::string& library, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, Loaded, std::less<>> loaded;
    const std::lock_guard lock(mutex);
    const std::string& name = library.empty() ? DefaultLibrary() : library;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        it = loaded.emplace(name, Open(name)).first;
    }
    error = it->second.error;
    return it->second.api.get();
}

}  // namespace quendle::engine::http
