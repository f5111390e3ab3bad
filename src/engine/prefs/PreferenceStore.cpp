/*
 * Keeps text and integer preferences in a map and mirrors them to one checksummed file.
 * Construction removes leftover temporaries and then loads: the text passes through Decode, the
 * JSON parser and a type check, and a failure at one of these steps sends the file to MoveAside
 * and leaves the map empty. A change goes into the map first; Persist then encodes the whole map
 * and hands it to the atomic writer. The flag _unsaved records that the map is ahead of the disk,
 * so a later Set, DeleteKey or Save tries the write again.
 */
#include "engine/prefs/PreferenceStore.h"

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/files/PosixFileOps.h"

namespace quendle::engine::prefs {

namespace {

constexpr std::string_view Magic = "QUENDLE-PREFS";
constexpr std::string_view Version = "1";
// Far above anything the game stores; a header claiming more is damage, not data.
constexpr std::uint64_t MaxBodyBytes = 16u * 1024u * 1024u;

// The inner call with Z_NULL yields zlib's starting value, and the outer call folds the bytes into
// it. The crc32_z form takes a size_t length, so the size needs no narrowing.
std::uint32_t Crc32(std::string_view bytes) {
    return static_cast<std::uint32_t>(crc32_z(
        crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string Encode(std::string_view body) {
    // Eight hex digits and the terminating null. The padding in %08x matters, because Decode
    // insists on exactly eight digits.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
    std::string text;
    // The header needs at most 46 bytes: 13 for the magic, 1 for the version, up to 20 length
    // digits, 8 checksum digits, 3 spaces and the newline. 48 therefore avoids a second
    // allocation.
    text.reserve(body.size() + 48);
    text.append(Magic).append(" ").append(Version).append(" ");
    text.append(std::to_string(body.size())).append(" ").append(crc).append("\n");
    text.append(body);
    return text;
}

// Succeeds only if the whole text is one number that fits T. from_chars skips no leading blanks
// and stops at the first foreign character, so "12x" fails on the end check and an overflow fails
// on the error code.
template <typename T>
bool ParseNumber(std::string_view text, T& value, int base) {
    if (text.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// The body of a well-formed file, or the reason it is not one.
struct Decoded {
    // A view into the text given to Decode, so that text must outlive this struct.
    std::optional<std::string_view> body;
    std::string problem;
};

// Checks run from cheap to costly: header shape, magic, version, number syntax, length, and last
// the checksum over the body. The version is tested before the numbers, so a file with another
// version is reported as such even if its later fields differ.
Decoded Decode(std::string_view text) {
    const std::size_t newline = text.find('\n');
    // The longest header Encode can write has 45 characters before the newline, so 64 leaves room
    // while rejecting text whose first line is something else.
    if (newline == std::string_view::npos || newline > 64) {
        return {std::nullopt, "no header line"};
    }
    std::string_view header = text.substr(0, newline);
    std::string_view fields[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t space = header.find(' ');
        fields[i] = header.substr(0, space);
        header = space == std::string_view::npos ? std::string_view() : header.substr(space + 1);
        // The first three fields must be followed by a space and the fourth must not be, so both a
        // missing field and a fifth one are caught here.
        if ((i < 3) == (space == std::string_view::npos)) {
            return {std::nullopt, "malformed header line"};
        }
    }
    if (fields[0] != Magic) {
        return {std::nullopt, "not a preference file"};
    }
    if (fields[1] != Version) {
        return {std::nullopt, "unsupported version " + std::string(fields[1])};
    }
    std::uint64_t length = 0;
    std::uint32_t crc = 0;
    // The checksum is written in lowercase only; from_chars would also take uppercase, and a
    // header whose case was flipped is damage like any other.
    const bool lowercaseHex =
        fields[3].find_first_not_of("0123456789abcdef") == std::string_view::npos;
    if (!ParseNumber(fields[2], length, 10) || fields[3].size() != 8 || !lowercaseHex ||
        !ParseNumber(fields[3], crc, 16)) {
        return {std::nullopt, "malformed header line"};
    }
    const std::string_view body = text.substr(newline + 1);
    // The exact comparison catches a truncated file as well as bytes appended after the body.
    if (length > MaxBodyBytes || body.size() != length) {
        return {std::nullopt, "length " + std::to_string(body.size()) + " does not match header " +
                                  std::to_string(length)};
    }
    if (Crc32(body) != crc) {
        return {std::nullopt, "checksum mismatch"};
    }
    return {body, {}};
}

// Decodes each sequence to its code point in order to check its range. For C3 A9 the lead byte
// gives 3, and the next byte makes it (3 << 6) | 0x29 = 0xE9, which is at least 0x80 and passes.
// C0 80 decodes to 0, which is below 0x80, and fails as overlong.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            point = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text is refused before anything past it is read.
        if (i + extra >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t MinPoint[] = {0, 0x80, 0x800, 0x10000};
        if (point < MinPoint[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, diagnostics::WarningSink warnings,
                                 files::IFileOps* fileOps)
    : _file(std::move(file)),
      _warnings(std::move(warnings)),
      _writer(fileOps ? *fileOps : files::PosixFileOps::Instance()) {
    if (const std::size_t removed = _writer.RemoveStrayTemporaries(_file); removed > 0) {
        _warnings.Warn("preference store: removed " + std::to_string(removed) +
                       " unfinished temporary file(s) beside " + _file.string());
    }
    Load();
}

void PreferenceStore::Load() {
    std::error_code error;
    if (!std::filesystem::exists(_file, error)) {
        return;
    }
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        MoveAside(std::string("cannot be opened (") + std::strerror(errno) + ")");
        return;
    }
    std::string text;
    char buffer[64 * 1024];
    // The last, short read sets the fail state but still delivers bytes, so gcount keeps the loop
    // going for that chunk. The read after it delivers none and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Stops a huge file from being read whole into memory. The 128 extra bytes leave room for
        // the header, and Decode applies the exact body limit.
        if (text.size() > MaxBodyBytes + 128) {
            MoveAside("is larger than any preference file");
            return;
        }
    }
    if (in.bad()) {
        MoveAside("cannot be read");
        return;
    }

    const Decoded decoded = Decode(text);
    if (!decoded.body) {
        MoveAside(decoded.problem);
        return;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is not an object,
    // so the check below covers both bad syntax and a wrong top-level type.
    const nlohmann::json body = nlohmann::json::parse(*decoded.body, nullptr, false);
    if (!body.is_object()) {
        MoveAside("body is not a JSON object");
        return;
    }
    // Filled separately and moved into _values only at the end, so one unusable entry leaves the
    // store empty rather than half loaded.
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, value] : body.items()) {
        if (value.is_string()) {
            // The parser stores non-negative integers as unsigned, so 9223372036854775808 counts
            // as an integer yet does not fit int64_t. The range test sends it to the branch below
            // instead of letting it turn negative.
            values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() &&
                   !(value.is_number_unsigned() &&
                     value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
            values.emplace(key, value.get<std::int64_t>());
        } else {
            MoveAside("value of \"" + key + "\" is neither text nor integer");
            return;
        }
    }
    _values = std::move(values);
}

void PreferenceStore::MoveAside(const std::string& reason) {
    std::filesystem::path aside = _file;
    aside += ".corrupt-" + UtcStamp();
    std::error_code error;
    // Two files set aside within the same second would share a name, and rename replaces an
    // existing target on POSIX. Suffixes -1, -2 and so on up to -999 are tried to find a free
    // name.
    for (int n = 1; std::filesystem::exists(aside, error) && n < 1000; ++n) {
        aside = _file;
        aside += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::filesystem::rename(_file, aside, error);
    if (error) {
        _warnings.Warn("preference store: " + _file.string() + " " + reason +
                       "; it could not be moved aside (" + error.message() +
                       "); starting with an empty store");
    } else {
        _warnings.Warn("preference store: " + _file.string() + " " + reason + "; moved it to " +
                       aside.string() + " and started with an empty store");
    }
}

// A key that holds an integer gives the default, just like an absent key; nothing is converted.
// GetInt mirrors this for text.
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    if (it != _values.end()) {
        if (const auto* text = std::get_if<std::string>(&it->second)) {
            return *text;
        }
    }
    return std::string(defaultValue);
}

std::int64_t PreferenceStore::GetInt(std::string_view key, std::int64_t defaultValue) const {
    const auto it = _values.find(key);
    if (it != _values.end()) {
        if (const auto* number = std::get_if<std::int64_t>(&it->second)) {
            return *number;
        }
    }
    return defaultValue;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _values.contains(key);
}

// Text is checked before it reaches the map because dump() throws on invalid UTF-8, which would
// otherwise happen in Persist after the map had changed.
PreferenceWriteResult PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(value)) {
        return Reject("the value is not valid UTF-8");
    }
    return Set(key, Value(std::string(value)));
}

PreferenceWriteResult PreferenceStore::Reject(std::string reason) const {
    _warnings.Warn("preference store: refused a change, " + reason);
    return {PreferenceWriteResult::Status::InvalidText, std::move(reason)};
}

PreferenceWriteResult PreferenceStore::SetInt(std::string_view key, std::int64_t value) {
    return Set(key, Value(value));
}

PreferenceWriteResult PreferenceStore::Set(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        return Reject("the key is not valid UTF-8");
    }
    const auto it = _values.find(key);
    // An equal value needs no write unless an earlier write failed; then even a repeated set goes
    // on to Persist as a retry. Variant equality includes the type, so the text "1" and the
    // integer 1 count as different.
    if (it != _values.end() && it->second == value && !_unsaved) {
        return {};
    }
    if (it != _values.end()) {
        it->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    return Persist();
}

PreferenceWriteResult PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end()) {
        // Nothing to remove, but a change left over from a failed write still gets its retry.
        return Save();
    }
    _values.erase(it);
    return Persist();
}

PreferenceWriteResult PreferenceStore::DeleteAll() {
    _values.clear();
    return Persist();
}

PreferenceWriteResult PreferenceStore::Save() {
    if (!_unsaved) {
        return {};
    }
    return Persist();
}

// Writes the complete map each time, so one success also carries every change that failed to reach
// the disk before, and _unsaved can be cleared outright.
PreferenceWriteResult PreferenceStore::Persist() {
    nlohmann::json body = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        std::visit([&, &key = key](const auto& v) { body[key] = v; }, value);
    }
    const files::FileWriteResult written = _writer.Write(_file, Encode(body.dump()));
    if (!written) {
        _unsaved = true;
        _warnings.Warn("preference store: " + written.message +
                       "; the change is kept in memory and written again with the next change");
        return {PreferenceWriteResult::Status::WriteFailed, written.message};
    }
    _unsaved = false;
    return {};
}

}  // namespace quendle::engine::prefs
