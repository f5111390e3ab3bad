/*
 * Fills and animates the screen shown after a win. Awake forwards taps on the buttons to the
 * screen's own events; Init then picks the board that fits the level text, captions the next-level
 * button, starts the rays and plays the win sound. The setters for layout, sound player and logger
 * only store what Init reads later, so they take effect only when called before it. Layout
 * references are tested before use, so a layout without one of them just loses that part.
 */
#include "core_game/screen/WinGameScreen.h"

#include <limits>
#include <string>
#include <utility>

#include "core_game/levels/LevelParser.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenManager.h"
#include "logger/managers/LogManager.h"

namespace quendle::core_game::screen {

void WinGameScreen::Awake() {
    if (nextLevelButton) {
        // The handler captures this, so its subscription is kept in a member and belongs to the
        // screen rather than to the button.
        _nextLevelClick =
            nextLevelButton->OnClick.SubscribeScoped([this] { NextLevelButtonClick.Raise(); });
    }
    if (mainMenuButton) {
        _mainMenuClick =
            mainMenuButton->OnClick.SubscribeScoped([this] { MainMenuButtonClick.Raise(); });
    }
    if (endlessButton) {
        _endlessClick =
            endlessButton->OnClick.SubscribeScoped([this] { EndlessButtonClick.Raise(); });
    }
}

void WinGameScreen::SetNextLevelCaption(std::string caption) {
    if (labelNextLevelButton) {
        labelNextLevelButton->SetText(std::move(caption));
    }
}

void WinGameScreen::ShowEndlessOffer(std::string caption) {
    if (!endlessButton) {
        return;
    }
    if (labelEndlessButton) {
        labelEndlessButton->SetText(std::move(caption));
    }
    // Activated last, so the button does not appear with its old caption.
    endlessButton->GetNode().SetActive(true);
}

bool WinGameScreen::EndlessOfferShown() const {
    return endlessButton && endlessButton->GetNode().ActiveInHierarchy();
}

void WinGameScreen::SetSoundPlayer(std::shared_ptr<sound::ISoundPlayer> soundPlayer) {
    _soundPlayer = std::move(soundPlayer);
}

void WinGameScreen::SetLogger(std::shared_ptr<logger::ILogger> logger) {
    _logger = std::move(logger);
}

void WinGameScreen::Init(int nextLevelNumber, std::string_view level) {
    SetupGrid(level);
    if (labelNextLevelButton) {
        // The number is 0-based: 4 gives "NEXT LEVEL 5". Init overwrites any earlier caption,
        // which is why SetNextLevelCaption has to follow it.
        labelNextLevelButton->SetText("NEXT LEVEL " + std::to_string(nextLevelNumber + 1));
    }
    if (rectTransformRays) {
        // The tween's callbacks capture these references instead of this and test them on every
        // call, since the tween manager may call them after a node is gone.
        engine::scene::Ref<engine::scene::Node> rays = rectTransformRays;
        engine::scene::Ref<engine::scene::Node> screen = &GetNode();
        // Without this a second Init would leave two tweens turning the same node.
        _rays.Kill();
        _rays = engine::tween::TweenManager::Current()
                    .Rotate([rays] { return rays ? rays->Transform().Rotation() : 0.0f; },
                            [rays](float degrees) {
                                if (rays) {
                                    rays->Transform().SetRotation(degrees);
                                }
                            },
                            -360.0f, RaysTurnSeconds, engine::tween::RotateMode::Full)
                    .SetEase(engine::tween::Ease::Linear)
                    .SetFrameRate(RaysFrameRate)
                    .SetLoops(std::numeric_limits<std::int32_t>::max())
                    .SetTarget([screen] {
                        return static_cast<bool>(screen) && !screen->IsPendingDestroy();
                    });
    }
    if (_soundPlayer) {
        _soundPlayer->Play(sound::GameSound::Win);
    }
}

void WinGameScreen::SetScreenLayout(std::shared_ptr<const engine::layout::ScreenLayout> layout) {
    _screenLayout = std::move(layout);
}

void WinGameScreen::SetupGrid(std::string_view level) {
    const auto count = static_cast<int>(levels::LevelParser::SplitTokens(level).size());
    // Finds the largest size whose square fits the token count: 16 tokens give 4, and so do 20,
    // while 8 give 2 and end in the error branch below.
    int size = 0;
    while ((size + 1) * (size + 1) <= count) {
        ++size;
    }
    // Every board is switched on or off here, so one left active by an earlier call is hidden, and
    // an unknown size hides all three.
    if (grid3x3) {
        grid3x3->GetNode().SetActive(size == board::Grid::Size3x3);
    }
    if (grid4x4) {
        grid4x4->GetNode().SetActive(size == board::Grid::Size4x4);
    }
    if (grid5x5) {
        grid5x5->GetNode().SetActive(size == board::Grid::Size5x5);
    }
    switch (size) {
        case board::Grid::Size3x3:
            _currentGrid = grid3x3;
            break;
        case board::Grid::Size4x4:
            _currentGrid = grid4x4;
            break;
        case board::Grid::Size5x5:
            _currentGrid = grid5x5;
            break;
        default:
            // Dropping the old reference keeps CurrentGrid from returning a board that is now
            // hidden. Init still goes on to the caption, rays and sound after this return.
            _currentGrid.Reset();
            if (!_logger) {
                _logger = logger::managers::LogManager::GetLogger("WinGameScreen");
            }
            _logger->Error("Unknown level size in win screen with value {0}", size);
            return;
    }
    if (!_currentGrid) {
        return;
    }
    // The template has to be handed over before InitForWinScreen gets the level.
    if (_screenLayout) {
        _currentGrid->UseCellTemplate(*_screenLayout, GetNode());
    }
    _currentGrid->InitForWinScreen(level);
}

}  // namespace quendle::core_game::screen
