#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry/Vector2.h"
#include "engine/render/Color.h"

namespace quendle::engine::theme {

/// A theme: named tokens (colours, numbers, vectors) that layouts refer to as "$name" and code
/// reads with Color, Number and Vector. Read from a theme asset (`themes/<Key>.json`, format in
/// assets/README.md), which may name a base theme and override some of its tokens; the theme
/// holds its base's tokens with its own over them. Immutable.
class Theme {
public:
    using Json = nlohmann::ordered_json;

    /// What a token's value is; a theme keeps the kinds of its base's tokens.
    enum class TokenKind {
        Number,   // 56
        Colour,   // "#1A234040"
        Vector,   // [0, 12]
        Padding,  // [left, top, right, bottom]
    };

    /// The text of the theme asset with a key, or nullopt when there is none; may throw
    /// (std::exception) for one that cannot be read.
    using BaseResolver = std::function<std::optional<std::string>(const std::string& key)>;

    /// The theme in effect until another is applied.
    static constexpr std::string_view DefaultKey = "Light";

    /// Reads a theme asset; `key` names it. A base is read through `bases` (empty: a theme
    /// with a base is refused). Throws ThemeError naming the JSON path and the fault, and for a
    /// fault in a base the chain of bases (`$.base (theme "Light"): $.tokens.ink: ...`).
    static std::shared_ptr<const Theme> Parse(std::string key, std::string_view text,
                                              const BaseResolver& bases = {});

    /// Letters, digits, dots and dashes, not empty.
    static bool IsTokenName(std::string_view name) noexcept;

    const std::string& Key() const noexcept { return _key; }
    /// The base theme's key, or empty.
    const std::string& BaseKey() const noexcept { return _baseKey; }

    /// The token's value, or null when the theme has no such token.
    const Json* Find(std::string_view name) const;
    std::optional<TokenKind> KindOf(std::string_view name) const;
    /// Every token name, sorted.
    std::vector<std::string> TokenNames() const;

    /// A token read from code; ThemeError when the theme has none of that name or it is of
    /// another kind.
    render::Color Color(std::string_view name) const;
    float Number(std::string_view name) const;
    geometry::Vector2 Vector(std::string_view name) const;

private:
    struct Token {
        Json value;
        TokenKind kind;
    };

    Theme() = default;

    void Read(std::string_view text, const BaseResolver& bases, std::vector<std::string>& chain);
    const Token& Get(std::string_view name, TokenKind kind, const char* what) const;

    std::string _key;
    std::string _baseKey;
    std::map<std::string, Token, std::less<>> _tokens;
};

}  // namespace quendle::engine::theme
