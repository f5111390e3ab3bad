#include <gtest/gtest.h>

#include "core_game/tutorial/TutorialSlidePicture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/theme/Theme.h"

namespace {

using namespace quendle;
using core_game::tutorial::TutorialSlidePicture;

std::shared_ptr<const engine::theme::Theme> AnyTheme() {
    return engine::theme::Theme::Parse("Light", R"({"tokens": {"ink": "#000000"}})");
}

// A theme change reaches every listener, also pictures whose node was never made live and so
// never drew a slide, and pictures whose fields were changed after they drew one.
TEST(TutorialSlidePictureTest, AThemeChangeRecoloursOnlyTheSlideThePictureDrew) {
    engine::scene::Scene scene;
    // Never built (its node is off): its slide does not exist, which only the build refuses.
    engine::scene::Node& unbuilt = scene.CreateRoot("Unbuilt");
    unbuilt.SetActive(false);
    auto& neverDrawn = unbuilt.AddComponent<TutorialSlidePicture>();
    neverDrawn.size = 3;
    neverDrawn.slide = 11;
    EXPECT_NO_THROW(neverDrawn.OnThemeChanged(*AnyTheme()));
    EXPECT_TRUE(neverDrawn.Tiles().empty());

    // Built with slide 0 (the defaults: the 3x3 tutorial's first), then pointed at a slide that
    // does not exist.
    engine::scene::Node& built = scene.CreateRoot("Built");
    auto& drawn = built.AddComponent<TutorialSlidePicture>();
    ASSERT_EQ(drawn.Tiles().size(), 9U);
    drawn.slide = 11;
    drawn.highlightTileColor = engine::render::Color::FromHex(0x102030FF);
    EXPECT_NO_THROW(drawn.OnThemeChanged(*AnyTheme()));
    bool highlighted = false;
    for (const auto& tile : drawn.Tiles()) {
        highlighted = highlighted || tile->GetColor() == drawn.highlightTileColor;
    }
    EXPECT_TRUE(highlighted) << "slide 0's highlighted tiles take the new colour";
}

}  // namespace
