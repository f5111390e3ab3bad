/*
 * Draws one board square and animates its highlight. Init fixes whether the cell is given or
 * editable, which decides its colours, and then shows the number. SetState stores the new state at
 * once and turns the step from the old state to the new one into fades of the background layers.
 * The hint ring follows its own flag, apart from that state. All fades go through Fade, which
 * keeps a list of tweens for each layer.
 */
#include "core_game/board/Cell.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace quendle::core_game::board {

void Cell::Init(int id, bool editable, int value) {
    _id = id;
    _editable = editable;
    if (editable) {
        _value = UndefinedValue;
        _hiddenValue = value;
    } else {
        _value = value;
    }
    if (tileFace) {
        tileFace->GetNode().SetActive(editable);
    }
    ApplyColors();
    UpdateValueView();
}

void Cell::OnThemeChanged(const engine::theme::Theme&) {
    ApplyColors();
}

void Cell::ApplyColors() {
    if (label) {
        label->SetColor(_editable ? editableTextColor : givenTextColor);
    }
    if (tileFace) {
        tileFace->SetColor(editableTileColor);
    }
    if (tile) {
        // Without a face there is nothing to leave an outline around, so the tile itself takes the
        // fill colour.
        const auto editableColor = tileFace ? editableOutlineColor : editableTileColor;
        tile->SetColor(_editable ? editableColor : givenTileColor);
    }
}

void Cell::SetValue(int value) {
    _value = value;
    UpdateValueView();
}

void Cell::UpdateValueView() {
    if (label) {
        label->SetText(_value == UndefinedValue ? std::string() : std::to_string(_value));
    }
}

void Cell::SetState(CellState state, float delay) {
    const CellState previous = _state;
    _state = state;
    switch (state) {
        case CellState::Deselected:
            // This case ignores both the previous state and `delay`: all three layers fade out at
            // once, and the hint ring is left as it is.
            FadeOut(SelectLayer, 0.0f);
            FadeOut(CorrectLayer, 0.0f);
            FadeOut(WrongLayer, 0.0f);
            break;
        case CellState::Selected:
            if (previous == CellState::Correct) {
                FadeOut(CorrectLayer, 0.0f);
            } else if (previous == CellState::Wrong) {
                FadeOut(WrongLayer, 0.0f);
            }
            FadeIn(SelectLayer, 0.0f);
            break;
        case CellState::Wrong:
            // Only the layer of the previous state is faded out, with the same delay as the
            // fade-in, so the old highlight stays until the new one starts.
            if (previous == CellState::Correct) {
                FadeOut(CorrectLayer, delay);
            } else if (previous == CellState::Selected) {
                FadeOut(SelectLayer, delay);
            }
            FadeIn(WrongLayer, delay);
            break;
        case CellState::Correct:
            if (previous == CellState::Wrong) {
                FadeOut(WrongLayer, delay);
            } else if (previous == CellState::Selected) {
                FadeOut(SelectLayer, delay);
            }
            // The correct layer flashes: in after the delay, then out again at once.
            Fade(CorrectLayer, 1.0f, AnimationDurationShow, delay)
                .OnComplete([this, alive = engine::scene::Ref<Cell>(this)] {
                    if (alive) {
                        FadeOut(CorrectLayer, 0.0f);
                    }
                });
            break;
    }
}

void Cell::SetHintMark(bool marked) {
    // Grid::MarkCells calls this on each cell whatever its mark, so without this test unchanged
    // cells would restart their fades.
    if (marked == _hintMarked) {
        return;
    }
    _hintMarked = marked;
    if (marked) {
        FadeIn(HintLayer, 0.0f);
    } else {
        FadeOut(HintLayer, 0.0f);
    }
}

engine::ui::CanvasGroup* Cell::LayerGroup(Layer layer) const {
    switch (layer) {
        case SelectLayer:
            return bgSelect.Get();
        case CorrectLayer:
            return bgCorrect.Get();
        case HintLayer:
            return bgHint.Get();
        case WrongLayer:
            return bgWrong.Get();
        case LayerCount:
            break;
    }
    return nullptr;
}

engine::tween::Tween Cell::Fade(Layer layer, float to, float duration, float delay) {
    std::vector<engine::tween::Tween>& fades = _fades[layer];
    // Finished tweens are dropped first, so the list does not grow with each highlight change.
    std::erase_if(fades, [](const engine::tween::Tween& fade) { return !fade.IsActive(); });
    if (delay <= 0.0f) {
        for (engine::tween::Tween& fade : fades) {
            fade.Kill();
        }
        fades.clear();
    }
    engine::scene::Ref<engine::ui::CanvasGroup> group = LayerGroup(layer);
    // A layer that is not set gives back an empty tween.
    if (!group) {
        return {};
    }
    // The tween holds references to the node and the group, not to the cell, and tests them on
    // use; its target counts as gone once the node is waiting to be destroyed.
    engine::scene::Ref<engine::scene::Node> node = &GetNode();
    fades.push_back(
        engine::tween::TweenManager::Current()
            .To([group] { return group ? group->Alpha() : 0.0f; },
                [group](float alpha) {
                    if (group) {
                        group->SetAlpha(alpha);
                    }
                },
                to, duration)
            .SetDelay(delay)
            .SetTarget([node] { return static_cast<bool>(node) && !node->IsPendingDestroy(); }));
    return fades.back();
}

}  // namespace quendle::core_game::board
