#include "ContrastPairs.h"

#include <algorithm>
#include <optional>

#include "Contrast.h"
#include "core_game/board/Cell.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RadialImage.h"
#include "main/ui/WaveAnimation.h"

namespace quendle::settings::theme::testing {

namespace {

using engine::render::Color;
using engine::scene::Node;

bool IsAncestorOrSelf(const Node& ancestor, const Node& node) {
    return &ancestor == &node || node.IsDescendantOf(ancestor);
}

// One Image drawn so far: where, what colour, from which token, and the faded layers it is
// inside (outermost first).
struct Paint {
    const Node* node;
    engine::geometry::Rect bounds;
    Color colour;
    std::string token;
    std::vector<const Node*> fadedLayers;
};

class Finder {
public:
    Finder(const engine::theme::ThemeApplier& themes, Color background)
        : _themes(themes), _background(background) {}

    void Walk(const Node& node, std::vector<const Node*> fadedLayers, bool inMarks) {
        if (const auto* group = node.GetComponent<engine::ui::CanvasGroup>();
            group != nullptr && group->Enabled() && group->Alpha() < 1.0F) {
            fadedLayers.push_back(&node);
        }
        const bool marksRoot = IsMarkLayer(node);
        for (const auto& component : node.Components()) {
            if (!component->Enabled()) {
                continue;
            }
            if (const auto* image = dynamic_cast<const engine::ui::Image*>(component.get())) {
                if (!image->FillCenter() || image->GetColor().a <= 0.0F) {
                    continue;
                }
                if (inMarks && !marksRoot) {
                    Add(ContrastPair::Kind::Mark, node, *image, 0, false);
                }
                _painted.push_back(Paint{&node, node.Transform().WorldBounds(), image->GetColor(),
                                         TokenOf(*image), fadedLayers});
            } else if (const auto* radial =
                           dynamic_cast<const engine::ui::RadialImage*>(component.get())) {
                // A round pattern (the win screen's rays) counts, as a picture on an Image
                // does, as paint of its tint over its rect.
                if (radial->GetColor().a > 0.0F) {
                    _painted.push_back(Paint{&node, node.Transform().WorldBounds(),
                                             radial->GetColor(), TokenOf(*radial), fadedLayers});
                }
            } else if (const auto* label =
                           dynamic_cast<const engine::ui::Label*>(component.get())) {
                if (label->GetColor().a <= 0.0F) {
                    continue;  // drawn in no colour at all: nothing to read
                }
                Add(ContrastPair::Kind::Text, node, *label, label->FontSize(),
                    label->FontWeight() == engine::render::FontWeight::Bold);
            }
        }
        const std::size_t ownPaint = _painted.size();
        for (const auto& child : node.Children()) {
            if (child->ActiveSelf()) {
                Walk(*child, fadedLayers, inMarks || marksRoot);
                continue;
            }
            // A node switched off is shown instead of its siblings (a page of a popup): what
            // lies inside it is seen over its ancestors, not over the siblings before it, and
            // it paints only for what lies inside it.
            std::vector<Paint> siblings(_painted.begin() + static_cast<std::ptrdiff_t>(ownPaint),
                                        _painted.end());
            _painted.resize(ownPaint);
            Walk(*child, fadedLayers, inMarks || marksRoot);
            _painted.resize(ownPaint);
            _painted.insert(_painted.end(), siblings.begin(), siblings.end());
        }
    }

    // The graphics a waiting animation fades in a wave: each is read at the wave's top, at
    // the animation's highest opacity.
    void FindWaves(const Node& root) {
        for (const auto* wave : root.GetComponentsInChildren<main::ui::WaveAnimation>(true)) {
            for (const auto& cell : wave->cells) {
                if (cell) {
                    _waveTop.emplace_back(cell.Get(), wave->maxAlpha);
                }
            }
        }
    }

    void FindMarkLayers(const Node& root) {
        for (const auto* cell : root.GetComponentsInChildren<core_game::board::Cell>(true)) {
            for (const auto* layer : {cell->bgCorrect.Get(), cell->bgWrong.Get()}) {
                if (layer != nullptr) {
                    _markLayers.push_back(&layer->GetNode());
                }
            }
        }
    }

    std::vector<ContrastPair> Pairs() && { return std::move(_pairs); }

private:
    bool IsMarkLayer(const Node& node) const {
        return std::find(_markLayers.begin(), _markLayers.end(), &node) != _markLayers.end();
    }

    std::string TokenOf(const engine::scene::Component& component) const {
        const std::string* token = _themes.BoundToken(component, "color");
        return token ? "$" + *token
                     : NameOfColour(static_cast<const engine::ui::Graphic&>(component).GetColor(),
                                    *_themes.Current());
    }

    Color SeenColour(const engine::ui::Graphic& graphic) const {
        for (const auto& [cell, alpha] : _waveTop) {
            if (cell == &graphic) {
                return graphic.GetColor().WithAlpha(alpha);
            }
        }
        return graphic.GetColor();
    }

    // The outermost faded layer of `paint` that `subject` is not inside: the state in which
    // the paint is seen under it; null when it is always there.
    static const Node* StateOf(const Paint& paint, const Node& subject) {
        for (const Node* layer : paint.fadedLayers) {
            if (!IsAncestorOrSelf(*layer, subject)) {
                return layer;
            }
        }
        return nullptr;
    }

    void Add(ContrastPair::Kind kind, const Node& node, const engine::ui::Graphic& graphic,
             float fontSize, bool bold) {
        const auto centre = node.Transform().WorldCenter();
        std::vector<const Paint*> under;
        std::vector<const Node*> states{nullptr};
        for (const Paint& paint : _painted) {
            if (paint.bounds.Contains(centre)) {
                under.push_back(&paint);
                const Node* state = StateOf(paint, node);
                if (state != nullptr &&
                    std::find(states.begin(), states.end(), state) == states.end()) {
                    states.push_back(state);
                }
            }
        }
        if (kind == ContrastPair::Kind::Mark) {
            // Paint of the mark's own colour right behind it is the same figure (the two
            // strokes of a cross): the figure is seen against what lies behind it all.
            while (!under.empty() && under.back()->colour == graphic.GetColor()) {
                under.pop_back();
            }
        }
        std::optional<std::pair<Color, std::string>> baseBehind;
        for (const Node* state : states) {
            Color behind = _background;
            std::string token = "$background (beneath the layout)";
            for (const Paint* paint : under) {
                const Node* seenIn = StateOf(*paint, node);
                if (seenIn != nullptr && seenIn != state) {
                    continue;
                }
                if (paint->colour.a >= 1.0F) {
                    behind = paint->colour;
                    token = paint->token;
                } else {
                    behind = Over(paint->colour, behind);
                    token += " + " + paint->token;
                }
            }
            if (state != nullptr && baseBehind && baseBehind->second == token) {
                continue;  // the layer is covered where the subject is
            }
            if (state == nullptr) {
                baseBehind.emplace(behind, token);
            }
            ContrastPair pair;
            pair.kind = kind;
            pair.nodePath = node.Path();
            pair.foregroundToken = TokenOf(graphic);
            pair.backgroundToken = token;
            pair.foreground = Over(SeenColour(graphic), behind);
            pair.background = behind;
            pair.fontSize = fontSize;
            pair.bold = bold;
            pair.state = state ? state->Path() : "";
            _pairs.push_back(std::move(pair));
        }
    }

    const engine::theme::ThemeApplier& _themes;
    Color _background;
    std::vector<Paint> _painted;
    std::vector<const Node*> _markLayers;
    std::vector<std::pair<const engine::ui::Graphic*, float>> _waveTop;
    std::vector<ContrastPair> _pairs;
};

}  // namespace

std::string NameOfColour(const Color& colour, const engine::theme::Theme& theme) {
    std::string names;
    for (const auto& name : theme.TokenNames()) {
        if (theme.KindOf(name) == engine::theme::Theme::TokenKind::Colour &&
            theme.Color(name) == colour) {
            names += (names.empty() ? "" : " or ") + ("$" + name);
        }
    }
    return names.empty() ? Hex(colour) : Hex(colour) + " (" + names + ")";
}

namespace {

// A cell colours its number and tile from code, from fields its layout binds to tokens: a given
// cell's number on its tile, an editable cell's number on its face. Its label is seen only in
// those colours, so its pairs are those, each over the cell alone and over each highlight.
void UseCellColours(const core_game::board::Cell& cell, const engine::theme::ThemeApplier& themes,
                    std::vector<ContrastPair>& pairs) {
    if (!cell.label) {
        return;
    }
    const std::string labelPath = cell.label->GetNode().Path();
    const auto token = [&](std::string_view field) {
        const std::string* name = themes.BoundToken(cell, field);
        return name ? "$" + *name : "(" + std::string(field) + ", not a token)";
    };
    struct Kind {
        const char* what;
        Color text;
        const char* textField;
        Color tile;
        const char* tileField;
    };
    const Kind kinds[] = {
        {"a given cell", cell.givenTextColor, "givenTextColor", cell.givenTileColor,
         "givenTileColor"},
        {"an editable cell", cell.editableTextColor, "editableTextColor", cell.editableTileColor,
         "editableTileColor"},
    };
    std::vector<ContrastPair> seen;
    std::erase_if(pairs, [&](const ContrastPair& pair) {
        if (pair.nodePath != labelPath || pair.kind != ContrastPair::Kind::Text) {
            return false;
        }
        seen.push_back(pair);
        return true;
    });
    for (const Kind& kind : kinds) {
        for (ContrastPair pair : seen) {
            if (pair.state.empty()) {
                pair.background = kind.tile;
                pair.backgroundToken = token(kind.tileField);
            }
            pair.foreground = Over(kind.text, pair.background);
            pair.foregroundToken = token(kind.textField);
            pair.state = pair.state.empty() ? kind.what : pair.state + ", " + kind.what;
            pairs.push_back(std::move(pair));
        }
    }
}

}  // namespace

std::vector<ContrastPair> FindContrastPairs(const Node& root,
                                            const engine::theme::ThemeApplier& themes,
                                            const Color& background) {
    Finder finder(themes, background);
    finder.FindMarkLayers(root);
    finder.FindWaves(root);
    finder.Walk(root, {}, false);
    std::vector<ContrastPair> pairs = std::move(finder).Pairs();
    for (const auto* cell : root.GetComponentsInChildren<core_game::board::Cell>(true)) {
        UseCellColours(*cell, themes, pairs);
    }
    return pairs;
}

}  // namespace quendle::settings::theme::testing
