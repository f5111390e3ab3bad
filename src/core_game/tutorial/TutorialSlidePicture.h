#pragma once

#include <vector>

#include "core_game/tutorial/TutorialSlide.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ILayoutController.h"
#include "engine/scene/Ref.h"
#include "engine/theme/IThemeListener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace quendle::core_game::tutorial {

/// The picture of one tutorial slide, drawn from UI components: the example board of
/// `TutorialSlides::Picture(size, slide)` with the cells its tip talks about marked, and the
/// caption under it. Highlighted cells are filled with the accent colour; odd numbers sit on
/// round tiles and even ones on square tiles (in two colours as well), so the picture reads
/// without telling colours apart. The board is the largest square that fits above the caption,
/// laid out again whenever the node's rectangle changes, and coloured again on a theme switch.
class TutorialSlidePicture : public engine::scene::Component,
                             public engine::scene::ILayoutController,
                             public engine::theme::IThemeListener {
public:
    // Set in the layout.
    int size = 3;
    int slide = 0;
    /// Height of the caption line under the board, in design units.
    float captionHeight = 90.0f;
    /// The tiles and numbers of plain, highlighted, odd and even cells ("marked" numbers sit
    /// on the coloured tiles), and the caption.
    engine::render::Color plainTileColor = engine::render::Color::FromHex(0xF1F2F8FF);
    engine::render::Color plainTextColor = engine::render::Color::FromHex(0x6F6F89FF);
    engine::render::Color highlightTileColor = engine::render::Color::FromHex(0x007BFFFF);
    engine::render::Color oddTileColor = engine::render::Color::FromHex(0xFF8A3DFF);
    engine::render::Color evenTileColor = engine::render::Color::FromHex(0x2BB39AFF);
    engine::render::Color markedTextColor = engine::render::Color::White();
    engine::render::Color captionColor = engine::render::Color::FromHex(0x3A3A55FF);
    /// The edge drawn around every tile (none by default).
    engine::render::Color tileOutlineColor = engine::render::Color::Clear();
    float tileOutlineWidth = 0.0f;

    void ArrangeChildren(engine::scene::Node& node) override;
    void OnThemeChanged(const engine::theme::Theme& theme) override;

    /// The tiles in row-major order (after the component woke).
    const std::vector<engine::scene::Ref<engine::ui::Image>>& Tiles() const { return _tiles; }
    engine::ui::Label* Caption() const { return _caption.Get(); }

protected:
    void Awake() override;

private:
    void ApplyColors();

    engine::scene::Ref<engine::scene::Node> _board;
    std::vector<engine::scene::Ref<engine::ui::Image>> _tiles;
    engine::scene::Ref<engine::ui::Label> _caption;
    // The slide drawn, chosen when the picture is built: a theme change before then (the node
    // not yet active) or with other fields since has nothing else to recolour.
    const TutorialSlide* _picture = nullptr;
};

}  // namespace quendle::core_game::tutorial
