#pragma once

#include <vector>

#include "core_game/board/CellState.h"
#include "engine/layout/ComponentType.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/theme/IThemeListener.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace quendle::core_game::board {

/// One square of a board: its tap target, its number and three background layers (selection,
/// correct, wrong) that fade in and out as the highlight state changes.
///
/// The layers are faded through their group opacity by the current tween manager; the fades
/// are tied to the cell's node and stop when it is destroyed. A fade that starts at once
/// replaces the fades of its layer still running or waiting, so two fades never fight over one
/// layer; a delayed fade lets them finish first (a selection still fading in when the check
/// wave is scheduled completes, and fades out when the wave reaches the cell). A theme switch
/// colours the cell again from its colour fields, which the layout binds to the theme's tokens.
/// Main thread only.
class Cell : public engine::scene::Component, public engine::theme::IThemeListener {
public:
    static constexpr int UndefinedValue = -1;
    /// Seconds of every fade-in and every fade-out of a background layer.
    static constexpr float AnimationDurationShow = 0.25f;
    static constexpr float AnimationDurationHide = 0.25f;

    // Set in the layout.
    engine::scene::Ref<engine::ui::Button> button;
    engine::scene::Ref<engine::ui::Label> label;
    engine::scene::Ref<engine::ui::CanvasGroup> bgSelect;
    engine::scene::Ref<engine::ui::CanvasGroup> bgCorrect;
    engine::scene::Ref<engine::ui::CanvasGroup> bgWrong;
    /// Optional: the ring a hint marks the cells of a line with, over the other layers.
    engine::scene::Ref<engine::ui::CanvasGroup> bgHint;
    /// The cell's place in the check wave: its fades start animationPriority x 0.1 s after the
    /// check begins.
    int animationPriority = 0;
    /// Optional: the cell's tile and the face inset into it, coloured by `Init` so that given
    /// and editable cells look different: a given cell is one flat tile, an editable one a face
    /// on a tile of the outline colour (an outline made of two plain fills).
    engine::scene::Ref<engine::ui::Image> tile;
    engine::scene::Ref<engine::ui::Image> tileFace;
    engine::render::Color givenTileColor = engine::render::Color::FromHex(0xECEEF5FF);
    engine::render::Color editableTileColor = engine::render::Color::White();
    engine::render::Color editableOutlineColor = engine::render::Color::FromHex(0xC9D6F2FF);
    /// The number's colour in given and in editable cells.
    engine::render::Color givenTextColor = engine::render::Color::FromHex(0x6F6F89FF);
    engine::render::Color editableTextColor = engine::render::Color::FromHex(0x007BFFFF);

    /// What a layout sets on a cell (registered as "Cell").
    static void DescribeLayout(engine::layout::ComponentType<Cell>& type) {
        type.Field("animationPriority", &Cell::animationPriority)
            .Reference("tile", &Cell::tile)
            .Reference("tileFace", &Cell::tileFace)
            .Field("givenTileColor", &Cell::givenTileColor)
            .Field("editableTileColor", &Cell::editableTileColor)
            .Field("editableOutlineColor", &Cell::editableOutlineColor)
            .Field("givenTextColor", &Cell::givenTextColor)
            .Field("editableTextColor", &Cell::editableTextColor)
            .Reference("button", &Cell::button)
            .Reference("label", &Cell::label)
            .Reference("bgSelect", &Cell::bgSelect)
            .Reference("bgCorrect", &Cell::bgCorrect)
            .Reference("bgWrong", &Cell::bgWrong)
            .Reference("bgHint", &Cell::bgHint);
    }

    int Id() const { return _id; }
    bool Editable() const { return _editable; }
    int Value() const { return _value; }
    bool HasValue() const { return _value != UndefinedValue; }
    /// The solution of an editable cell; 0 for a given cell.
    int HiddenValue() const { return _hiddenValue; }
    CellState State() const { return _state; }

    /// An editable cell starts empty with `value` as its hidden solution, in the editable
    /// colours; a given cell shows `value` in the given colours.
    void Init(int id, bool editable, int value);
    void SetValue(int value);
    /// Plays the highlight change to `state` (fades start `delay` seconds from now where the
    /// change says so) and sets `State` at once.
    void SetState(CellState state, float delay);
    /// Fades the hint's ring in or out (nothing without `bgHint`).
    void SetHintMark(bool marked);
    bool HintMarked() const { return _hintMarked; }
    /// Shows `Value` in the label (nothing for an empty cell).
    void UpdateValueView();

    void OnThemeChanged(const engine::theme::Theme& theme) override;

private:
    enum Layer { SelectLayer, CorrectLayer, WrongLayer, HintLayer, LayerCount };

    engine::tween::Tween Fade(Layer layer, float to, float duration, float delay);
    void FadeIn(Layer layer, float delay) { Fade(layer, 1.0f, AnimationDurationShow, delay); }
    void FadeOut(Layer layer, float delay) { Fade(layer, 0.0f, AnimationDurationHide, delay); }
    engine::ui::CanvasGroup* LayerGroup(Layer layer) const;
    /// Colours the tile, its face and the number as given or editable.
    void ApplyColors();

    int _id = 0;
    bool _editable = false;
    int _value = UndefinedValue;
    int _hiddenValue = 0;
    CellState _state = CellState::Deselected;
    bool _hintMarked = false;
    std::vector<engine::tween::Tween> _fades[LayerCount];
};

}  // namespace quendle::core_game::board
