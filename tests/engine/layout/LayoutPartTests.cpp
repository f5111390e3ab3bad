// A part of a layout (ScreenLayout::Part): one node and its subtree read as a layout of its own,
// the template a component builds copies of.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace quendle::engine::layout {
namespace {

// Has references to a Label, an Image and a node, so that a copied part can be checked for
// pointing into itself. The template leaves "other" unset; Marker uses it.
class Tile : public scene::Component {
public:
    static void DescribeLayout(ComponentType<Tile>& type) {
        type.Field("number", &Tile::number)
            .Reference("label", &Tile::label)
            .Reference("face", &Tile::face)
            .Reference("other", &Tile::other);
    }

    int number = 0;
    scene::Ref<ui::Label> label;
    scene::Ref<ui::Image> face;
    scene::Ref<scene::Node> other;
};

// The template refers to its own parts; the marker refers into it from outside.
constexpr const char* BoardJson = R"({
  "name": "Board",
  "children": [
    {"name": "Grid", "children": [
      {"name": "Template", "active": false, "rect": {"box": [10, 20, 100, 100]},
       "components": [
         {"type": "Image", "color": "#ECEEF5", "radius": 20},
         {"type": "Tile", "number": 7, "refs": {"label": "Label", "face": "Face"}}],
       "children": [
         {"name": "Face", "components": [{"type": "Image", "color": "#FFFFFF"}]},
         {"name": "Label", "components": [{"type": "Label", "text": "7", "fontSize": 40}]}]}]},
    {"name": "Marker", "components": [
      {"type": "Tile", "refs": {"label": "../Grid/Template/Label", "other": "/Grid"}}]}
  ]
})";

class LayoutPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.RegisterEngineComponents();
        registry.Register<Tile>("Tile");
        // Tile has to be registered first, or the parse would meet a type it does not know.
        board = ScreenLayout::Parse("Board", BoardJson, registry);
    }

    ComponentRegistry registry;
    // The whole layout, parsed anew for each test; parts are taken from it by path.
    std::shared_ptr<const ScreenLayout> board;
};

// Cuts out the template and builds it twice. Both copies must carry the template's values, and
// each copy's references must end inside that copy.
TEST_F(LayoutPartTest, APartBuildsCopiesOfItsNodeWhoseReferencesAreTheirOwn) {
    const auto part = board->Part("Grid/Template");
    // The part's key is the layout's key and the path joined by "/", while its root keeps the
    // node's own name.
    EXPECT_EQ(part->Key(), "Board/Grid/Template");
    EXPECT_EQ(part->RootName(), "Template");

    const std::unique_ptr<scene::Node> first = part->Build();
    const std::unique_ptr<scene::Node> second = part->Build();
    for (const scene::Node* copy : {first.get(), second.get()}) {
        EXPECT_EQ(copy->Name(), "Template");
        // The inactive flag belongs to the template node and is copied with it, so a component
        // that shows a copy has to activate it.
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->ChildCount(), 2U);
        const auto* tile = copy->GetComponent<Tile>();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->number, 7);
        // Pointers are compared, not texts: the Labels of both copies read "7", so equal text
        // would not show whose Label it is.
        EXPECT_EQ(tile->label.Get(), copy->Find("Label")->GetComponent<ui::Label>());
        EXPECT_EQ(tile->face.Get(), copy->Find("Face")->GetComponent<ui::Image>());
        EXPECT_EQ(copy->GetComponent<ui::Image>()->CornerRadius(), 20.0F);
    }
    // Would fail if both copies shared one Label.
    EXPECT_NE(first->GetComponent<Tile>()->label.Get(), second->GetComponent<Tile>()->label.Get());

    EXPECT_EQ(board->Part("")->RootName(), "Board") << "the empty path is the whole layout";
}

// Covers two reasons for refusing a part: a path that leads to no node, and a reference that
// cannot be resolved within the part.
TEST_F(LayoutPartTest, APathThatNamesNoNodeOrAPartWhoseReferencesLeaveItIsRefused) {
    // "Template" fails although a node has that name, because paths start at the root and it lies
    // below Grid. The last path goes one step below a node without children.
    for (const char* path : {"Grid/Missing", "Template", "Grid/Template/Label/Deeper"}) {
        SCOPED_TRACE(path);
        try {
            board->Part(path);
            ADD_FAILURE() << "no such node";
        } catch (const LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find("no node"), std::string::npos) << e.what();
        }
    }
    // The marker refers up and over to the template: alone it has nothing above it.
    EXPECT_THROW(board->Part("Marker"), LayoutError);
}

}  // namespace
}  // namespace quendle::engine::layout
