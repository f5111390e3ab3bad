#pragma once

#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Node.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"

namespace quendle::settings::theme::testing {

/// What is drawn over what in a built screen, found from the tree itself: every label against
/// the paint behind it, and every graphic of the board's correct and wrong marks against the
/// paint behind it.
///
/// "Behind" is the last opaque filled Image drawn before the label (or mark) under its centre,
/// with the translucent Images drawn after it over it: the nearest ancestor, or an earlier
/// overlapping sibling or one of its children. Nothing opaque behind means the screen beneath
/// the layout, the theme's "background". A node switched off (a page not shown) paints only for
/// what lies inside it; a layer faded out by its CanvasGroup (a cell's selection, correct and
/// wrong highlights) is a state of its own: a label over it gets one pair without it and one
/// pair with it. The colours are those of the tree; the token names come from the applier the
/// tree was built with (a colour set from code is named by the tokens that have it). The
/// numbers of a board's cells are seen only in the colours the cell sets from code, from the
/// fields its layout binds to tokens: their pairs are those, over the cell's tile or face and
/// over each highlight. The numbers a waiting animation fades in a wave are read at the wave's
/// top.
struct ContrastPair {
    enum class Kind { Text, Mark };

    Kind kind = Kind::Text;
    std::string nodePath;
    std::string foregroundToken;  // "$ink", or the literal colour
    std::string backgroundToken;  // the opaque paint's, then " + " each translucent one's
    engine::render::Color foreground;
    engine::render::Color background;  // opaque
    float fontSize = 0;                // labels
    bool bold = false;
    std::string state;  // the faded-in layer this pair is seen with, or empty
};

/// A colour set from code, named by the tokens of `theme` that have it: "#FFFFFFFF ($surface)".
std::string NameOfColour(const engine::render::Color& colour, const engine::theme::Theme& theme);

std::vector<ContrastPair> FindContrastPairs(const engine::scene::Node& root,
                                            const engine::theme::ThemeApplier& themes,
                                            const engine::render::Color& background);

}  // namespace quendle::settings::theme::testing
