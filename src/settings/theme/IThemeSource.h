#pragma once

#include <memory>
#include <string>

#include "engine/theme/Theme.h"

namespace quendle::settings::theme {

/// Where the theme service reads themes from, at once.
class IThemeSource {
public:
    virtual ~IThemeSource() = default;

    /// The theme asset `key`; throws std::exception (naming the key) when it cannot be read.
    virtual std::shared_ptr<const engine::theme::Theme> Load(const std::string& key) const = 0;
};

}  // namespace quendle::settings::theme
