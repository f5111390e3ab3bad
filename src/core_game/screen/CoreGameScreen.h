#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core_game/board/Grid.h"
#include "core_game/board/LineSumGauges.h"
#include "core_game/hints/HintFinder.h"
#include "core_game/hints/HintLadder.h"
#include "core_game/hints/HintStep.h"
#include "core_game/screen/HintBar.h"
#include "core_game/screen/HintTexts.h"
#include "core_game/screen/KeyboardButtonType.h"
#include "core_game/screen/KeyboardPanel.h"
#include "core_game/screen/SettingsPopup.h"
#include "core_game/sound/ISoundPlayer.h"
#include "core_game/tutorial/TutorialPopup.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/IKeyboardReceiver.h"
#include "engine/ui/Label.h"
#include "logger/ILogger.h"

namespace quendle::core_game::screen {

/// The screen of one level: title, magic-sum reminder, the board of the level's size (three
/// boards, one active; its cells are made at set-up), the keyboard, the info and settings buttons,
/// the tutorial and settings popups, and a blocker that takes every tap while a check is animated.
/// It turns key presses into cell values and reports to the game state through its events.
///
/// Desktop keys arrive through `OnKeyDown` (give the screen the keyboard focus): digits type,
/// Backspace and Delete clear, Enter is OK, the arrows move the selection to the nearest
/// editable cell that way, and Escape closes the open popup. H (or the hint control) climbs the
/// hint ladder of the board as it is: the line to look at, then the cell that follows with its
/// reason, then that cell filled; any change of the board starts it over. Ctrl+Z (or the undo
/// control) takes back the latest entry of the level, Ctrl+Shift+Z and Ctrl+Y (or the redo
/// control) put it back. Board keys and these controls are ignored while a popup is open or a
/// check runs.
///
/// Sounds (optional, `SetSoundPlayer`): a key press, the first wrong cell of a check wave as it
/// lights up, and a solved board.
class CoreGameScreen : public engine::scene::Component, public engine::ui::IKeyboardReceiver {
public:
    static constexpr int SumForLevel3x3 = 15;
    static constexpr int SumForLevel4x4 = 34;
    static constexpr int SumForLevel5x5 = 65;
    static constexpr int MultiplierForTwoDigitNumber = 10;

    ~CoreGameScreen() override;

    // Set in the layout.
    engine::scene::Ref<engine::ui::Label> titleText;
    engine::scene::Ref<engine::ui::Label> reminderText;
    engine::scene::Ref<engine::ui::Button> infoButton;
    engine::scene::Ref<engine::ui::Button> settingsButton;
    engine::scene::Ref<board::Grid> grid3x3;
    engine::scene::Ref<board::Grid> grid4x4;
    engine::scene::Ref<board::Grid> grid5x5;
    engine::scene::Ref<KeyboardPanel> keyboardPanel;
    engine::scene::Ref<engine::scene::Node> blocker;
    engine::scene::Ref<tutorial::TutorialPopup> tutorialPopup;
    engine::scene::Ref<SettingsPopup> settingsPopup;
    /// The debug control; its tap calls CheatCompleteNumbers.
    engine::scene::Ref<engine::ui::Button> cheatButton;
    /// Optional: the undo, hint and redo controls with the hint's sentence.
    engine::scene::Ref<HintBar> hintBar;
    /// Optional: the gauges of the board's line sums, hidden until ShowLineSums(true).
    engine::scene::Ref<board::LineSumGauges> lineSumGauges;

    engine::events::Event<> InfoButtonClick;
    engine::events::Event<> WinLevel;
    engine::events::Event<> TryShowTutorialEvent;
    engine::events::Event<> OnShowSettings;
    engine::events::Event<> OnRequestDeleteData;
    /// Raised for every rung of the hint ladder the player climbs.
    engine::events::Event<hints::HintStep> HintUsed;
    /// Raised when a check of the full board finds a wrong number.
    engine::events::Event<> CheckFailed;

    /// Sets the screen up for `level` (a catalogue entry) with 0-based `levelNumber`. A level
    /// whose board size is not 3, 4 or 5 is logged as an error and gets no board. Throws as
    /// Grid::InitForGameScreen for a level that cannot be read.
    void Init(std::string_view level, int levelNumber);
    /// Shows the tutorial of the active board's size.
    void ShowTutorial();
    /// Shows the in-level settings on their first page.
    void ShowSettings(bool enabledPersonalizedAds);
    /// Fills the active board with its solution (the debug control).
    void CheatCompleteNumbers();
    /// One press of the hint control; false when refused or when the ladder goes no further.
    bool RequestHint();
    /// Undo and redo of the level's entries; false when refused or when there is none.
    bool Undo();
    bool Redo();
    /// The texts of the hint and history controls; set before Init (English by default).
    void SetHintTexts(HintTexts texts);
    /// Shows or hides the line-sum gauges (they follow the board either way).
    void ShowLineSums(bool shown);

    /// The active board's size (0 when there is none).
    int CurrentSize() const;
    board::Grid* CurrentGrid() const { return _currentGrid.Get(); }

    /// The layout the screen was built from; the board of the level makes its cells from its
    /// cell template there (Grid::UseCellTemplate). Set before Init; without it the boards use
    /// the cells they have.
    void SetScreenLayout(std::shared_ptr<const engine::layout::ScreenLayout> layout);
    void SetSoundPlayer(std::shared_ptr<sound::ISoundPlayer> soundPlayer);
    /// Where the unknown-size error goes (the log manager's logger for this class by default).
    void SetLogger(std::shared_ptr<logger::ILogger> logger);

    /// A key from the desktop keyboard; true when the screen used it.
    bool OnKeyDown(const engine::ui::KeyEvent& key) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetupCurrentGrid(std::string_view level, int size);
    void OnKeyClick(KeyboardButtonType type, int digitValue);
    void OnAnimateCells();
    void CloseTutorial();
    void CloseSettings();
    void SetBlocker(bool active);
    bool IsPopupOpen() const;
    /// True while the board takes no player input: no board, a popup open, a check running.
    bool IsBoardLocked() const;
    void ConnectHintBar();
    void ResetHint();
    void Play(sound::GameSound sound) const;
    engine::async::Task<void> PlayAfter(sound::GameSound sound, double seconds,
                                        engine::async::CancellationToken token);
    logger::ILogger& Logger();

    engine::scene::Ref<board::Grid> _currentGrid;
    std::shared_ptr<const engine::layout::ScreenLayout> _screenLayout;
    std::shared_ptr<sound::ISoundPlayer> _soundPlayer;
    std::shared_ptr<logger::ILogger> _logger;
    HintTexts _hintTexts;
    std::optional<hints::HintFinder> _hintFinder;
    hints::HintLadder _hintLadder;
    std::vector<engine::events::ScopedSubscription> _subscriptions;
    engine::events::ScopedSubscription _tutorialClose;
    engine::events::ScopedSubscription _settingsClose;
    engine::events::ScopedSubscription _settingsDelete;
    engine::async::CancellationSource _lifetime;
};

}  // namespace quendle::core_game::screen
