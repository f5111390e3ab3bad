/*
 * Turns the text of a script into a list of ScriptCommand values, so a malformed line is reported
 * before there is a Script to run. Load reads a file and hands its bytes to Parse, which cuts them
 * into lines, splits a line into words, looks the first word up in a table of commands, then
 * checks and stores the arguments by kind. The first fault is thrown as a ScriptError carrying the
 * script's name and line number, and no partial script is returned. The helpers in the unnamed
 * namespace share no changing state.
 */
#include "engine/script/Script.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/script/ScriptError.h"

namespace quendle::engine::script {

namespace {

// Takes the leading "Ctrl+", "Shift+" and "Alt+" (any case) off a key name, as KMOD_* flags.
std::uint16_t TakeModifiers(std::string& name) {
    // The prefixes must be written in lower case here: the comparison below lowers the characters
    // of the key name, not these.
    static const std::pair<const char*, std::uint16_t> prefixes[] = {
        {"ctrl+", KMOD_LCTRL}, {"shift+", KMOD_LSHIFT}, {"alt+", KMOD_LALT}};
    std::uint16_t modifiers = 0;
    // Passes repeat until one finds nothing, which lets the prefixes come in any order.
    // "Alt+Ctrl+A" loses "Alt+" in the first pass and "Ctrl+" in the second, leaving "A" with both
    // flags set.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, flag] : prefixes) {
            const std::string_view word(prefix);
            // The name must be longer than the prefix, so a bare "Ctrl+" is left as it stands and
            // is then looked up as a key name. The size test also keeps std::equal within the
            // name.
            if (name.size() > word.size() &&
                std::equal(word.begin(), word.end(), name.begin(), [](char a, char b) {
                    return a == std::tolower(static_cast<unsigned char>(b));
                })) {
                name.erase(0, word.size());
                modifiers = static_cast<std::uint16_t>(modifiers | flag);
                found = true;
            }
        }
    }
    return modifiers;
}

using Kind = ScriptCommand::Kind;

// A word of a line. `quoted` lets Parse tell a quoted "#" or command name from a bare one, and
// lets RestOfLine see when the text was already unquoted.
struct Word {
    std::string text;
    bool quoted = false;
};

/// Splits a line into words: runs of non-space characters, or quoted texts.
std::vector<Word> SplitWords(std::string_view line, std::string& fault) {
    // An empty result stands for a blank line as well as for a fault, so the caller has to test
    // `fault` first.
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i])) != 0) {
            ++i;
            continue;
        }
        Word word;
        // A quote opens a quoted text at the start of a word and nowhere else: a"b c" gives the
        // two words a"b and c".
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word.text += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word.text += c;
                }
            }
            if (!closed) {
                fault = "a quoted text is not closed";
                return {};
            }
        } else {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])) == 0) {
                word.text += line[i++];
            }
        }
        // A quoted "" is pushed as a word with empty text, whereas an unquoted word has at least
        // one character. Parse relies on that when it reads the first character.
        words.push_back(std::move(word));
    }
    return words;
}

// Reads a finite number of 0 or more, or nothing. std::from_chars ignores the locale, so the
// decimal sign is a point on every machine.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be consumed, which refuses "1.5s". "inf" and "nan" do parse as
    // numbers, hence the separate finite test.
    if (error != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0) {
        return std::nullopt;
    }
    return value;
}

/// The rest of the line after the command word, unquoted when it is one quoted text.
std::string RestOfLine(std::string_view line, std::string_view command,
                       const std::vector<Word>& words) {
    // A single quoted text comes back with its escapes resolved. Otherwise the raw line is used,
    // so inner spacing and quotes survive: log "a"  b gives "a"  b.
    if (words.size() == 2 && words[1].quoted) {
        return words[1].text;
    }
    // The command is the first word with just white space before it, so the first match of its
    // name is the command itself.
    std::string_view rest = line.substr(line.find(command) + command.size());
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())) != 0) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())) != 0) {
        rest.remove_suffix(1);
    }
    return std::string(rest);
}

// The table is built on the first call and then shared. Its keys are views of string literals,
// which live as long as the program.
const std::map<std::string_view, Kind>& CommandNames() {
    static const std::map<std::string_view, Kind> names = {
        {"tap", Kind::Tap},
        {"key", Kind::Key},
        {"type", Kind::Type},
        {"wait", Kind::Wait},
        {"frames", Kind::Frames},
        {"screenshot", Kind::Screenshot},
        {"expect-text", Kind::ExpectText},
        {"expect-active", Kind::ExpectActive},
        {"expect-inactive", Kind::ExpectInactive},
        {"wait-until-text", Kind::WaitUntilText},
        {"wait-until-active", Kind::WaitUntilActive},
        {"wait-until-inactive", Kind::WaitUntilInactive},
        {"expect-shown", Kind::ExpectShown},
        {"expect-hidden", Kind::ExpectHidden},
        {"wait-until-shown", Kind::WaitUntilShown},
        {"wait-until-hidden", Kind::WaitUntilHidden},
        {"log", Kind::Log},
        {"log-cpu", Kind::LogCpu},
        {"quit", Kind::Quit},
        {"close", Kind::Close},
        {"busy-limit", Kind::BusyLimit},
        {"hold", Kind::Hold},
    };
    return names;
}

}  // namespace

Script Script::Parse(std::string_view text, std::string name) {
    Script script;
    script._name = std::move(name);
    std::vector<std::string_view> lines;
    // `start` may equal the size, so the text after the last newline counts as a line even when
    // empty: "quit\n" gives "quit" and "". The lines are views into `text`, not copies.
    for (std::size_t start = 0; start <= text.size();) {
        const auto newline = text.find('\n', start);
        const auto end = newline == std::string_view::npos ? text.size() : newline;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const int lineNumber = static_cast<int>(index) + 1;
        std::string_view line = lines[index];
        // Files with CRLF line ends are accepted. The word splitting would skip the '\r' as white
        // space, but it would end up in `command.source` and so in messages.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Throws on each call, so the code after a failed check can rely on what was checked.
        const auto fail = [&](const std::string& fault) {
            throw ScriptError(script._name + ":" + std::to_string(lineNumber) + ": " + fault);
        };
        std::string fault;
        const std::vector<Word> words = SplitWords(line, fault);
        if (!fault.empty()) {
            fail(fault);
        }
        // Blank and comment lines yield no command but still count, as the number comes from the
        // index in `lines`. Testing `quoted` first keeps front() away from an empty text.
        if (words.empty() || (!words[0].quoted && words[0].text.front() == '#')) {
            continue;
        }
        const auto found = CommandNames().find(words[0].text);
        if (words[0].quoted || found == CommandNames().end()) {
            fail("unknown command \"" + words[0].text + "\"");
        }
        ScriptCommand command;
        command.kind = found->second;
        command.line = lineNumber;
        command.source = std::string(line);
        const std::string& verb = words[0].text;
        // Has to run before words[1] and later are read, since it is what proves that they exist.
        // The command word itself is not counted.
        const auto arguments = [&](std::size_t least, std::size_t most, const char* usage) {
            const std::size_t count = words.size() - 1;
            if (count < least || count > most) {
                fail("usage: " + std::string(usage));
            }
        };
        const auto seconds = [&](const Word& word) {
            const auto value = ParseNumber(word.text);
            if (!value) {
                fail(verb + ": \"" + word.text + "\" is not a number of seconds (0 or more)");
            }
            return *value;
        };
        switch (command.kind) {
            case Kind::Tap:
            case Kind::ExpectActive:
            case Kind::ExpectInactive:
            case Kind::ExpectShown:
            case Kind::ExpectHidden:
                arguments(1, 1, (verb + " PATH").c_str());
                command.path = words[1].text;
                break;
            case Kind::Key:
                arguments(1, 1, "key NAME");
                command.path = words[1].text;
                // The prefixes go before the lookup because SDL's key names do not contain them.
                // "Ctrl+Tab" leaves the path "Tab"; `source` keeps the line as written.
                command.modifiers = TakeModifiers(command.path);
                if (SDL_GetKeyFromName(command.path.c_str()) == SDLK_UNKNOWN) {
                    fail("key: unknown key name \"" + command.path + "\"");
                }
                break;
            case Kind::Type:
            case Kind::Log:
            case Kind::LogCpu:
                command.text = RestOfLine(line, verb, words);
                // log and log-cpu may have an empty text; type may not, even when written as type
                // "".
                if (command.kind == Kind::Type && command.text.empty()) {
                    fail("usage: type TEXT");
                }
                break;
            case Kind::Wait:
                arguments(1, 1, "wait SECONDS");
                command.number = seconds(words[1]);
                break;
            case Kind::Hold:
                arguments(1, 1, "hold SECONDS");
                command.number = seconds(words[1]);
                break;
            case Kind::BusyLimit:
                arguments(1, 1, "busy-limit SECONDS");
                command.number = seconds(words[1]);
                // ParseNumber lets 0 through, which suits a wait but not a limit.
                if (command.number <= 0.0) {
                    fail("busy-limit: the limit must be more than 0 seconds");
                }
                break;
            case Kind::Frames: {
                arguments(1, 1, "frames N");
                const auto value = ParseNumber(words[1].text);
                // The value is compared rather than its spelling: "2.0" and "1e2" pass, "2.5" does
                // not.
                if (!value || std::floor(*value) != *value) {
                    fail("frames: \"" + words[1].text + "\" is not a whole number of frames");
                }
                command.number = *value;
                break;
            }
            case Kind::Screenshot:
                arguments(1, 1, "screenshot FILE.png");
                command.path = words[1].text;
                break;
            case Kind::ExpectText:
                arguments(2, 2, "expect-text PATH \"TEXT\"");
                command.path = words[1].text;
                command.text = words[2].text;
                break;
            case Kind::WaitUntilText:
                arguments(2, 3, "wait-until-text PATH \"TEXT\" [TIMEOUT]");
                command.path = words[1].text;
                command.text = words[2].text;
                // `words` includes the command, so a size above 3 means that the third argument,
                // the timeout, was given.
                command.number = words.size() > 3 ? seconds(words[3]) : DefaultTimeout;
                break;
            case Kind::WaitUntilActive:
            case Kind::WaitUntilInactive:
            case Kind::WaitUntilShown:
            case Kind::WaitUntilHidden:
                arguments(1, 2, (verb + " PATH [TIMEOUT]").c_str());
                command.path = words[1].text;
                command.number = words.size() > 2 ? seconds(words[2]) : DefaultTimeout;
                break;
            case Kind::Quit:
                arguments(0, 0, "quit");
                break;
            case Kind::Close:
                arguments(0, 0, "close");
                break;
        }
        script._commands.push_back(std::move(command));
    }
    return script;
}

Script Script::Load(const std::filesystem::path& file) {
    // Binary mode hands the bytes over unchanged; Parse deals with the line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ScriptError(file.string() + ": cannot read the script");
    }
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text, file.string());
}

}  // namespace quendle::engine::script
