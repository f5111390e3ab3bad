/*
 * Finds a header by a linear scan that ignores case, comparing sizes first so that "Content"
 * cannot match "Content-Type".
 */
#include "engine/http/HttpOutcome.h"

#include <strings.h>

namespace quendle::engine::http {

const std::string* HttpOutcome::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) {
            // Points into `headers`, so changing that vector can invalidate it.
            return &value;
        }
    }
    return nullptr;
}

}  // namespace quendle::engine::http
