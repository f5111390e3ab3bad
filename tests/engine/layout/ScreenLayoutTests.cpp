/*
 * Checks how a JSON screen layout becomes a tree of nodes with its components filled in. Component
 * classes are registered by name, ScreenLayout::Parse checks the text against that registry, and
 * the resulting template is turned into nodes with Instantiate or Build. Registration has to come
 * before parsing, because a type name the registry doesn't hold is a parse fault. The tests follow
 * a full screen, a table of malformed layouts with the path each message must carry, the
 * registry's own rules, the example in the assets README, and loading by key through the asset
 * provider.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/asset_provider/CatalogAssetProvider.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutAssetTraits.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "support/AsyncTestFixture.h"
#include "support/TempFolder.h"

namespace quendle::engine::layout {
namespace {

/// A screen's own component as a game writes one: fields set from the layout and references to
/// the parts of its screen, declared in one table inside the class.
class TestScreen : public scene::Component {
public:
    // The strings are the keys a layout uses. Field names sit beside "type" in the component's
    // object, while Reference and References names sit inside its "refs". A key missing from this
    // table is a parse fault, so renaming one here means changing the JSON below as well.
    static void DescribeLayout(ComponentType<TestScreen>& type) {
        type.Field("showTime", &TestScreen::showTime)
            .Field("isHiddenByDefault", &TestScreen::isHiddenByDefault)
            .Field("title", &TestScreen::title)
            .Reference("childContainer", &TestScreen::childContainer)
            .Reference("group", &TestScreen::group)
            .Reference("closeButton", &TestScreen::closeButton)
            .Reference("backButton", &TestScreen::backButton)
            .References("points", &TestScreen::points);
    }

    // The defaults differ from the values in ScreenJson (0.3 against 0.2, true against false), so
    // the test can tell a field that was set from one that was left alone.
    float showTime = 0.3F;
    bool isHiddenByDefault = true;
    std::string title;
    scene::Ref<scene::Node> childContainer;
    scene::Ref<ui::CanvasGroup> group;
    scene::Ref<ui::Button> closeButton;
    scene::Ref<ui::Button> backButton;
    std::vector<scene::Ref<ui::Image>> points;

    // Records what Awake saw, since the test can only look at the component after Instantiate has
    // returned, when it would be too late to tell the order.
    bool sawReferencesInAwake = false;

protected:
    // Leaves out backButton, which ScreenJson sets to null and which therefore stays unset.
    void Awake() override { sawReferencesInAwake = childContainer && group && closeButton; }
};

// The references use each accepted spelling: "Header/Close" is a path down from the node that owns
// the component, "#CanvasGroup" a component on that same node, "Dots/Dot1#Image" both together,
// "/Dots/Dot2" a path from the layout's root, and "." the owning node itself. TestScreen sits on
// the root, so here the paths with and without the leading slash start from the same node.
constexpr const char* ScreenJson = R"({
  "name": "SettingsMain",
  "components": [
    {"type": "CanvasGroup", "alpha": 0.5},
    {"type": "TestScreen", "showTime": 0.2, "isHiddenByDefault": false, "title": "SETTINGS",
     "refs": {"childContainer": "Container", "group": "#CanvasGroup",
              "closeButton": "Header/Close", "backButton": null,
              "points": ["Dots/Dot0", "Dots/Dot1#Image", "/Dots/Dot2"]}}
  ],
  "children": [
    {"name": "Header", "rect": {"box": [0, 0, 1080, 200]},
     "children": [
       {"name": "Title", "components": [
         {"type": "Label", "text": "SETTINGS", "fontSize": 64, "fontWeight": "Bold",
          "alignment": "MiddleCenter", "color": "#2C2C3E"}]},
       {"name": "Close", "rect": {"anchor": [1, 0.5], "pivot": [1, 0.5], "position": [-40, 0],
                                  "size": [120, 120]},
        "components": [
          {"type": "Image", "color": "#007BFFFF", "radius": 60},
          {"type": "Button", "transition": "Scale", "refs": {"targetGraphic": "."}}]}]},
    {"name": "Container", "rect": {"stretch": [0, 200, 0, 0]}},
    {"name": "Dots", "active": false, "children": [
      {"name": "Dot0", "components": [{"type": "Image"}]},
      {"name": "Dot1", "components": [{"type": "Image", "enabled": false}]},
      {"name": "Dot2", "components": [{"type": "Image", "color": "#CDCDD7"}]}]}
  ]
})";

// GoogleTest makes a new fixture for each test, so a class that one test registers isn't there in
// the next.
class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Parse resolves "Image", "Label" and the other engine names in this registry, so they
        // have to be registered before a test parses anything.
        registry.RegisterEngineComponents();
        registry.Register<TestScreen>("TestScreen");
    }

    // Returns the text of the LayoutError that parsing must raise. If the layout parses after all,
    // a failure is recorded and the empty string returned, so the caller's searches for a message
    // part fail too. An exception of another type isn't caught here and fails the test by itself.
    std::string ParseError(const std::string& json) {
        try {
            ScreenLayout::Parse("Broken", json, registry);
        } catch (const LayoutError& e) {
            return e.what();
        }
        ADD_FAILURE() << "parsed: " << json;
        return {};
    }

    // Separate from ComponentRegistry::Global(), which keeps the test classes out of the shared
    // registry.
    ComponentRegistry registry;
};

TEST_F(ScreenLayoutTest, InstantiatingBuildsTheTreeAndHandsEachComponentItsReferences) {
    // One parsed template serves both Instantiate calls of this test.
    const auto layout = ScreenLayout::Parse("SettingsMain", ScreenJson, registry);
    scene::Scene scene;
    scene::Node& canvas = scene.CreateRoot("MainCanvas");
    scene::Node& screen = layout->Instantiate(canvas);
    EXPECT_EQ(screen.Path(), "MainCanvas/SettingsMain");

    auto* own = screen.GetComponent<TestScreen>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->sawReferencesInAwake) << "references are set before the view is created";
    EXPECT_FLOAT_EQ(own->showTime, 0.2F);
    EXPECT_FALSE(own->isHiddenByDefault);
    EXPECT_EQ(own->title, "SETTINGS");
    // Compares addresses, so the reference must lead to the node of this very instance and not
    // merely to one with the same name.
    EXPECT_EQ(own->childContainer.Get(), screen.Find("Container"));
    EXPECT_EQ(own->group.Get(), screen.GetComponent<ui::CanvasGroup>());
    EXPECT_FLOAT_EQ(own->group->Alpha(), 0.5F);
    EXPECT_EQ(own->closeButton.Get(), screen.Find("Header/Close")->GetComponent<ui::Button>());
    EXPECT_FALSE(own->backButton) << "null leaves a reference unset";
    ASSERT_EQ(own->points.size(), 3U);
    // The three entries are spelled differently but must lead to Dot0, Dot1 and Dot2 in list
    // order. A path without "#Image" finds the component by the type of the reference. That Dots
    // is inactive and the image of Dot1 disabled must not stop them from resolving.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(own->points[i].Get(),
                  screen.Find("Dots/Dot" + std::to_string(i))->GetComponent<ui::Image>());
    }

    auto* close = screen.Find("Header/Close")->GetComponent<ui::Button>();
    // The layout gives "." for targetGraphic, which names the Close node; the Image on it is what
    // the button ends up with.
    EXPECT_EQ(close->TargetGraphic(), screen.Find("Header/Close")->GetComponent<ui::Image>());
    EXPECT_EQ(close->GetTransition(), ui::Selectable::Transition::Scale);
    auto* title = screen.Find("Header/Title")->GetComponent<ui::Label>();
    EXPECT_EQ(title->Text(), "SETTINGS");
    EXPECT_FLOAT_EQ(title->FontSize(), 64.0F);
    EXPECT_EQ(title->FontWeight(), render::FontWeight::Bold);
    // A colour of six digits is opaque: "#2C2C3E" reads as 0x2C2C3EFF.
    EXPECT_EQ(title->GetColor(), render::Color::FromHex(0x2C2C3EFF));
    EXPECT_FALSE(screen.Find("Dots")->ActiveSelf());
    EXPECT_FALSE(screen.Find("Dots/Dot1")->GetComponent<ui::Image>()->Enabled());

    // The bounds below are read only after the layout pass has placed the rectangles.
    scene.EnsureLayout();
    const auto closeBounds = screen.Find("Header/Close")->Transform().WorldBounds();
    // Anchor and pivot are both the middle of the right edge. The button's right edge is at 1080 -
    // 40 = 1040, and its width of 120 puts the left edge at 920. Vertically it is centred on the
    // header's 200, so it starts at 100 - 60 = 40.
    EXPECT_FLOAT_EQ(closeBounds.x, 1080.0F - 40.0F - 120.0F);
    EXPECT_FLOAT_EQ(closeBounds.y, 40.0F);
    const auto container = screen.Find("Container")->Transform().WorldBounds();
    // The stretch [0, 200, 0, 0] holds the container 200 below the top of its parent and flush
    // with the other sides. A height of 1720 is what remains of 1920.
    EXPECT_FLOAT_EQ(container.y, 200.0F);
    EXPECT_FLOAT_EQ(container.height, 1720.0F);

    // A template makes independent instances.
    scene::Node& second = layout->Instantiate(canvas);
    EXPECT_NE(&second, &screen);
    // The second instance must refer to its own Container. A reference resolved once and shared by
    // the template would still point into the first tree.
    EXPECT_EQ(second.GetComponent<TestScreen>()->childContainer.Get(), second.Find("Container"));
}

// Each message has to give the place as a path from the root "$", with list positions counted from
// 0, together with the reason. A misspelt type in the first component is reported at
// $.components[0].type, and a bad entry in a list of references at refs.points[0].
TEST_F(ScreenLayoutTest, AFaultNamesItsPlaceInTheLayoutAndWhatIsWrong) {
    struct Case {
        const char* json;
        // Every part must occur somewhere in the message; their order and the words between them
        // are free. Some parts are names that would have been accepted, such as "radius" for the
        // unknown "colour" or "childContainer" for the unknown "container", so the message must
        // list the valid choices.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {R"({"name": "A", )", {"$: not valid JSON"}},
        {R"([1, 2])", {"$: a node must be a JSON object"}},
        {R"({"name": "A", "components": [{"type": "Buton"}]})",
         {"$.components[0].type", "unknown component type \"Buton\""}},
        {R"({"name": "A", "components": [{"color": "#FFFFFF"}]})",
         {"$.components[0]", "needs a \"type\""}},
        {R"({"name": "A", "components": [{"type": "Image", "colour": "#FFFFFF"}]})",
         {"$.components[0].colour", "Image has no property \"colour\"", "radius"}},
        {R"({"name": "A", "components": [{"type": "Image", "radius": "big"}]})",
         {"$.components[0].radius", "a number is required"}},
        {R"({"name": "A", "components": [{"type": "Label", "alignment": "Middle"}]})",
         {"$.components[0].alignment", "one of UpperLeft"}},
        {R"({"name": "A", "children": [{"name": "B", "activ": false}]})",
         {"$.children[0].activ", "unknown node member"}},
        {R"({"name": "A", "children": [{"rect": {}}]})", {"$.children[0]", "needs a \"name\""}},
        {R"({"name": "A", "children": [{"name": "B/C"}]})", {"$.children[0].name", "'/'"}},
        {R"({"name": "A", "rect": {"box": [0, 0, 10]}})", {"$.rect.box", "[x, y, width, height]"}},
        {R"({"name": "A", "rect": {"pivot": [0.5]}})", {"$.rect.pivot", "[x, y]"}},
        {R"({"name": "A", "components": [{"type": "TestScreen",
             "refs": {"childContainer": "Containr"}}]})",
         {"$.components[0].refs.childContainer", "no node \"Containr\" under \"A\""}},
        {R"({"name": "A", "components": [{"type": "TestScreen", "refs": {"group": "."}}]})",
         {"$.components[0].refs.group", "has no CanvasGroup component"}},
        {R"({"name": "A", "components": [{"type": "Image"}, {"type": "TestScreen",
             "refs": {"closeButton": "#Image"}}]})",
         {"$.components[1].refs.closeButton", "the Image there is not a Button"}},
        {R"({"name": "A", "components": [{"type": "TestScreen",
             "refs": {"childContainer": "../Elsewhere"}}]})",
         {"goes above the root of the layout"}},
        {R"({"name": "A", "components": [{"type": "CanvasGroup"}, {"type": "TestScreen",
             "refs": {"childContainer": "#CanvasGroup"}}]})",
         {"refers to a node, not a component"}},
        {R"({"name": "A", "components": [{"type": "TestScreen", "refs": {"group": "#Grup"}}]})",
         {"unknown component type \"Grup\""}},
        {R"({"name": "A", "components": [{"type": "TestScreen", "refs": {"container": "."}}]})",
         {"TestScreen has no reference \"container\"", "childContainer"}},
        {R"({"name": "A", "components": [{"type": "TestScreen", "refs": {"points": "."}}]})",
         {"$.components[0].refs.points", "a list of references is required"}},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "TestScreen",
             "refs": {"points": ["../C"]}}]}, {"name": "C"}]})",
         {"$.children[0].components[0].refs.points[0]", "has no Image component"}},
    };
    for (const auto& c : cases) {
        // Adds the layout to any failure reported inside the loop, since the cases have no names
        // of their own.
        SCOPED_TRACE(c.json);
        const std::string message = ParseError(c.json);
        for (const auto& part : c.expected) {
            EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
}

TEST_F(ScreenLayoutTest, TheRegistryKeepsOneClassPerName) {
    // Registering again returns the descriptor already held, shown by its address being the one
    // Find returns.
    EXPECT_EQ(&registry.Register<TestScreen>("TestScreen"),
              static_cast<const ComponentDescriptor*>(registry.Find("TestScreen")))
        << "registering the same class again is harmless";
    // A different class under a taken name is refused with an exception, so a layout's type name
    // can't change its meaning.
    EXPECT_THROW(registry.Register<ui::Image>("TestScreen"), std::invalid_argument);
    EXPECT_NE(registry.Find("Image"), nullptr);
    EXPECT_EQ(registry.Find("Nothing"), nullptr);
    // The global registry knows the engine's components although this test never registers them
    // there.
    EXPECT_NE(ComponentRegistry::Global().Find("ScrollRect"), nullptr);
}

/// The main canvas as the README's example describes it.
class ExampleCanvas : public scene::Component {
public:
    // Declares references only, so apart from "type" and "refs" the example can give this
    // component no properties.
    static void DescribeLayout(ComponentType<ExampleCanvas>& type) {
        type.Reference("childContainer", &ExampleCanvas::childContainer)
            .Reference("popupContainer", &ExampleCanvas::popupContainer)
            .Reference("loadingContainer", &ExampleCanvas::loadingContainer)
            .Reference("canvas", &ExampleCanvas::canvas);
    }
    scene::Ref<scene::Node> childContainer;
    scene::Ref<scene::Node> popupContainer;
    scene::Ref<scene::Node> loadingContainer;
    scene::Ref<ui::Canvas> canvas;
};

// Parses the first JSON block of the README, so the documentation can't drift away from what the
// parser accepts.
TEST_F(ScreenLayoutTest, TheExampleOfTheAssetsReadmeIsAValidLayout) {
    std::ifstream in(std::string(QUENDLE_SOURCE_DIR) + "/assets/README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    const auto start = readme.find("```json\n");
    // Also stops the test when the README couldn't be opened: the text is then empty and the
    // search finds nothing.
    ASSERT_NE(start, std::string::npos);
    // 8 is the length of the opening marker: three backticks, "json" and the newline. The search
    // for the closing backticks starts after it, and the same 8 is taken off the length below.
    const auto end = readme.find("```", start + 8);
    const std::string example = readme.substr(start + 8, end - start - 8);
    // The example uses "MainCanvas" as a component type, so the class must be registered under
    // that name before the text is parsed.
    registry.Register<ExampleCanvas>("MainCanvas");
    const auto layout = ScreenLayout::Parse("MainCanvas", example, registry);
    // Build makes the tree without being given a scene or a parent, which is enough to check how
    // references resolve.
    const auto tree = layout->Build();
    auto* canvas = tree->GetComponent<ExampleCanvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->loadingContainer.Get(), tree->Find("Loading"));
    EXPECT_EQ(canvas->canvas.Get(), tree->GetComponent<ui::Canvas>());
}

using LayoutAssetTest = async::testing::AsyncTest;

// Loads one good and one broken layout side by side, to show that the fault of one leaves the
// other's load intact. Popup.json has no "name" at its root, which is accepted here because the
// asset's key supplies it; a child without a name is still a fault.
TEST_F(LayoutAssetTest, LayoutsLoadThroughTheProviderAndAMalformedOneNamesItsKeyAndFault) {
    tests::TempFolder folder;
    folder.Write("layouts/Popup.json", R"({"components": [{"type": "CanvasGroup"}],
        "children": [{"name": "Body", "components": [{"type": "Image", "radius": 24}]}]})");
    folder.Write("layouts/BrokenPopup.json",
                 R"({"name": "BrokenPopup", "children": [{"name": "Yes",
                     "components": [{"type": "Buton"}]}]})");
    auto catalog = std::make_shared<assets::AssetCatalog>(folder.Path());
    common::asset_provider::CatalogAssetProvider provider(catalog);

    auto popup = provider.LoadAsset<ScreenLayout>("Popup");
    auto broken = provider.LoadAsset<ScreenLayout>("BrokenPopup");
    // Both loads are started before this one frame, and both must have finished after it.
    clock->Frame();
    ASSERT_TRUE(popup.IsCompletedSuccessfully());
    EXPECT_EQ(popup.GetResult()->RootName(), "Popup") << "the root is named after its key";
    scene::Scene scene;
    scene::Node& instance = popup.GetResult()->Instantiate(scene);
    EXPECT_FLOAT_EQ(instance.Find("Body")->GetComponent<ui::Image>()->CornerRadius(), 24.0F);

    ASSERT_TRUE(broken.IsFaulted());
    const std::string message = async::testing::MessageOf(broken.Exception());
    // The loader puts the key and the file in front, and the parser's own path and reason follow
    // unchanged. Together they lead from a failed load to the exact member in the file.
    EXPECT_NE(message.find("asset \"BrokenPopup\" (layouts/BrokenPopup.json)"), std::string::npos)
        << message;
    EXPECT_NE(message.find("$.children[0].components[0].type: unknown component type \"Buton\""),
              std::string::npos)
        << message;
    provider.Dispose();
    clock->Frame();
}

}  // namespace
}  // namespace quendle::engine::layout
