/*
 * Appends JSON records to a text file and reads them back. Append reports failures through its
 * result, and ReadAll skips what it cannot parse, so damaged lines do not hide the good ones
 * around them.
 */
#include "sdk/desktop/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace quendle::sdk::desktop {

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {}

bool JsonLinesFile::Append(const nlohmann::ordered_json& line) const {
    std::error_code error;
    if (_path.has_parent_path()) {
        std::filesystem::create_directories(_path.parent_path(), error);
        if (error) {
            return false;
        }
    }
    // Indent -1 keeps the record on one line, as line breaks inside strings are escaped. Invalid
    // UTF-8 is replaced; the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.push_back('\n');
    // O_APPEND makes the one write land at the end as a whole.
    const int fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    bool ok = true;
    while (written < text.size()) {
        // write() may take fewer bytes than asked, so the loop goes on from the first unwritten
        // byte. EINTR means nothing was written yet, and the same range is tried again.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Some write errors surface only at close, so its result counts too.
    if (::close(fd) != 0) {
        ok = false;
    }
    return ok;
}

std::vector<nlohmann::ordered_json> JsonLinesFile::ReadAll() const {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(_path);
    std::string text;
    while (std::getline(in, text)) {
        if (in.eof()) {
            break;  // no newline after it: a line cut short by a crash
        }
        auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!json.is_discarded()) {
            lines.push_back(std::move(json));
        }
    }
    return lines;
}

}  // namespace quendle::sdk::desktop
