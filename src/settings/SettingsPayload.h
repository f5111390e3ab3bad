#pragma once

namespace quendle::settings {

/// How the settings area is prepared.
class SettingsPayload {
public:
    explicit SettingsPayload(bool needShowHowToPlay) : _needShowHowToPlay(needShowHowToPlay) {}

    /// False: the main page has no how-to-play button.
    [[nodiscard]] bool NeedShowHowToPlay() const { return _needShowHowToPlay; }

private:
    bool _needShowHowToPlay;
};

}  // namespace quendle::settings
