/*
 * Runs one level by wiring a board, a keyboard and two popups together through event
 * subscriptions. Init picks the board from the number of tokens in the level text and connects it.
 * After that, taps and desktop keys meet in OnKeyClick, RequestHint, Undo and Redo, which act on
 * the current grid. The grid answers through its own events: a value change resets the hint, a
 * starting check blocks input, and its result either wins the level or frees the board. Setters
 * for the layout and the hint texts belong before Init, which reads both.
 */
#include "core_game/screen/CoreGameScreen.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core_game/levels/LevelParser.h"
#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/scene/SetActiveIfAlive.h"
#include "logger/managers/LogManager.h"

namespace quendle::core_game::screen {
namespace {

// Gives the largest size whose square fits the token count: 9 tokens give 3, 16 give 4, and 12
// also give 3, since 4 * 4 is too many. An empty level gives 0 and 36 tokens give 6;
// SetupCurrentGrid turns both away as unknown sizes.
int BoardSizeOf(std::string_view level) {
    const auto count = static_cast<int>(levels::LevelParser::SplitTokens(level).size());
    int size = 0;
    while ((size + 1) * (size + 1) <= count) {
        ++size;
    }
    return size;
}

using engine::scene::SetActiveIfAlive;

}  // namespace

// Cancels here as well as in OnDestroy, so a pending delayed sound is cancelled even if the screen
// goes without OnDestroy having run.
CoreGameScreen::~CoreGameScreen() {
    _lifetime.Cancel();
}

void CoreGameScreen::OnDestroy() {
    _lifetime.Cancel();
}

void CoreGameScreen::Awake() {
    if (cheatButton) {
        _subscriptions.push_back(
            cheatButton->OnClick.SubscribeScoped([this] { CheatCompleteNumbers(); }));
    }
}

void CoreGameScreen::SetScreenLayout(std::shared_ptr<const engine::layout::ScreenLayout> layout) {
    _screenLayout = std::move(layout);
}

void CoreGameScreen::SetSoundPlayer(std::shared_ptr<sound::ISoundPlayer> soundPlayer) {
    _soundPlayer = std::move(soundPlayer);
}

void CoreGameScreen::SetLogger(std::shared_ptr<logger::ILogger> logger) {
    _logger = std::move(logger);
}

// Looks the default logger up on first use, so one given to SetLogger beforehand wins, and setting
// null brings the default back at the next call.
logger::ILogger& CoreGameScreen::Logger() {
    if (!_logger) {
        _logger = logger::managers::LogManager::GetLogger("CoreGameScreen");
    }
    return *_logger;
}

// Meant for one call per screen: each call appends to _subscriptions and removes nothing, so a
// second would make one tap act twice.
void CoreGameScreen::Init(std::string_view level, int levelNumber) {
    // The number is 0-based and the title 1-based: levelNumber 0 reads "LEVEL 1".
    if (titleText) {
        titleText->SetText("LEVEL " + std::to_string(levelNumber + 1));
    }
    if (infoButton) {
        _subscriptions.push_back(
            infoButton->OnClick.SubscribeScoped([this] { InfoButtonClick.Raise(); }));
    }
    if (settingsButton) {
        _subscriptions.push_back(
            settingsButton->OnClick.SubscribeScoped([this] { OnShowSettings.Raise(); }));
    }
    ConnectHintBar();
    SetupCurrentGrid(level, BoardSizeOf(level));
    if (keyboardPanel) {
        keyboardPanel->Init();
        _subscriptions.push_back(keyboardPanel->OnKeyClick.SubscribeScoped(
            [this](KeyboardButtonType type, int digitValue) { OnKeyClick(type, digitValue); }));
    }
    // A level without editable cells is already being checked: its blocker stays.
    SetBlocker(_currentGrid && _currentGrid->IsChecking());
    // Raised last, when the board is chosen, so that a listener calling ShowTutorial at once gets
    // the right CurrentSize.
    TryShowTutorialEvent.Raise();
}

// Leaves at most one board active. For a size other than 3, 4 or 5 all three are hidden,
// _currentGrid is empty and no hint finder is made, so key presses, hints, undo and redo are
// refused.
void CoreGameScreen::SetupCurrentGrid(std::string_view level, int size) {
    if (grid3x3) {
        grid3x3->GetNode().SetActive(size == board::Grid::Size3x3);
    }
    if (grid4x4) {
        grid4x4->GetNode().SetActive(size == board::Grid::Size4x4);
    }
    if (grid5x5) {
        grid5x5->GetNode().SetActive(size == board::Grid::Size5x5);
    }
    int sum = 0;
    switch (size) {
        case board::Grid::Size5x5:
            _currentGrid = grid5x5, sum = SumForLevel5x5;
            break;
        case board::Grid::Size4x4:
            _currentGrid = grid4x4, sum = SumForLevel4x4;
            break;
        case board::Grid::Size3x3:
            _currentGrid = grid3x3, sum = SumForLevel3x3;
            break;
        default:
            _currentGrid.Reset();
            Logger().Error("Unknown level size in game screen with value {0}", size);
            break;
    }
    if (reminderText) {
        reminderText->SetText("GROUP SUM IS " + std::to_string(sum));
    }
    if (!_currentGrid) {
        return;
    }
    // Subscribed first, so that a level without editable cells, checked inside the set-up,
    // already blocks input.
    _subscriptions.push_back(
        _currentGrid->OnAnimateCells.SubscribeScoped([this] { OnAnimateCells(); }));
    // A won board keeps its blocker, so no more input reaches it while the listeners of WinLevel
    // move on; only a failed check lifts it.
    _subscriptions.push_back(_currentGrid->OnCheckGridSuccess.SubscribeScoped([this] {
        Play(sound::GameSound::Correct);
        WinLevel.Raise();
    }));
    _subscriptions.push_back(_currentGrid->OnCheckGridFail.SubscribeScoped([this] {
        SetBlocker(false);
        CheckFailed.Raise();
    }));
    // Typing, clearing, undo, redo and a filled hint all change the board, so this one
    // subscription is enough to make an old hint disappear.
    _subscriptions.push_back(
        _currentGrid->OnValuesChanged.SubscribeScoped([this] { ResetHint(); }));
    // The finder and the ladder are ready before the grid is filled, because filling it can
    // already raise the events subscribed above.
    _hintFinder.emplace(size);
    _hintLadder.Reset();
    // The template has to be in place before InitForGameScreen, which makes the cells from it.
    if (_screenLayout) {
        _currentGrid->UseCellTemplate(*_screenLayout, GetNode());
    }
    _currentGrid->InitForGameScreen(level, size);
    // The gauges come after the set-up, so they start following a board that already has its cells
    // and numbers.
    if (lineSumGauges && _screenLayout) {
        lineSumGauges->UseGaugeTemplate(*_screenLayout, GetNode());
        lineSumGauges->Follow(*_currentGrid, sum);
    }
}

void CoreGameScreen::ShowLineSums(bool shown) {
    if (lineSumGauges) {
        lineSumGauges->GetNode().SetActive(shown);
    }
}

int CoreGameScreen::CurrentSize() const {
    return _currentGrid ? _currentGrid->Size() : 0;
}

// Shared by the on-screen keyboard and the desktop keys. digitValue counts only for Digit; the
// other types ignore it. The click is played before the grid acts, so it comes ahead of any sound
// the grid's events set off.
void CoreGameScreen::OnKeyClick(KeyboardButtonType type, int digitValue) {
    board::Grid* grid = _currentGrid.Get();
    if (grid == nullptr) {
        return;
    }
    switch (type) {
        case KeyboardButtonType::Clear:
            Play(sound::GameSound::KeyPress);
            grid->ClearSelectedCell();
            break;
        case KeyboardButtonType::OK:
            Play(sound::GameSound::KeyPress);
            grid->NextStep();
            break;
        case KeyboardButtonType::Digit:
            Play(sound::GameSound::KeyPress);
            grid->TypeDigit(digitValue);
            break;
    }
}

// Runs as a check wave starts. It blocks input, clears the hint marks, and times the wrong-number
// sound to the moment the wave reaches the first wrong cell.
void CoreGameScreen::OnAnimateCells() {
    SetBlocker(true);
    ResetHint();
    const board::BoardModel* model = _currentGrid ? _currentGrid->Model() : nullptr;
    if (model == nullptr) {
        return;
    }
    // The maximum int stands for "no wrong cell", in which case no sound is scheduled. With wrong
    // cells at priorities 4 and 2, the lower one wins and the delay is 2 *
    // AnimationCellShiftDelay. A negative priority counts as 0.
    int firstWrong = std::numeric_limits<int>::max();
    for (const board::BoardCell& cell : model->Cells()) {
        if (cell.Editable && cell.Value != cell.HiddenValue) {
            firstWrong = std::min(firstWrong, cell.AnimationPriority);
        }
    }
    if (firstWrong != std::numeric_limits<int>::max()) {
        const double delay =
            std::max(0, firstWrong) * static_cast<double>(board::Grid::AnimationCellShiftDelay);
        engine::async::Forget(PlayAfter(sound::GameSound::Wrong, delay, _lifetime.Token()),
                              "CoreGameScreen sound");
    }
}

// The coroutine holds a plain `this` and does not keep the screen alive, so the wait must run on
// the _lifetime token, which is cancelled when the screen goes.
engine::async::Task<void> CoreGameScreen::PlayAfter(sound::GameSound sound, double seconds,
                                                    engine::async::CancellationToken token) {
    co_await engine::async::Delay(seconds, token);
    Play(sound);
}

void CoreGameScreen::Play(sound::GameSound sound) const {
    if (_soundPlayer) {
        _soundPlayer->Play(sound);
    }
}

void CoreGameScreen::SetBlocker(bool active) {
    SetActiveIfAlive(blocker, active);
}

void CoreGameScreen::ShowTutorial() {
    if (!tutorialPopup) {
        return;
    }
    tutorialPopup->Init(CurrentSize());
    tutorialPopup->GetNode().SetActive(true);
    // Held apart from _subscriptions, which last as long as the screen, so that CloseTutorial can
    // end this one alone.
    _tutorialClose = tutorialPopup->OnClose.SubscribeScoped([this] { CloseTutorial(); });
}

void CoreGameScreen::CloseTutorial() {
    if (tutorialPopup) {
        tutorialPopup->GetNode().SetActive(false);
    }
    _tutorialClose.Reset();
}

void CoreGameScreen::ShowSettings(bool enabledPersonalizedAds) {
    if (!settingsPopup) {
        return;
    }
    settingsPopup->GetNode().SetActive(true);
    settingsPopup->Init(enabledPersonalizedAds);
    _settingsClose = settingsPopup->CloseSettings.SubscribeScoped([this] { CloseSettings(); });
    _settingsDelete =
        settingsPopup->DeleteData.SubscribeScoped([this] { OnRequestDeleteData.Raise(); });
}

void CoreGameScreen::CloseSettings() {
    if (settingsPopup) {
        settingsPopup->GetNode().SetActive(false);
    }
    _settingsClose.Reset();
    _settingsDelete.Reset();
}

void CoreGameScreen::CheatCompleteNumbers() {
    if (_currentGrid) {
        _currentGrid->CheatCompleteNumbers();
    }
}

// The captions are read once, in ConnectHintBar during Init, while the hint sentences are read at
// each press.
void CoreGameScreen::SetHintTexts(HintTexts texts) {
    _hintTexts = std::move(texts);
}

void CoreGameScreen::ConnectHintBar() {
    if (!hintBar) {
        return;
    }
    hintBar->SetCaptions(_hintTexts.undoCaption, _hintTexts.hintCaption, _hintTexts.redoCaption);
    hintBar->HideMessage();
    // Pairs each control with its method, and skips a control the layout lacks. The lambda copies
    // the member pointer, since this array is gone by the time a tap arrives. The bool result is
    // dropped: a refused tap simply does nothing.
    const std::pair<engine::scene::Ref<engine::ui::Button>, bool (CoreGameScreen::*)()> controls[] =
        {{hintBar->hintButton, &CoreGameScreen::RequestHint},
         {hintBar->undoButton, &CoreGameScreen::Undo},
         {hintBar->redoButton, &CoreGameScreen::Redo}};
    for (const auto& [button, action] : controls) {
        if (button) {
            _subscriptions.push_back(
                button->OnClick.SubscribeScoped([this, action = action] { (this->*action)(); }));
        }
    }
}

// Puts the ladder, the cell marks and the message back together, so that none of them describes a
// board that has since changed. The empty list removes the marks.
void CoreGameScreen::ResetHint() {
    _hintLadder.Reset();
    if (_currentGrid) {
        _currentGrid->MarkCells({});
    }
    if (hintBar) {
        hintBar->HideMessage();
    }
}

// The null tests come first, so callers that get false may use _currentGrid and its model without
// checking again. The grid's own IsChecking covers a layout without a blocker.
bool CoreGameScreen::IsBoardLocked() const {
    return !_currentGrid || !_currentGrid->Model() || IsPopupOpen() ||
           (blocker && blocker->ActiveSelf()) || _currentGrid->IsChecking();
}

bool CoreGameScreen::RequestHint() {
    if (IsBoardLocked() || !_hintFinder) {
        return false;
    }
    board::Grid& grid = *_currentGrid;
    // The hint is worked out afresh from the present values at each press; the ladder then decides
    // how much of it to reveal. No step means a refusal, without sound or event.
    const hints::Hint hint = _hintFinder->Find(grid.Model()->Values());
    const std::optional<hints::HintStep> step = _hintLadder.Press(hint);
    if (!step) {
        return false;
    }
    Play(sound::GameSound::KeyPress);
    switch (*step) {
        case hints::HintStep::MarkLine:
            grid.MarkCells(hint.Line->Cells);
            if (hintBar) {
                hintBar->ShowMessage(_hintTexts.lookAtLine);
            }
            break;
        case hints::HintStep::Explain:
            // A hint may come without a line, and then the old marks are cleared. The cell is
            // selected only when the hint names one that can be filled.
            grid.MarkCells(hint.Line ? hint.Line->Cells : std::vector<int>{});
            if (hint.CanFill()) {
                grid.SelectCell(hint.Cell);
            }
            if (hintBar) {
                hintBar->ShowMessage(_hintTexts.Sentence(hint));
            }
            break;
        case hints::HintStep::Fill:
            // The fill is an entry: the board's change starts the ladder over.
            grid.FillCell(hint.Cell, hint.Number);
            break;
        case hints::HintStep::None:
            break;
    }
    // The step is a local copy, so listeners get the right rung even after a fill has reset the
    // ladder.
    HintUsed.Raise(*step);
    return true;
}

bool CoreGameScreen::Undo() {
    // The lock test must stay on the left: it also rules out a missing grid before the call on the
    // right.
    if (IsBoardLocked() || !_currentGrid->Undo()) {
        return false;
    }
    Play(sound::GameSound::KeyPress);
    return true;
}

bool CoreGameScreen::Redo() {
    if (IsBoardLocked() || !_currentGrid->Redo()) {
        return false;
    }
    Play(sound::GameSound::KeyPress);
    return true;
}

bool CoreGameScreen::IsPopupOpen() const {
    return (tutorialPopup && tutorialPopup->GetNode().ActiveSelf()) ||
           (settingsPopup && settingsPopup->GetNode().ActiveSelf());
}

// Returns true only for a key that was used, so an arrow with nowhere to go or an undo with no
// entry gives false.
bool CoreGameScreen::OnKeyDown(const engine::ui::KeyEvent& key) {
    // Escape is handled before the board tests below, which would refuse it just when a popup is
    // open. If both popups are open, the settings close first and the tutorial needs a second
    // press.
    if (key.key == SDLK_ESCAPE) {
        if (settingsPopup && settingsPopup->GetNode().ActiveSelf()) {
            settingsPopup->OnCloseSettings();
            return true;
        }
        if (tutorialPopup && tutorialPopup->GetNode().ActiveSelf()) {
            tutorialPopup->Close();
            return true;
        }
        return false;
    }
    if (!_currentGrid || IsPopupOpen() || (blocker && blocker->ActiveSelf())) {
        return false;
    }
    const bool control = (key.modifiers & KMOD_CTRL) != 0;
    const bool shift = (key.modifiers & KMOD_SHIFT) != 0;
    // Shift is looked at only for Ctrl+Z, where it turns undo into redo. KMOD_CTRL covers the left
    // and right keys, hence the test against 0.
    if (control && key.key == SDLK_z) {
        return shift ? Redo() : Undo();
    }
    if (control && key.key == SDLK_y) {
        return Redo();
    }
    // Ctrl+H and Alt+H are left unused and fall through to the default below; Shift+H still asks
    // for a hint.
    if (key.key == SDLK_h && !control && (key.modifiers & KMOD_ALT) == 0) {
        return RequestHint();
    }
    if (key.key >= SDLK_0 && key.key <= SDLK_9) {
        OnKeyClick(KeyboardButtonType::Digit, static_cast<int>(key.key - SDLK_0));
        return true;
    }
    // SDL places keypad 0 after keypad 9, so this range starts at 1: keypad 7 is 6 past SDLK_KP_1,
    // plus 1 gives 7. Keypad 0 has its own case below.
    if (key.key >= SDLK_KP_1 && key.key <= SDLK_KP_9) {
        OnKeyClick(KeyboardButtonType::Digit, static_cast<int>(key.key - SDLK_KP_1) + 1);
        return true;
    }
    switch (key.key) {
        case SDLK_KP_0:
            OnKeyClick(KeyboardButtonType::Digit, 0);
            return true;
        case SDLK_BACKSPACE:
        case SDLK_DELETE:
            OnKeyClick(KeyboardButtonType::Clear, 0);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            OnKeyClick(KeyboardButtonType::OK, 0);
            return true;
        case SDLK_UP:
            return _currentGrid->MoveSelection(board::Direction::Up);
        case SDLK_DOWN:
            return _currentGrid->MoveSelection(board::Direction::Down);
        case SDLK_LEFT:
            return _currentGrid->MoveSelection(board::Direction::Left);
        case SDLK_RIGHT:
            return _currentGrid->MoveSelection(board::Direction::Right);
        default:
            return false;
    }
}

}  // namespace quendle::core_game::screen
