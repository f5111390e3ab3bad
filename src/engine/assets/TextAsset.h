#pragma once

#include <string>
#include <utility>

namespace quendle::engine::assets {

/// The content of a text asset (e.g. the level catalogue "Levels"), as the file holds it.
class TextAsset {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}

    const std::string& Text() const noexcept { return _text; }

private:
    std::string _text;
};

}  // namespace quendle::engine::assets
