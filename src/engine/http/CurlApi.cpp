/*
 * Resolves libcurl's functions at run time into a table and hands that table out by library name.
 * `Load` looks the name up under a lock; on a miss, `Open` fills a table through `TakeAll` and
 * runs curl's global initialisation, and the result, good or bad, goes into a process-wide map. A
 * later request for the same name is answered from that map.
 */
#include "engine/http/CurlApi.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/dynlib/FunctionTable.h"

namespace quendle::engine::http {

namespace {

using Table = dynlib::FunctionTable<CurlApi>;

bool TakeAll(dynlib::SharedLibrary& library, CurlApi& api) {
    // The chain stops at the first function that cannot be taken, so a library lacking one of them
    // yields false instead of a half-filled table.
    return library.Take(api.global_init, "curl_global_init") &&
           library.Take(api.version_info, "curl_version_info") &&
           library.Take(api.free, "curl_free") && library.Take(api.url, "curl_url") &&
           library.Take(api.url_cleanup, "curl_url_cleanup") &&
           library.Take(api.url_set, "curl_url_set") && library.Take(api.url_get, "curl_url_get") &&
           library.Take(api.slist_append, "curl_slist_append") &&
           library.Take(api.slist_free_all, "curl_slist_free_all") &&
           library.Take(api.easy_init, "curl_easy_init") &&
           library.Take(api.easy_setopt, "curl_easy_setopt") &&
           library.Take(api.easy_getinfo, "curl_easy_getinfo") &&
           library.Take(api.easy_cleanup, "curl_easy_cleanup") &&
           library.Take(api.easy_strerror, "curl_easy_strerror") &&
           library.Take(api.multi_init, "curl_multi_init") &&
           library.Take(api.multi_cleanup, "curl_multi_cleanup") &&
           library.Take(api.multi_add_handle, "curl_multi_add_handle") &&
           library.Take(api.multi_remove_handle, "curl_multi_remove_handle") &&
           library.Take(api.multi_perform, "curl_multi_perform") &&
           library.Take(api.multi_info_read, "curl_multi_info_read") &&
           library.Take(api.multi_poll, "curl_multi_poll");
}

// One table per library name asked for, the failures included: a missing library is looked
// for once, and every request after that fails with the same message.
Table Open(const std::string& name) {
    Table table = Table::Open(name, TakeAll);
    if (table.api && table.api->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return {nullptr, "libcurl could not be initialised"};
    }
    return table;
}

}  // namespace

const std::string& CurlApi::DefaultLibrary() {
    static const std::string name = QUENDLE_CURL_LIBRARY;
    return name;
}

const CurlApi* CurlApi::Load(const std::string& library, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, Table, std::less<>> loaded;
    const std::lock_guard lock(mutex);
    // The empty name is resolved before the lookup, so it shares one entry with the default name
    // spelled out.
    const std::string& name = library.empty() ? DefaultLibrary() : library;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        // `Open` runs before the insertion: if it throws, no entry is kept and the next call tries
        // again.
        it = loaded.emplace(name, Open(name)).first;
    }
    return it->second.Get(error);
}

}  // namespace quendle::engine::http
