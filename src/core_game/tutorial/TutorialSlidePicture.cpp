/*
 * Builds a board of number tiles and a caption as child nodes when the component wakes, then
 * colours and places them in separate passes. Awake creates the nodes and keeps references to
 * them; ApplyColors runs at its end and again on a theme change, while ArrangeChildren sizes
 * everything from the node's current rectangle. Index i means the same cell in `_tiles`, `Numbers`
 * and `Marks`, and a tile's label is its child 0, which both passes rely on.
 */
#include "core_game/tutorial/TutorialSlidePicture.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core_game/tutorial/TutorialSlides.h"
#include "engine/render/Color.h"
#include "engine/scene/Node.h"

namespace quendle::core_game::tutorial {
namespace {

// Pivot and anchors at {0, 0} match the anchors ArrangeChildren passes later. The parent takes
// ownership of the node, and the caller gets only a reference.
engine::scene::Node& AddNode(engine::scene::Node& parent, std::string name) {
    auto node = std::make_unique<engine::scene::Node>(std::move(name));
    node->Transform().SetPivot({0, 0});
    node->Transform().SetAnchors({0, 0}, {0, 0});
    return parent.AddChild(std::move(node));
}

}  // namespace

void TutorialSlidePicture::Awake() {
    // Throws for a slide the size does not have, before any child is created. Keeping the address
    // is possible because the pictures are static and outlive the component.
    const TutorialSlide& picture = TutorialSlides::Picture(size, slide);
    _picture = &picture;
    engine::scene::Node& root = GetNode();
    engine::scene::Node& board = AddNode(root, "Board");
    _board = &board;
    _tiles.clear();
    for (std::size_t i = 0; i < picture.Numbers.size(); ++i) {
        engine::scene::Node& tile = AddNode(board, "Tile" + std::to_string(i));
        auto& image = tile.AddComponent<engine::ui::Image>();
        image.SetRaycastTarget(false);
        auto labelNode = std::make_unique<engine::scene::Node>("Label");
        labelNode->Transform().SetStretch();
        auto& label = labelNode->AddComponent<engine::ui::Label>();
        label.SetText(std::to_string(picture.Numbers[i]));
        label.SetFontWeight(engine::render::FontWeight::SemiBold);
        label.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
        label.SetRaycastTarget(false);
        tile.AddChild(std::move(labelNode));
        _tiles.emplace_back(&image);
    }
    engine::scene::Node& caption = AddNode(root, "Caption");
    auto& label = caption.AddComponent<engine::ui::Label>();
    label.SetText(picture.Caption);
    label.SetFontWeight(engine::render::FontWeight::SemiBold);
    label.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    _caption = &label;
    ApplyColors();
}

void TutorialSlidePicture::OnThemeChanged(const engine::theme::Theme&) {
    ApplyColors();
}

void TutorialSlidePicture::ApplyColors() {
    if (_picture == nullptr) {
        return;
    }
    const TutorialSlide& picture = *_picture;
    for (std::size_t i = 0; i < _tiles.size() && i < picture.Marks.size(); ++i) {
        engine::ui::Image* image = _tiles[i].Get();
        if (image == nullptr) {
            continue;
        }
        engine::render::Color tileColor = plainTileColor;
        // Three of the four marks use the marked text colour, so it is the default; Plain changes
        // only the text and keeps the plain tile.
        engine::render::Color textColor = markedTextColor;
        switch (picture.Marks[i]) {
            case SlideMark::Plain:
                textColor = plainTextColor;
                break;
            case SlideMark::Highlight:
                tileColor = highlightTileColor;
                break;
            case SlideMark::Odd:
                tileColor = oddTileColor;
                break;
            case SlideMark::Even:
                tileColor = evenTileColor;
                break;
        }
        image->SetColor(tileColor);
        image->SetOutline(tileOutlineColor, tileOutlineWidth);
        if (auto* label = image->GetNode().Child(0).GetComponent<engine::ui::Label>()) {
            label->SetColor(textColor);
        }
    }
    if (_caption) {
        _caption->SetColor(captionColor);
    }
}

void TutorialSlidePicture::ArrangeChildren(engine::scene::Node& node) {
    // Until Awake has built the board and the caption there is nothing to place.
    if (!_board || !_caption) {
        return;
    }
    const TutorialSlide& picture = TutorialSlides::Picture(size, slide);
    const auto area = node.Transform().LocalRect();
    // An area of 600 x 800 with a caption height of 90 gives side = min(600, 710) = 600, left = 0
    // and top = (800 - 90 - 600) / 2 = 55, so the caption starts at 655. The outer max keeps the
    // side at 0 when the area is lower than the caption.
    const float side = std::max(0.0f, std::min(area.width, area.height - captionHeight));
    const float left = (area.width - side) * 0.5f;
    const float top = std::max(0.0f, (area.height - captionHeight - side) * 0.5f);
    _board->Transform().SetDrivenByLayout({0, 0}, {0, 0}, {left, top}, {side, side});

    const int n = picture.Size;
    const float gap = side * 0.035f;
    // n tiles and n - 1 gaps fill the side: for side 600 and n = 3 the gap is 21 and a tile is
    // (600 - 42) / 3 = 186, so columns start at 0, 207 and 414.
    const float tileSide = (side - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        engine::ui::Image* image = _tiles[i].Get();
        if (image == nullptr) {
            continue;
        }
        const int row = static_cast<int>(i) / n;
        const int column = static_cast<int>(i) % n;
        image->GetNode().Transform().SetDrivenByLayout(
            {0, 0}, {0, 0},
            {static_cast<float>(column) * (tileSide + gap),
             static_cast<float>(row) * (tileSide + gap)},
            {tileSide, tileSide});
        const bool odd = picture.Marks[i] == SlideMark::Odd;
        // A radius of half the side makes the tile a circle; the other marks get slightly rounded
        // corners.
        image->SetCornerRadius(odd ? tileSide * 0.5f : tileSide * 0.16f);
        if (auto* label = image->GetNode().Child(0).GetComponent<engine::ui::Label>()) {
            label->SetFontSize(tileSide * (n >= 5 ? 0.40f : 0.44f));
        }
    }
    _caption->GetNode().Transform().SetDrivenByLayout({0, 0}, {0, 0}, {0, top + side},
                                                      {area.width, captionHeight});
    _caption->SetFontSize(captionHeight * 0.48f);
}

}  // namespace quendle::core_game::tutorial
