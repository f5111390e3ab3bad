#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/SoftwareRaster.h"

namespace quendle::engine::render {
namespace {

using geometry::Affine2D;
using geometry::Rect;

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(Renderer& renderer, int x, int y) {
    const SdlSurfacePtr pixels = renderer.ReadPixels();
    const auto* row = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch;
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((p >> 16U) & 0xFFU), static_cast<int>((p >> 8U) & 0xFFU),
            static_cast<int>(p & 0xFFU)};
}

TEST(SoftwareRaster, BlendsWithinOneStepOfTheExactResult) {
    SdlSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    SoftwareRaster raster;
    raster.SetTarget(target.get());
    int worst = 0;
    for (int background : {0, 37, 128, 255}) {
        for (int source : {0, 99, 200, 255}) {
            raster.Fill({0, 0, 256, 1}, {static_cast<std::uint8_t>(background), 0, 0, 255});
            for (int a = 0; a < 256; ++a) {
                raster.Fill({a, 0, a + 1, 1}, {static_cast<std::uint8_t>(source), 0, 0,
                                               static_cast<std::uint8_t>(a)});
            }
            const auto* px = static_cast<const std::uint32_t*>(target->pixels);
            for (int a = 0; a < 256; ++a) {
                const int expected = (source * a + background * (255 - a) + 127) / 255;
                const int got = static_cast<int>((px[a] >> 16U) & 0xFFU);
                worst = std::max(worst, std::abs(expected - got));
            }
        }
    }
    EXPECT_LE(worst, 1);
}

TEST(ShapeCache, CornerCoverageIsFullInsideEmptyOutsideAndPartialOnTheCurve) {
    const float r = 10.0F;
    const int k = ShapeCache::CornerSize(ShapeCache::Kind::Fill, r, 0, 0);
    EXPECT_EQ(k, 10);
    using Kind = ShapeCache::Kind;
    EXPECT_FLOAT_EQ(ShapeCache::Coverage(Kind::Fill, k, r, 0, 0, 0, 0), 0.0F) << "the cut corner";
    EXPECT_FLOAT_EQ(ShapeCache::Coverage(Kind::Fill, k, r, 0, 0, 9, 9), 1.0F);
    EXPECT_FLOAT_EQ(ShapeCache::Coverage(Kind::Fill, k, r, 0, 0, 10, 0), 1.0F) << "straight edge";
    int partial = 0;
    for (int y = 0; y < k; ++y) {
        for (int x = 0; x < k; ++x) {
            const float c = ShapeCache::Coverage(Kind::Fill, k, r, 0, 0, static_cast<float>(x),
                                                 static_cast<float>(y));
            partial += (c > 0.0F && c < 1.0F) ? 1 : 0;
        }
    }
    EXPECT_GE(partial, k) << "pixels along the curve are partly covered";
    // A 3-pixel ring: solid at its edge, empty inside it.
    EXPECT_FLOAT_EQ(ShapeCache::Coverage(Kind::Stroke, k, r, 3, 0, 10, 1), 1.0F);
    EXPECT_FLOAT_EQ(ShapeCache::Coverage(Kind::Stroke, k, r, 3, 0, 10, 5), 0.0F);
    // A shadow fades from the outer edge inward.
    const float outer = ShapeCache::Coverage(Kind::Shadow, 20, r, 0, 5, 20, 0);
    const float inner = ShapeCache::Coverage(Kind::Shadow, 20, r, 0, 5, 20, 8);
    EXPECT_LT(outer, inner);
}

class RendererTest : public ::testing::Test {
protected:
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(200, 200);

    void SetUp() override { renderer->BeginFrame(Color::White()); }
};

TEST_F(RendererTest, ARotatedSquareIsDrawnFromItsExactOutline) {
    // A 100 x 100 square turned by 45 degrees about the centre of the output.
    const Affine2D toPixels = Affine2D::Translation({100, 100}) * Affine2D::Rotation(45);
    renderer->FillRoundedRect(toPixels, {-50, -50, 100, 100}, 0, Color::Black());
    EXPECT_EQ(PixelAt(*renderer, 100, 100).r, 0);
    EXPECT_EQ(PixelAt(*renderer, 100, 35).r, 0) << "inside along the vertical diagonal";
    EXPECT_EQ(PixelAt(*renderer, 60, 60).r, 255) << "a corner of the bounding box stays empty";
    bool partial = false;
    for (int y = 20; y < 40; ++y) {
        const int v = PixelAt(*renderer, 100, y).r;
        partial = partial || (v > 0 && v < 255);
    }
    EXPECT_TRUE(partial) << "the slanted edge is antialiased";
}

TEST_F(RendererTest, AScaledPictureIsFilteredAndTinted) {
    auto bitmap =
        Bitmap::Generate(2, 1, [](int x, int) { return x == 0 ? Color::Black() : Color::White(); });
    renderer->DrawBitmap(bitmap, Affine2D::Identity(), {0, 0, 200, 100}, Color::White());
    EXPECT_LT(PixelAt(*renderer, 10, 50).r, 20);
    EXPECT_GT(PixelAt(*renderer, 190, 50).r, 235);
    const int middle = PixelAt(*renderer, 100, 50).r;
    EXPECT_GT(middle, 60) << "bilinear, not nearest";
    EXPECT_LT(middle, 200);
    renderer->DrawBitmap(bitmap, Affine2D::Identity(), {0, 100, 200, 100},
                         Color::FromHex(0xFF000080));
    const Rgb tinted = PixelAt(*renderer, 190, 150);  // white tinted red at half alpha over white
    EXPECT_EQ(tinted.r, 255);
    EXPECT_NEAR(tinted.g, 127, 2);
}

TEST_F(RendererTest, ClippingIsNestedByIntersection) {
    renderer->PushClip({0, 0, 100, 100});
    renderer->PushClip({50, 50, 100, 100});
    renderer->FillRect(Affine2D::Identity(), {0, 0, 200, 200}, Color::Black());
    renderer->PopClip();
    renderer->PopClip();
    EXPECT_EQ(PixelAt(*renderer, 75, 75).r, 0);
    EXPECT_EQ(PixelAt(*renderer, 25, 25).r, 255);
    EXPECT_EQ(PixelAt(*renderer, 125, 125).r, 255);
    EXPECT_THROW(renderer->PopClip(), std::logic_error);
}

TEST_F(RendererTest, AFrameIsWrittenAsAPngAndAFailedWriteIsAnError) {
    const auto path = std::filesystem::temp_directory_path() / "quendle-renderer-test.png";
    EXPECT_FALSE(renderer->SavePng(path));
    std::string error;
    auto loaded = Bitmap::Load(path, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Width(), 200);
    std::filesystem::remove(path);
    const auto failed = renderer->SavePng("/nonexistent-folder/frame.png");
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("nonexistent-folder"), std::string::npos);
    EXPECT_FALSE(Bitmap::Load("/nonexistent-folder/missing.png", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST(FontLibrary, AMissingFontFolderIsAConfigurationFaultNamingTheFile) {
    FontLibrary fonts("/nonexistent-fonts");
    try {
        fonts.Get(FontWeight::Bold, 20);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Inter-Bold.otf"), std::string::npos) << e.what();
    }
    FontLibrary real;
    EXPECT_NE(real.Get(FontWeight::SemiBold, 20), nullptr);
}

}  // namespace
}  // namespace quendle::engine::render
