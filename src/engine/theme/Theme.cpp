/*
 * Turns the JSON text of a theme into a sorted map of typed tokens and answers lookups on it.
 * Parse creates the theme and hands it to Read, which calls itself for the base before laying its
 * own tokens on top, so one map is filled from the deepest base up to the theme itself. Each
 * token's kind is worked out while reading and stored beside its value. Color, Number and Vector
 * have Get compare that kind, then convert without testing the value again.
 */
#include "engine/theme/Theme.h"

#include <algorithm>
#include <exception>

#include "engine/theme/ThemeError.h"
#include "engine/theme/detail/Quote.h"

namespace quendle::engine::theme {

namespace {

using Json = Theme::Json;

[[noreturn]] void Fail(const std::string& path, const std::string& fault) {
    throw ThemeError(path + ": " + fault);
}

// True for an empty array as well; KindOfValue tests the size afterwards, so [] still ends up with
// no kind.
bool AllNumbers(const Json& json) {
    return std::all_of(json.begin(), json.end(), [](const Json& v) { return v.is_number(); });
}

// Judges by shape alone: 56 is a Number, [0, 12] a Vector, four numbers a Padding. A string counts
// only when it starts with '#' and Color::Parse accepts it, so "red" and [1, 2, 3] both give
// nullopt, which Read reports as a fault.
std::optional<Theme::TokenKind> KindOfValue(const Json& value) {
    if (value.is_number()) {
        return Theme::TokenKind::Number;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (!text.empty() && text.front() == '#' && render::Color::Parse(text)) {
            return Theme::TokenKind::Colour;
        }
        return std::nullopt;
    }
    if (value.is_array() && AllNumbers(value)) {
        if (value.size() == 2) {
            return Theme::TokenKind::Vector;
        }
        if (value.size() == 4) {
            return Theme::TokenKind::Padding;
        }
    }
    return std::nullopt;
}

const char* KindName(Theme::TokenKind kind) {
    switch (kind) {
        case Theme::TokenKind::Number:
            return "a number";
        case Theme::TokenKind::Colour:
            return "a colour";
        case Theme::TokenKind::Vector:
            return "a vector [x, y]";
        case Theme::TokenKind::Padding:
            return "a padding [left, top, right, bottom]";
    }
    return "a value";
}

// For the cycle message: keys {Dark, Light} and last Dark give "Dark -> Light -> Dark".
std::string Chain(const std::vector<std::string>& keys, const std::string& last) {
    std::string text;
    for (const auto& key : keys) {
        text += key + " -> ";
    }
    return text + last;
}

}  // namespace

std::shared_ptr<const Theme> Theme::Parse(std::string key, std::string_view text,
                                          const BaseResolver& bases) {
    std::shared_ptr<Theme> theme(new Theme());
    theme->_key = std::move(key);
    // The chain starts with the theme's own key, so a theme that names itself as its base is
    // already found to be a cycle.
    std::vector<std::string> chain{theme->_key};
    theme->Read(text, bases, chain);
    return theme;
}

bool Theme::IsTokenName(std::string_view name) noexcept {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-';
    });
}

// Reads one file of the chain: its base first (recursively), then its own tokens over them.
void Theme::Read(std::string_view text, const BaseResolver& bases,
                 std::vector<std::string>& chain) {
    Json json;
    try {
        // Comments ("//" to the line's end, "/* */") may mark out parts of a theme.
        json = Json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        Fail("$", std::string("not valid JSON: ") + e.what());
    }
    if (!json.is_object()) {
        Fail("$", "a theme must be a JSON object");
    }
    // Unknown members are refused, so a misspelt "token" fails here instead of quietly yielding a
    // theme without its tokens.
    for (const auto& [name, value] : json.items()) {
        if (name != "base" && name != "tokens") {
            Fail("$." + name, "unknown theme member (known: base, tokens)");
        }
    }
    if (const auto base = json.find("base"); base != json.end()) {
        if (!base->is_string() || base->get_ref<const std::string&>().empty()) {
            Fail("$.base", "the key of a theme is required");
        }
        const auto& baseKey = base->get_ref<const std::string&>();
        // Tested before the base is fetched: themes that name each other would otherwise recurse
        // without end.
        if (std::find(chain.begin(), chain.end(), baseKey) != chain.end()) {
            Fail("$.base", "theme cycle: " + Chain(chain, baseKey));
        }
        if (!bases) {
            Fail("$.base", "a base theme is read from the assets folder, and there is none");
        }
        std::optional<std::string> baseText;
        try {
            baseText = bases(baseKey);
        } catch (const std::exception& e) {
            // Whatever std::exception the resolver throws leaves as a ThemeError placed at
            // "$.base".
            Fail("$.base", e.what());
        }
        if (!baseText) {
            Fail("$.base", "unknown theme " + detail::Quote(baseKey));
        }
        // The chain has one entry only at the outermost level. Without this test the recursive
        // Read would overwrite the key with that of the base's own base.
        if (chain.size() == 1) {
            _baseKey = baseKey;
        }
        chain.push_back(baseKey);
        try {
            Read(*baseText, bases, chain);
        } catch (const ThemeError& e) {
            // Each level adds its prefix on the way out. If A is based on B and B on A, the
            // message reads: $.base (theme "B"): $.base: theme cycle: A -> B -> A.
            throw ThemeError("$.base (theme " + detail::Quote(baseKey) + "): " + e.what());
        }
        chain.pop_back();
    }
    const auto tokens = json.find("tokens");
    // Tokens are optional: a theme without them is valid and holds just what its base gave it.
    if (tokens == json.end()) {
        return;
    }
    if (!tokens->is_object()) {
        Fail("$.tokens", "must be an object of tokens");
    }
    for (const auto& [name, value] : tokens->items()) {
        const std::string path = "$.tokens." + name;
        if (!IsTokenName(name)) {
            Fail(path, "a token name is made of letters, digits, dots and dashes");
        }
        const std::optional<TokenKind> kind = KindOfValue(value);
        if (!kind) {
            Fail(path,
                 "a token is a number, a colour \"#RRGGBB\" or \"#RRGGBBAA\", [x, y] or "
                 "[left, top, right, bottom]");
        }
        // try_emplace leaves an entry that is already there untouched, so the stored kind can be
        // compared first. Over a base token of 8, a value of 12 replaces the number, while [8, 8]
        // fails because a Number cannot become a Vector.
        auto [it, inserted] = _tokens.try_emplace(name, Token{value, *kind});
        if (!inserted) {
            if (it->second.kind != *kind) {
                Fail(path, detail::Quote(name) + " is " + KindName(it->second.kind) +
                               " in the base theme; a theme keeps the kinds of its base's tokens");
            }
            it->second.value = value;
        }
    }
}

// The pointer leads into the theme's own map, so it must not outlive the theme.
const Theme::Json* Theme::Find(std::string_view name) const {
    const auto it = _tokens.find(name);
    return it == _tokens.end() ? nullptr : &it->second.value;
}

std::optional<Theme::TokenKind> Theme::KindOf(std::string_view name) const {
    const auto it = _tokens.find(name);
    return it == _tokens.end() ? std::nullopt : std::optional<TokenKind>(it->second.kind);
}

std::vector<std::string> Theme::TokenNames() const {
    std::vector<std::string> names;
    names.reserve(_tokens.size());
    for (const auto& [name, token] : _tokens) {
        names.push_back(name);
    }
    return names;
}

// Gives the typed readers their guarantee: the token returned exists and has the kind asked for.
// `what` is only the wording for the message, such as "a colour".
const Theme::Token& Theme::Get(std::string_view name, TokenKind kind, const char* what) const {
    const auto it = _tokens.find(name);
    if (it == _tokens.end()) {
        throw ThemeError("theme " + detail::Quote(_key) + " has no token " + detail::Quote(name));
    }
    if (it->second.kind != kind) {
        throw ThemeError("token " + detail::Quote(name) + " of theme " + detail::Quote(_key) +
                         " is not " + what);
    }
    return it->second;
}

render::Color Theme::Color(std::string_view name) const {
    const Token& token = Get(name, TokenKind::Colour, KindName(TokenKind::Colour));
    // The optional is dereferenced unchecked because KindOfValue gave the Colour kind only to text
    // that Color::Parse accepted.
    return *render::Color::Parse(token.value.get_ref<const std::string&>());
}

float Theme::Number(std::string_view name) const {
    return Get(name, TokenKind::Number, KindName(TokenKind::Number)).value.get<float>();
}

geometry::Vector2 Theme::Vector(std::string_view name) const {
    const Json& value = Get(name, TokenKind::Vector, KindName(TokenKind::Vector)).value;
    // Both indexes exist, since the Vector kind is given only to arrays of exactly two numbers.
    return {value[0].get<float>(), value[1].get<float>()};
}

}  // namespace quendle::engine::theme
