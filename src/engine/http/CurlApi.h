#pragma once

#include <curl/curl.h>

#include <string>

namespace quendle::engine::http {

/// The libcurl functions `HttpClient` calls, taken from libcurl opened at run time: the program
/// does not link libcurl, so libcurl and the TLS, compression and name libraries it brings
/// along are mapped only once a request is made. `curl_global_init` has run on a table that
/// `Load` hands out.
struct CurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_version_info) version_info = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;

    /// The soname of the libcurl the program was built against ("libcurl.so.4").
    static const std::string& DefaultLibrary();

    /// The table of `library` (empty: `DefaultLibrary()`), opened and initialised on the first
    /// call for that name and kept for the process; null when it cannot be, and `error` then
    /// says why (the library is missing, lacks a function, or does not initialise). Any thread.
    static const CurlApi* Load(const std::string& library, std::string& error);
};

}  // namespace quendle::engine::http
