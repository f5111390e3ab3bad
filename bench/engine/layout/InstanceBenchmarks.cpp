// Cost of layouts made of instances against the same tree written out: a board of 50 cells of
// 14 nodes each, read and built once per iteration, with its colours and radii as literals or
// as theme tokens.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutContext.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"

namespace {

using namespace quendle::engine;

// Box places seven cells to a row, so 50 cells fill seven rows and leave one cell in an eighth.
constexpr int Cells = 50;

// The inside of one cell, with `value` as its text and `face` as its colours and radius.
std::string CellBody(const std::string& value, const std::string& face, const std::string& radius) {
    // The result is a run of JSON members without the outer braces, so each caller can put its own
    // members in front and must close the object itself. `face` is put between quotes here, but
    // `radius` is pasted as it is: a number goes in bare, and a token must bring its own quotes.
    std::string marks;
    for (int m = 0; m < 9; ++m) {
        // The comma goes before every mark but the first, as JSON allows none after the last. Mark
        // 5 lands in column 2, row 1: box 60, 30, 30, 30 with the text "6".
        marks += std::string(m ? "," : "") + R"({"name": "M)" + std::to_string(m) +
                 R"(", "rect": {"box": [)" + std::to_string(m % 3 * 30) + ", " +
                 std::to_string(m / 3 * 30) +
                 R"(, 30, 30]}, "components": [{"type": "Label", "text": ")" +
                 std::to_string(m + 1) + R"(", "fontSize": 20, "color": "#6F6F89"}]})";
    }
    return R"("components": [{"type": "Image", "color": ")" + face + R"(", "radius": )" + radius +
           R"(}, {"type": "Button", "refs": {"targetGraphic": "."}}],
      "children": [
        {"name": "Face", "rect": {"stretch": 4}, "components": [{"type": "Image", "color": ")" +
           face + R"(", "radius": )" + radius + R"(}]},
        {"name": "Fill", "active": false, "components": [{"type": "Image", "color": "#DDF5E8"}]},
        {"name": "Value", "components": [{"type": "Label", "text": ")" +
           value +
           R"(", "fontSize": 64, "color": "#2C2C3E"}]},
        {"name": "Marks", "children": [)" +
           marks + "]}]";
}

// Cells are 120 wide at a step of 130, which leaves gaps of 10. Cell 16 is in column 2, row 2, so
// its box starts at 260, 260.
std::string Box(int i) {
    return R"({"box": [)" + std::to_string(i % 7 * 130) + ", " + std::to_string(i / 7 * 130) +
           R"(, 120, 120]})";
}

std::string InlineBoard(bool tokens) {
    std::string cells;
    for (int i = 0; i < Cells; ++i) {
        cells += std::string(i ? "," : "") + R"({"name": "Cell)" + std::to_string(i) +
                 R"(", "rect": )" + Box(i) + ", " +
                 CellBody(std::to_string(i), tokens ? "$surface" : "#FFFFFF",
                          tokens ? "\"$radius.cell\"" : "24") +
                 "}";
    }
    return R"({"name": "Board", "children": [)" + cells + "]}";
}

// The text is the parameter `@value`, which each instance fills in. Colours and radius are fixed
// here, so InstancedBoard needs no `tokens` argument.
std::string CellLayout(bool tokens) {
    return R"({"parameters": {"value": ""}, )" +
           CellBody("@value", tokens ? "$surface" : "#FFFFFF", tokens ? "\"$radius.cell\"" : "24") +
           "}";
}

std::string InstancedBoard() {
    std::string cells;
    for (int i = 0; i < Cells; ++i) {
        cells += std::string(i ? "," : "") + R"({"name": "Cell)" + std::to_string(i) +
                 R"(", "layout": "Cell", "rect": )" + Box(i) + R"(, "parameters": {"value": ")" +
                 std::to_string(i) + R"("}})";
    }
    return R"({"name": "Board", "children": [)" + cells + "]}";
}

// range(0): instances; range(1): tokens.
void BM_ParseAndBuildBoard(benchmark::State& state) {
    const bool instances = state.range(0) != 0;
    const bool tokens = state.range(1) != 0;
    layout::ComponentRegistry registry;
    registry.RegisterEngineComponents();
    // The theme's values equal the literals (#FFFFFF and 24), so runs with and without tokens
    // describe the same look.
    theme::ThemeApplier themes(
        theme::Theme::Parse("Light", R"({"tokens": {"surface": "#FFFFFF", "radius.cell": 24}})"));
    const std::string cell = CellLayout(tokens);
    layout::LayoutContext context;
    context.theme = &themes;
    // The lambda holds `cell` by reference, so the string must outlive every use of `context`.
    context.layouts = [&cell](const std::string& key) -> std::optional<std::string> {
        return key == "Cell" ? std::optional<std::string>(cell) : std::nullopt;
    };
    // The board's text is made before the loop, so joining strings is not timed.
    const std::string board = instances ? InstancedBoard() : InlineBoard(tokens);
    for (auto _ : state) {
        const auto layout = layout::ScreenLayout::Parse("Board", board, registry, context);
        auto tree = layout->Build();
        benchmark::DoNotOptimize(tree);
    }
    state.SetLabel(std::string(instances ? "instances" : "inline") +
                   (tokens ? ", tokens" : ", literals"));
}
BENCHMARK(BM_ParseAndBuildBoard)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
