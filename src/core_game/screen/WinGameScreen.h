#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core_game/board/Grid.h"
#include "core_game/sound/ISoundPlayer.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "logger/ILogger.h"

namespace quendle::core_game::screen {

/// The win screen: the solved board, "NEXT LEVEL n" on its button, and rays turning behind
/// the board for as long as the screen lives; optionally (after the catalogue's last level) an
/// offer to go on in the endless mode, hidden until `ShowEndlessOffer`.
class WinGameScreen : public engine::scene::Component {
public:
    /// Seconds of one full turn of the rays.
    static constexpr double RaysTurnSeconds = 20.0;
    /// Frames a second the turning rays ask for: a slow decorative turn needs no more, while
    /// taps and other motion on the screen still run at the display's rate.
    static constexpr double RaysFrameRate = 30.0;

    // Set in the layout.
    engine::scene::Ref<board::Grid> grid3x3;
    engine::scene::Ref<board::Grid> grid4x4;
    engine::scene::Ref<board::Grid> grid5x5;
    engine::scene::Ref<engine::ui::Button> nextLevelButton;
    engine::scene::Ref<engine::ui::Label> labelNextLevelButton;
    engine::scene::Ref<engine::scene::Node> rectTransformRays;
    /// The small home control (optional): leads to the main menu.
    engine::scene::Ref<engine::ui::Button> mainMenuButton;
    /// The endless mode's offer (optional): its button and caption, inactive until shown.
    engine::scene::Ref<engine::ui::Button> endlessButton;
    engine::scene::Ref<engine::ui::Label> labelEndlessButton;

    /// Raised when the next-level button is tapped (no handler by default).
    engine::events::Event<> NextLevelButtonClick;
    /// Raised when the home control is tapped (no handler by default).
    engine::events::Event<> MainMenuButtonClick;
    /// Raised when the endless offer is tapped (no handler by default).
    engine::events::Event<> EndlessButtonClick;

    /// Shows the solved `level` and the 0-based `nextLevelNumber` on the button, and starts the
    /// rays. An unknown board size is logged as an error and leaves the screen without a board.
    void Init(int nextLevelNumber, std::string_view level);

    /// Replaces the next-level button's caption (after Init).
    void SetNextLevelCaption(std::string caption);
    /// Shows the endless offer with `caption`; without the offer in the layout, nothing.
    void ShowEndlessOffer(std::string caption);
    [[nodiscard]] bool EndlessOfferShown() const;

    board::Grid* CurrentGrid() const { return _currentGrid.Get(); }
    /// The rays' endless turn (valid after Init).
    const engine::tween::Tween& RaysTween() const { return _rays; }

    /// The layout the screen was built from; the board shown makes its cells from its cell
    /// template there (Grid::UseCellTemplate). Set before Init; without it the boards use the
    /// cells they have.
    void SetScreenLayout(std::shared_ptr<const engine::layout::ScreenLayout> layout);
    /// Plays the win sound when the screen is set up (optional; set before Init).
    void SetSoundPlayer(std::shared_ptr<sound::ISoundPlayer> soundPlayer);
    void SetLogger(std::shared_ptr<logger::ILogger> logger);

protected:
    void Awake() override;

private:
    void SetupGrid(std::string_view level);

    engine::scene::Ref<board::Grid> _currentGrid;
    std::shared_ptr<const engine::layout::ScreenLayout> _screenLayout;
    engine::events::ScopedSubscription _nextLevelClick;
    engine::events::ScopedSubscription _mainMenuClick;
    engine::events::ScopedSubscription _endlessClick;
    engine::tween::Tween _rays;
    std::shared_ptr<sound::ISoundPlayer> _soundPlayer;
    std::shared_ptr<logger::ILogger> _logger;
};

}  // namespace quendle::core_game::screen
