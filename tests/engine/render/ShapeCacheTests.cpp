// The shape cache's byte budget: what it lets go, what it keeps, and that a patch made again is
// the same picture.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/ShapeCache.h"

namespace quendle::engine::render {
namespace {

using Kind = ShapeCache::Kind;

std::size_t PatchBytes(Kind kind, float radius, float thickness, float blur) {
    const auto size =
        static_cast<std::size_t>(2 * ShapeCache::CornerSize(kind, radius, thickness, blur) + 1);
    return size * size * 4U;
}

std::vector<std::uint32_t> Pixels(const ShapeCache::Patch& patch) {
    std::vector<std::uint32_t> pixels;
    const SDL_Surface* surface = patch.surface;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    return pixels;
}

// A popup growing in asks for a patch at every size it passes: the cache keeps its budget
// however many there were, and lets go of the ones used longest ago.
TEST(ShapeCache, ManySizesStayWithinTheBudgetAndTheLeastRecentlyUsedGoFirst) {
    const std::size_t budget = 64 * 1024;
    ShapeCache cache(nullptr, budget);
    const float tile = 12.0F;  // a tile's corner, drawn between every growing step
    cache.Get(Kind::Fill, tile, 0, 0);
    std::size_t asked = 0;
    for (int step = 0; step < 200; ++step) {
        const float radius = 4.0F + static_cast<float>(step) * 0.25F;
        cache.Get(Kind::Shadow, radius, 0, 6.0F);
        asked += PatchBytes(Kind::Shadow, radius, 0, 6.0F);
        cache.Get(Kind::Fill, tile, 0, 0);
        ASSERT_LE(cache.Bytes(), budget) << "after step " << step;
    }
    ASSERT_GT(asked, 4 * budget) << "the steps must ask for more than the budget to show a bound";
    EXPECT_EQ(cache.RasterisedBytes(), asked + PatchBytes(Kind::Fill, tile, 0, 0))
        << "the tile's corner, used all along, was never made again";

    // The last growing step is still there; the first ones went.
    const std::uint64_t made = cache.Rasterisations();
    cache.Get(Kind::Shadow, 4.0F + 199 * 0.25F, 0, 6.0F);
    EXPECT_EQ(cache.Rasterisations(), made) << "the most recent patch was kept";
    cache.Get(Kind::Shadow, 4.0F, 0, 6.0F);
    EXPECT_EQ(cache.Rasterisations(), made + 1) << "the oldest patch was let go and made again";
}

TEST(ShapeCache, APatchLetGoAndMadeAgainIsTheSamePicture) {
    ShapeCache roomy(nullptr);
    ShapeCache tight(nullptr, PatchBytes(Kind::Stroke, 20.0F, 3.0F, 0));  // one patch at a time
    const auto first = Pixels(tight.Get(Kind::Stroke, 20.0F, 3.0F, 0));
    tight.Get(Kind::Fill, 18.0F, 0, 0);  // takes its place
    EXPECT_EQ(tight.Size(), 1U);
    const auto again = Pixels(tight.Get(Kind::Stroke, 20.0F, 3.0F, 0));
    EXPECT_EQ(tight.Rasterisations(), 3U);
    EXPECT_EQ(again, first);
    EXPECT_EQ(Pixels(roomy.Get(Kind::Stroke, 20.0F, 3.0F, 0)), first);
}

TEST(ShapeCache, APatchLargerThanTheWholeBudgetIsStillMadeAndHeldAlone) {
    ShapeCache cache(nullptr, 1024);
    cache.Get(Kind::Fill, 2.0F, 0, 0);
    const ShapeCache::Patch large = cache.Get(Kind::Shadow, 30.0F, 0, 20.0F);
    ASSERT_NE(large.surface, nullptr);
    EXPECT_EQ(large.corner, ShapeCache::CornerSize(Kind::Shadow, 30.0F, 0, 20.0F));
    EXPECT_EQ(cache.Size(), 1U);
    EXPECT_EQ(cache.Bytes(), PatchBytes(Kind::Shadow, 30.0F, 0, 20.0F));
}

}  // namespace
}  // namespace quendle::engine::render
