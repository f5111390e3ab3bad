// The render-path budgets: a full redraw of a screen of 40 rounded tiles and 40 labels at
// 540 x 960 in software under 2 ms, and a frame in which nothing changed under 50 us.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/App.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/gallery/ComponentGallery.h"
#include "engine/ui/gallery/Widgets.h"

namespace {

using namespace quendle::engine;
using ui::gallery::Palette;

/// 40 rounded tiles in 5 columns and 8 rows, each with a label, on one canvas.
void BuildTiles(scene::Scene& scene, bool shadows) {
    scene::Node& canvas = scene.CreateRoot("Canvas");
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::GraphicRaycaster>();
    for (int i = 0; i < 40; ++i) {
        const float x = 40.0F + static_cast<float>(i % 5) * 204.0F;
        const float y = 120.0F + static_cast<float>(i / 5) * 210.0F;
        scene::Node& tile = ui::gallery::Box(canvas, "Tile" + std::to_string(i), {x, y, 184, 184});
        auto& image =
            ui::gallery::AddImage(tile, i % 7 == 0 ? Palette::Accent() : Palette::Tile(), 32);
        if (shadows) {
            image.SetShadow(Palette::Shadow(), 22, {0, 8});
        }
        ui::gallery::AddLabel(ui::gallery::Stretch(tile, "Label"), std::to_string(i + 1), 72,
                              render::FontWeight::SemiBold, Palette::Text(),
                              ui::TextAnchor::MiddleCenter);
    }
}

void FullRedraw(benchmark::State& state, bool shadows) {
    scene::Scene scene;
    BuildTiles(scene, shadows);
    auto renderer = render::Renderer::CreateOffscreen(540, 960);
    const geometry::Rect viewport{0, 0, 540, 960};
    // The first frame lays out, rasterises the labels and makes the shape textures.
    renderer->BeginFrame(render::Color::Black());
    ui::UiRenderer::Draw(scene, *renderer, viewport);
    renderer->Present();
    for (auto _ : state) {
        renderer->BeginFrame(render::Color::Black());
        ui::UiRenderer::Draw(scene, *renderer, viewport);
        renderer->Present();  // SDL draws its queued commands here
    }
    state.counters["draw_calls"] = static_cast<double>(renderer->Stats().drawCalls);
}

void BM_FullRedraw40Tiles40Labels(benchmark::State& state) {
    FullRedraw(state, false);
}
void BM_FullRedraw40ShadowedTiles40Labels(benchmark::State& state) {
    FullRedraw(state, true);
}

void BM_FullRedrawGallery(benchmark::State& state) {
    app::AppSettings settings;
    settings.headless = true;
    app::App application(settings);
    ui::gallery::ComponentGallery::Build(application.GetScene(), application.GetEventSystem());
    application.RunFrame();
    for (auto _ : state) {
        application.RedrawAll();
        application.RunFrame();
    }
}

/// A frame of the idle gallery: input, scheduler, updates, and no drawing.
void BM_IdleFrame(benchmark::State& state) {
    app::AppSettings settings;
    settings.headless = true;
    settings.fixedTimeStep = true;
    app::App application(settings);
    ui::gallery::ComponentGallery::Build(application.GetScene(), application.GetEventSystem());
    application.RunFrame();
    application.RunFrame();
    const auto rendered = application.RenderedFrameCount();
    for (auto _ : state) {
        application.RunFrame();
    }
    if (application.RenderedFrameCount() != rendered) {
        state.SkipWithError("an idle frame drew");
    }
}

BENCHMARK(BM_FullRedraw40Tiles40Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedraw40ShadowedTiles40Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedrawGallery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
