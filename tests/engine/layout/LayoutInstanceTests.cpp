/*
 * Checks that a layout can be made of instances of other layouts and that the resulting tree
 * equals the same tree written out by hand. Maps of JSON text play the part of layout files: Parse
 * takes the outermost text from the map and gives ScreenLayout a resolver that finds the others by
 * key and counts the lookups. Build turns a parsed layout into nodes, and Dump flattens them into
 * lines that can be compared whole. Wrong layouts are judged by the LayoutError the parse throws.
 * Component types and the theme must be in place before parsing, which SetUp sees to.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutContext.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Ref.h"
#include "engine/theme/Theme.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace quendle::engine::layout {
namespace {

/// A key of a keypad: its digit and references inside its own layout.
class Key : public scene::Component {
public:
    // The strings are the names the JSON uses: a field such as "digit" stands directly in the
    // component's object, while a reference such as "caption" stands under "refs". Renaming one
    // here breaks the layout texts below.
    static void DescribeLayout(ComponentType<Key>& type) {
        type.Field("digit", &Key::digit)
            .Reference("caption", &Key::caption)
            .Reference("face", &Key::face);
    }
    int digit = 0;
    // The target is written as a path from the key's own node, so "Caption" means its child. The
    // type of the Ref picks the component on that node, here the Label.
    scene::Ref<ui::Label> caption;
    // The keypads name this target in two ways: "#Image" is the Image on the key's own node, and
    // "/#Image" the Image on the root of the layout. Both must end at the same component, because
    // the key sits on its layout's root.
    scene::Ref<ui::Image> face;
};

/// The keypad's own component: references into its instances.
class Pad : public scene::Component {
public:
    // "keys" takes a JSON array of paths, the other two take one path each.
    static void DescribeLayout(ComponentType<Pad>& type) {
        type.References("keys", &Pad::keys)
            .Reference("title", &Pad::title)
            .Reference("firstCaption", &Pad::firstCaption);
    }
    // Keeps the order of the JSON array: the first test reads keys[1] as Key2. "Row/Key1" and
    // "Row/Key2#Key" show that the component type may be left out or spelled out.
    std::vector<scene::Ref<Key>> keys;
    // Refers to a node and not to a component on it, so the path "Title" needs no "#Type" part.
    scene::Ref<scene::Node> title;
    scene::Ref<ui::Label> firstCaption;
};

// Holds a single reference to a node, for layouts that test where a path starts: "/Title" from a
// child added to an instance, and "../Title", which climbs out of one.
class Pointer : public scene::Component {
public:
    static void DescribeLayout(ComponentType<Pointer>& type) {
        type.Reference("target", &Pointer::target);
    }
    scene::Ref<scene::Node> target;
};

// A null target becomes the text "(none)", so a reference left unset shows up as a difference
// between dumps and not as a crash.
std::string PathOf(const scene::Node* node) {
    return node != nullptr ? node->Path() : "(none)";
}

// Gives the path of the component's node, so two components on one node read the same. Where the
// exact component matters, the tests compare pointers as well.
std::string PathOf(const scene::Component* component) {
    return component != nullptr ? component->GetNode().Path() : "(none)";
}

// Vectors become text because Dump works on strings; two rects count as equal when their printed
// forms are equal.
std::string Text(geometry::Vector2 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]";
}

// Writes the channels in decimal with alpha last: the theme's accent "#007BFF" gives
// "#0,123,255,255", since 0x7B is 123 and a color without alpha digits is opaque.
std::string Text(render::Color c) {
    return "#" + std::to_string(c.R8()) + "," + std::to_string(c.G8()) + "," +
           std::to_string(c.B8()) + "," + std::to_string(c.A8());
}

// Everything a screen's code can see of a tree: node paths in order, activity, rects, the
// components with their values and where their references point.
void Dump(const scene::Node& node, std::vector<std::string>& lines) {
    const auto& t = node.Transform();
    // The node's line comes before those of its components and children. " inactive" is added just
    // for a node whose own flag is off; the state of its parents plays no part.
    lines.push_back(node.Path() + (node.ActiveSelf() ? "" : " inactive") + " anchors " +
                    Text(t.AnchorMin()) + Text(t.AnchorMax()) + " pivot " + Text(t.Pivot()) +
                    " size " + Text(t.SizeDelta()) + " at " + Text(t.AnchoredPosition()));
    for (const auto& component : node.Components()) {
        // typeid needs the dereferenced object to give the component's real type; applied to the
        // pointer it would give the static pointer type for each component.
        const scene::Component& object = *component;
        // The two leading spaces set a component's line apart from a node's line. The expected
        // strings in the parameter test start with them too.
        std::string line = "  " + ComponentDescriptor::ReadableName(typeid(object)) +
                           (component->Enabled() ? "" : " disabled");
        // Picks the values to print by type. A type with no branch here, such as CanvasGroup, adds
        // its name and enabled state alone, so its alpha is not part of the comparison. A new
        // component whose values matter to these tests needs a branch of its own.
        if (const auto* image = dynamic_cast<const ui::Image*>(component.get())) {
            line += " color " + Text(image->GetColor()) + " radius " +
                    std::to_string(image->CornerRadius());
        } else if (const auto* label = dynamic_cast<const ui::Label*>(component.get())) {
            line += " text '" + label->Text() + "' size " + std::to_string(label->FontSize()) +
                    " color " + Text(label->GetColor());
        } else if (const auto* button = dynamic_cast<const ui::Button*>(component.get())) {
            line += " target " + PathOf(button->TargetGraphic());
        } else if (const auto* key = dynamic_cast<const Key*>(component.get())) {
            line += " digit " + std::to_string(key->digit) + " caption " +
                    PathOf(key->caption.Get()) + " face " + PathOf(key->face.Get());
        } else if (const auto* pad = dynamic_cast<const Pad*>(component.get())) {
            // Writes one " key" entry per reference in list order, so a missing, extra or swapped
            // key changes the line.
            for (const auto& k : pad->keys) {
                line += " key " + PathOf(k.Get());
            }
            line +=
                " title " + PathOf(pad->title.Get()) + " first " + PathOf(pad->firstCaption.Get());
        } else if (const auto* pointer = dynamic_cast<const Pointer*>(component.get())) {
            line += " target " + PathOf(pointer->target.Get());
        }
        lines.push_back(line);
    }
    // Children follow their parent depth first and in sibling order, so a different order of nodes
    // makes the dumps unequal.
    for (const auto& child : node.Children()) {
        Dump(*child, lines);
    }
}

std::vector<std::string> Dump(const scene::Node& root) {
    std::vector<std::string> lines;
    Dump(root, lines);
    return lines;
}

// A keypad written out in full.
constexpr const char* InlineKeypad = R"({
  "name": "Keypad",
  "components": [{"type": "Pad", "refs": {"keys": ["Row/Key1", "Row/Key2#Key"],
                                          "title": "Title", "firstCaption": "Row/Key1/Caption"}}],
  "children": [
    {"name": "Title", "components": [{"type": "Label", "text": "DIGITS"}]},
    {"name": "Row", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
      {"name": "Key1", "rect": {"anchor": [0, 0.5], "size": [120, 120]},
       "components": [
         {"type": "Image", "color": "#FFFFFF", "radius": 24},
         {"type": "Button", "refs": {"targetGraphic": "."}},
         {"type": "Key", "digit": 1, "refs": {"caption": "Caption", "face": "#Image"}}],
       "children": [
         {"name": "Caption", "components": [{"type": "Label", "text": "1", "fontSize": 48}]}]},
      {"name": "Key2", "active": false, "rect": {"anchor": [1, 0.5], "size": [100, 100]},
       "components": [
         {"type": "Image", "color": "#FF0000", "radius": 24},
         {"type": "Button", "refs": {"targetGraphic": "."}},
         {"type": "Key", "digit": 2, "refs": {"caption": "Caption", "face": "#Image"}}],
       "children": [
         {"name": "Caption", "components": [{"type": "Label", "text": "@@two", "fontSize": 40}]}]},
      {"name": "Badge", "components": [{"type": "Pointer", "refs": {"target": "/Title"}}]}
    ]}
  ]
})";

// The same keypad made of a key layout, instanced by a row layout that passes a parameter on.
const std::map<std::string, std::string> KeypadLayouts = {
    {"Key", R"({
      "parameters": {"caption": "", "digit": 0, "face": "#FFFFFF"},
      "rect": {"anchor": [0, 0.5], "size": [120, 120]},
      "components": [
        {"type": "Image", "color": "@face", "radius": 24},
        {"type": "Button", "refs": {"targetGraphic": "."}},
        {"type": "Key", "digit": "@digit", "refs": {"caption": "Caption", "face": "/#Image"}}],
      "children": [
        {"name": "Caption", "components": [{"type": "Label", "text": "@caption", "fontSize": 48}]}]
    })"},
    {"KeyRow", R"({
      "parameters": {"first": "?", "second": "?"},
      "components": [{"type": "CanvasGroup", "alpha": 0.5}],
      "children": [
        {"name": "Key1", "layout": "Key", "parameters": {"caption": "@first", "digit": 1}},
        {"name": "Key2", "layout": "Key", "active": false,
         "rect": {"anchor": [1, 0.5], "size": [100, 100]},
         "parameters": {"caption": "@second", "digit": 2, "face": "#FF0000"},
         "overrides": {"Caption#Label.fontSize": 40}}]
    })"},
    {"Keypad", R"({
      "name": "Keypad",
      "components": [{"type": "Pad", "refs": {"keys": ["Row/Key1", "Row/Key2#Key"],
                                              "title": "Title",
                                              "firstCaption": "Row/Key1/Caption"}}],
      "children": [
        {"name": "Title", "components": [{"type": "Label", "text": "DIGITS"}]},
        {"name": "Row", "layout": "KeyRow", "parameters": {"first": "1", "second": "@@two"},
         "children": [{"name": "Badge", "components": [
           {"type": "Pointer", "refs": {"target": "/Title"}}]}]}
      ]
    })"},
};

// GoogleTest makes a new fixture object for each test, so the registry, the theme and the read
// counts start afresh and no test sees the lookups of another.
class LayoutInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registered strings are what a layout writes as "type". They must be known before a
        // layout is parsed: a type the registry lacks is refused as an unknown component type, as
        // the "BadCell" case shows.
        registry.RegisterEngineComponents();
        registry.Register<Key>("Key");
        registry.Register<Pad>("Pad");
        registry.Register<Pointer>("Pointer");
        // Layouts refer to these tokens with a leading "$", as in "$ink". The name "Light" also
        // matters, because error messages quote it and the fault cases look for it.
        themes.Apply(theme::Theme::Parse(
            "Light", R"({"tokens": {"accent": "#007BFF", "ink": "#2C2C3E", "radius.key": 30,
                                    "size.caption": 52}})"));
    }

    /// Layouts found by key in `files`, each read counted.
    LayoutContext ContextOver(const std::map<std::string, std::string>& files) {
        LayoutContext context;
        context.theme = &themes;
        // The resolver keeps a reference to `files`, so the map must outlive every lookup. The
        // temporary map in ContextOver({}) lasts to the end of the full expression, which covers
        // the parse it is passed to.
        context.layouts = [this, &files](const std::string& key) -> std::optional<std::string> {
            // Counted before the search, so a key that is not found counts as a read too.
            ++reads[key];
            const auto it = files.find(key);
            // An empty optional tells the parser that no such layout exists, which it reports as
            // "unknown layout". The explicit optional type is needed because nullopt and a plain
            // string have no common type.
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        return context;
    }

    std::shared_ptr<const ScreenLayout> Parse(const std::map<std::string, std::string>& files,
                                              const std::string& key) {
        // The outermost text comes straight from the map, so it does not appear in `reads`. A key
        // missing there throws std::out_of_range from at() and not a LayoutError.
        return ScreenLayout::Parse(key, files.at(key), registry, ContextOver(files));
    }

    ComponentRegistry registry;
    // Contexts point to this object and do not own it, so it has to live as long as the parses
    // that use it.
    theme::ThemeApplier themes;
    // Lookups per layout key. A key that was never asked for reads as 0, since operator[] creates
    // the entry.
    std::map<std::string, int> reads;
};

// Builds both forms of the keypad and requires equal dumps. The instanced form needs three
// layouts: Keypad instances KeyRow, which instances Key twice. Key2 shows the most differences
// from its layout: its size of 120 becomes 100, its font size of 48 becomes 40, its face turns red
// and it is inactive.
TEST_F(LayoutInstanceTest, InstancesBuildTheTreeTheLayoutWrittenOutBuilds) {
    // The empty map leaves the resolver nothing to find, so the expected tree cannot come from
    // instances.
    const auto inlineLayout =
        ScreenLayout::Parse("Keypad", InlineKeypad, registry, ContextOver({}));
    const auto instanced = Parse(KeypadLayouts, "Keypad");

    const auto expected = inlineLayout->Build();
    const auto tree = instanced->Build();
    EXPECT_EQ(Dump(*tree), Dump(*expected));

    // A few of the facts the dump compares, so that it cannot be equal by being empty.
    auto* pad = tree->GetComponent<Pad>();
    ASSERT_NE(pad, nullptr);
    // An assertion that ends the test, because the lines below index into keys.
    ASSERT_EQ(pad->keys.size(), 2U);
    EXPECT_EQ(pad->keys[1]->digit, 2);
    // Key writes this reference as "/#Image". Were "/" the root of the whole keypad, it would look
    // for an Image on the Keypad node, which has none.
    EXPECT_EQ(pad->keys[1]->face.Get(), tree->Find("Row/Key2")->GetComponent<ui::Image>())
        << "\"/\" inside an instance is the instance's root";
    // The "1" that Keypad gives as "first" reaches KeyRow, is handed to Key as "caption" by
    // "@first", and ends as the Label's text through "@caption".
    EXPECT_EQ(pad->firstCaption->Text(), "1") << "a parameter passed on through two layouts";
    // The escape has to be undone exactly once on its way through both layouts. Undone too early,
    // "@two" would be taken for a parameter of that name.
    EXPECT_EQ(tree->Find("Row/Key2/Caption")->GetComponent<ui::Label>()->Text(), "@two")
        << "\"@@\" writes a text starting with \"@\"";
    // Badge is written in Keypad but hangs below an instance of KeyRow. Its "/Title" must start at
    // Keypad's root, because KeyRow has no Title.
    EXPECT_EQ(tree->Find("Row/Badge")->GetComponent<Pointer>()->target.Get(), tree->Find("Title"))
        << "a child added by the instancing node resolves where that node stands";
    EXPECT_FALSE(tree->Find("Row/Key2")->ActiveSelf());

    // Both parses share the counter, but the written-out keypad has no instances and adds nothing
    // to it.
    EXPECT_EQ(reads["Key"], 1) << "a layout instanced twice is read once";
    EXPECT_EQ(reads["KeyRow"], 1);
}

// Each case puts one instance under a screen and checks a single line of the built tree. Between
// them they fix the order of precedence: an override beats a parameter, and a parameter that is
// passed beats its default.
TEST_F(LayoutInstanceTest, ParametersAndOverridesSetTheInstancedTree) {
    // The defaults are themselves under test: "tint" is a token, so an untouched caption has the
    // accent color. The Label leaves fontSize unset, so the 40 in the expected lines is the
    // component's own default.
    const std::string key = R"({
      "parameters": {"caption": "", "digit": 0, "face": "#FFFFFF", "tint": "$accent"},
      "components": [{"type": "Image", "color": "@face", "radius": 24},
                     {"type": "Key", "digit": "@digit", "refs": {"caption": "Caption"}}],
      "children": [{"name": "Caption", "components": [
        {"type": "Label", "text": "@caption", "color": "@tint"}]}]
    })";
    struct Case {
        const char* name;
        const char* instance;  // the "Pad" child; the layout "Key" is `key` above
        const char* node;      // under the screen's root
        std::string expected;  // the Dump line of its first component (Image or Label)
    };
    // In the nested case "inner" is set to "9", Wrapper passes it on as the caption of K, and the
    // override path "K/Caption" reaches through Wrapper into the instance of Key. The line
    // therefore has the text '9' and size 12 in place of 40.
    const Case cases[] = {
        {"defaults apply", R"({"name": "K", "layout": "Key"})", "K/Caption",
         "  Label text '' size 40.000000 color #0,123,255,255"},
        {"a parameter is set", R"({"name": "K", "layout": "Key", "parameters": {"caption": "7"}})",
         "K/Caption", "  Label text '7' size 40.000000 color #0,123,255,255"},
        {"a parameter carries a token",
         R"({"name": "K", "layout": "Key", "parameters": {"face": "$ink"}})", "K",
         "  Image color #44,44,62,255 radius 24.000000"},
        {"an override of the root",
         R"({"name": "K", "layout": "Key", "overrides": {"#Image.radius": 8}})", "K",
         "  Image color #255,255,255,255 radius 8.000000"},
        {"\".\" is the root too",
         R"({"name": "K", "layout": "Key", "overrides": {".#Image.radius": "$radius.key"}})", "K",
         "  Image color #255,255,255,255 radius 30.000000"},
        {"an override wins over a parameter",
         R"({"name": "K", "layout": "Key", "parameters": {"caption": "7"},
             "overrides": {"Caption#Label.text": "8"}})",
         "K/Caption", "  Label text '8' size 40.000000 color #0,123,255,255"},
        {"an override adds a property the layout leaves unset",
         R"({"name": "K", "layout": "Key", "overrides": {"Caption#Label.fontSize": 64}})",
         "K/Caption", "  Label text '' size 64.000000 color #0,123,255,255"},
        {"an override takes the outer layout's parameter",
         R"({"name": "K", "layout": "Key", "overrides": {"Caption#Label.text": "@label"}})",
         "K/Caption", "  Label text 'OUTER' size 40.000000 color #0,123,255,255"},
        {"a parameter takes the outer layout's parameter",
         R"({"name": "K", "layout": "Key", "parameters": {"caption": "@label"}})", "K/Caption",
         "  Label text 'OUTER' size 40.000000 color #0,123,255,255"},
        {"nested: an instance of a layout that instances",
         R"({"name": "W", "layout": "Wrapper", "parameters": {"inner": "9"},
             "overrides": {"K/Caption#Label.fontSize": 12}})",
         "W/K/Caption", "  Label text '9' size 12.000000 color #0,123,255,255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen declares "label" with the default "OUTER". Nothing passes it a value, so
        // "@label" inside an instance's parameters or overrides resolves to that text.
        const std::map<std::string, std::string> files = {
            {"Key", key},
            {"Wrapper", R"({"parameters": {"inner": ""}, "children": [
                {"name": "K", "layout": "Key", "parameters": {"caption": "@inner"}}]})"},
            {"Screen", std::string(R"({"parameters": {"label": "OUTER"}, "children": [)") +
                           c.instance + "]}"}};
        const auto tree = Parse(files, "Screen")->Build();
        const scene::Node* node = tree->Find(c.node);
        // Ends the whole test when the path finds nothing, since Dump needs a node to read.
        ASSERT_NE(node, nullptr);
        const auto lines = Dump(*node);
        // Guards the index below: a node without components gives one line, and lines[1] would lie
        // past the end.
        ASSERT_GE(lines.size(), 2U);
        EXPECT_EQ(lines[1], c.expected);
    }
    // The rect and active flag of the instancing node replace those of the instanced root.
    const std::map<std::string, std::string> files = {
        {"Key", key}, {"Screen", R"({"children": [{"name": "K", "layout": "Key", "active": false,
                                     "rect": {"size": [5, 6]}}]})"}};
    const auto tree = Parse(files, "Screen")->Build();
    EXPECT_FALSE(tree->Find("K")->ActiveSelf());
    // The instancing node writes just a size, and that size must arrive on the instanced root.
    EXPECT_EQ(tree->Find("K")->Transform().SizeDelta(), (geometry::Vector2{5, 6}));
}

// Instances Cell twice, once with its defaults and once with values from the screen. Parameters
// here are numbers and arrays, so they must keep their JSON type on the way into the rect.
TEST_F(LayoutInstanceTest, RectMembersTakeParametersLikeProperties) {
    // A badge in the corner of a cell and a fill inset into it, both sized by parameters.
    const std::map<std::string, std::string> files = {
        {"Cell", R"({"parameters": {"edge": 8, "badge": [82, 82], "corner": [-14, 14]},
                     "children": [
                       // Comments may explain a layout's parts.
                       {"name": "Fill", "rect": {"stretch": "@edge"}}, /* inset by the edge */
                       {"name": "Badge", "rect": {"anchor": [1, 0], "pivot": [1, 0],
                                                  "size": "@badge", "position": "@corner"}}]})"},
        {"Screen", R"({"parameters": {"small": [49, 49], "where": [10, 20]}, "children": [
                       {"name": "Big", "layout": "Cell"},
                       {"name": "Small", "layout": "Cell",
                        "parameters": {"edge": [5, 6, 7, 8], "badge": "@small"},
                        "rect": {"anchor": [0, 0], "size": "@small", "position": "@where"}}]})"},
    };
    // The Cell text contains both kinds of comment, so this parse also requires the reader to
    // accept them.
    const auto tree = Parse(files, "Screen")->Build();
    const auto& bigFill = tree->Find("Big/Fill")->Transform();
    // A single number insets all four sides. The far corner is measured inward, so an edge of 8
    // gives a minimum offset of 8 and a maximum offset of -8.
    EXPECT_EQ(bigFill.OffsetMin(), (geometry::Vector2{8, 8})) << "the default";
    EXPECT_EQ(bigFill.OffsetMax(), (geometry::Vector2{-8, -8}));
    EXPECT_EQ(tree->Find("Big/Badge")->Transform().SizeDelta(), (geometry::Vector2{82, 82}));
    EXPECT_EQ(tree->Find("Big/Badge")->Transform().AnchoredPosition(),
              (geometry::Vector2{-14, 14}));
    const auto& smallFill = tree->Find("Small/Fill")->Transform();
    // With four numbers the first two are the minimum offsets and the last two, negated, the
    // maximum: [5, 6, 7, 8] gives (5, 6) and (-7, -8).
    EXPECT_EQ(smallFill.OffsetMin(), (geometry::Vector2{5, 6})) << "the instance's value";
    EXPECT_EQ(smallFill.OffsetMax(), (geometry::Vector2{-7, -8}));
    EXPECT_EQ(tree->Find("Small/Badge")->Transform().SizeDelta(), (geometry::Vector2{49, 49}))
        << "the outer layout's parameter passed on";
    // "@small" in the instancing node's rect belongs to the screen that writes it. Cell declares
    // no parameter of that name, so looking it up there would fail.
    EXPECT_EQ(tree->Find("Small")->Transform().SizeDelta(), (geometry::Vector2{49, 49}))
        << "in the instancing node's own rect too";
    EXPECT_EQ(tree->Find("Small")->Transform().AnchoredPosition(), (geometry::Vector2{10, 20}));
}

// Each case parses one broken screen and looks for its message. Build is not called, so these
// faults have to be found while parsing.
TEST_F(LayoutInstanceTest, AFaultNamesTheChainOfInstancesAndTheJsonPath) {
    // Layouts the cases share. Some are sound and misused by the screen, such as Cell; others
    // carry the fault themselves, such as TokenCell or the two that instance each other.
    const std::map<std::string, std::string> common = {
        {"Cell", R"({"parameters": {"label": ""},
                     "components": [{"type": "Image", "color": "#FFFFFF"}],
                     "children": [{"name": "Text", "components": [
                       {"type": "Label", "text": "@label"}]}]})"},
        {"Board",
         R"({"children": [{"name": "C0", "layout": "Cell"}, {"name": "C1", "layout": "Cell",
                       "overrides": {"#Image.color": "$surfac"}}]})"},
        {"BadCell", R"({"components": [{"type": "Imag"}]})"},
        {"TokenCell", R"({"components": [{"type": "Image", "color": "$surfac"}]})"},
        {"Board2", R"({"children": [{"name": "C0", "layout": "Cell"},
                                    {"name": "C1", "layout": "TokenCell"}]})"},
        {"Loop1", R"({"children": [{"name": "X", "layout": "Loop2"}]})"},
        {"Loop2", R"({"children": [{"name": "Y", "layout": "Loop1"}]})"},
        {"Escape", R"({"components": [{"type": "Pointer", "refs": {"target": "../Title"}}]})"},
        {"Levels", "[not a layout"},
        {"Inset", R"({"parameters": {"edge": 8}, "children": [{"name": "Fill",
                                                            "rect": {"stretch": "@edge"}}]})"},
    };
    struct Case {
        const char* name;
        std::string screen;  // the layout "Screen"
        // Must occur somewhere in the exception's text. Several entries stop short of the full
        // message, so wording after that point may change freely.
        std::string expected;
    };
    // Each instance on the way adds its own path and layout key, and the path starts again at "$"
    // in the instanced file. In the first case Board2 is child 1 of the screen, TokenCell is child
    // 1 of Board2, and the bad color is in TokenCell's component 0. A misnamed parameter or
    // override is reported at the instancing node that writes it, but a parameter value of the
    // wrong type at the property that takes it, inside the instance.
    const Case cases[] = {
        {"a token the theme lacks, in the instanced layout",
         R"({"children": [{"name": "A"}, {"name": "B", "layout": "Board2"}]})",
         "$.children[1] (instance of \"Board2\"): $.children[1] (instance of \"TokenCell\"): "
         "$.components[0].color: unknown token \"$surfac\" in theme \"Light\""},
        {"a token the theme lacks, in an override",
         R"({"children": [{"name": "B", "layout": "Board"}]})",
         "$.children[0] (instance of \"Board\"): $.children[1].overrides[\"#Image.color\"]: "
         "unknown token \"$surfac\" in theme \"Light\""},
        {"a cycle", R"({"children": [{"name": "L", "layout": "Loop1"}]})",
         "$.children[0] (instance of \"Loop1\"): $.children[0] (instance of \"Loop2\"): "
         "$.children[0].layout: layout cycle: Screen -> Loop1 -> Loop2 -> Loop1"},
        {"a layout that instances itself", R"({"children": [{"name": "S", "layout": "Screen"}]})",
         "$.children[0].layout: layout cycle: Screen -> Screen"},
        {"an unknown layout", R"({"children": [{"name": "B", "layout": "Bord"}]})",
         "$.children[0].layout: unknown layout \"Bord\""},
        {"a fault inside the instanced file",
         R"({"children": [{"name": "A", "children": [{"name": "C", "layout": "BadCell"}]}]})",
         "$.children[0].children[0] (instance of \"BadCell\"): $.components[0].type: unknown "
         "component type \"Imag\""},
        {"an instanced file that is no JSON",
         R"({"children": [{"name": "C", "layout": "Levels"}]})",
         "$.children[0] (instance of \"Levels\"): $: not valid JSON"},
        {"an unknown parameter",
         R"({"children": [{"name": "C", "layout": "Cell", "parameters": {"lable": "1"}}]})",
         "$.children[0].parameters.lable: \"Cell\" has no parameter \"lable\" (parameters: "
         "label)"},
        {"a parameter of a layout that declares none",
         R"({"children": [{"name": "B", "layout": "Board", "parameters": {"x": 1}}]})",
         "$.children[0].parameters.x: \"Board\" has no parameter \"x\" (it declares none)"},
        {"an override naming no node",
         R"({"children": [{"name": "C", "layout": "Cell", "overrides": {"Txt#Label.text": "1"}}]})",
         "$.children[0].overrides[\"Txt#Label.text\"]: no node \"Txt\" under the instance's root"},
        {"an override naming no component there",
         R"({"children": [{"name": "C", "layout": "Cell",
                           "overrides": {"Text#Image.color": "#000000"}}]})",
         "$.children[0].overrides[\"Text#Image.color\"]: node \"Text\" has no Image component"},
        {"an override naming no property",
         R"({"children": [{"name": "C", "layout": "Cell", "overrides": {"#Image.colour": "#000000"}}]})",
         "$.children[0].overrides[\"#Image.colour\"]: Image has no property \"colour\""},
        {"an override written wrongly",
         R"({"children": [{"name": "C", "layout": "Cell", "overrides": {"Text.text": "1"}}]})",
         "$.children[0].overrides[\"Text.text\"]: an override is written \"<node path>#<Type>."
         "<property>\""},
        {"components on an instancing node",
         R"({"children": [{"name": "C", "layout": "Cell", "components": [{"type": "Image"}]}]})",
         "$.children[0].components: an instancing node has no components of its own"},
        {"an instancing node without a name", R"({"children": [{"layout": "Cell"}]})",
         "$.children[0]: an instancing node needs a \"name\""},
        {"a token of the wrong kind",
         R"({"children": [{"name": "C", "layout": "Cell", "overrides": {"#Image.radius": "$ink"}}]})",
         "$.children[0].overrides[\"#Image.radius\"]: token \"$ink\" of theme \"Light\" is "
         "\"#2C2C3E\", which does not fit: a number is required"},
        {"a parameter value the property does not take",
         R"({"children": [{"name": "C", "layout": "Cell", "parameters": {"label": 5}}]})",
         "$.children[0] (instance of \"Cell\"): $.children[0].components[0].text: a text is "
         "required"},
        {"a parameter the layout does not declare",
         R"({"components": [{"type": "Label", "text": "@title"}]})",
         "$.components[0].text: unknown parameter \"@title\" (the layout declares none"},
        {"a malformed token", R"({"components": [{"type": "Label", "text": "$4 off"}]})",
         "$.components[0].text: \"$4 off\": a token name is made of letters, digits, dots and "
         "dashes"},
        {"a reference leaving its instance",
         R"({"children": [{"name": "Title"}, {"name": "E", "layout": "Escape"}]})",
         "$.children[1] (instance of \"Escape\"): $.components[0].refs.target: \"../Title\": "
         "goes above the root of the layout"},
        {"a root that instances", R"({"layout": "Cell"})",
         "$.layout: the root of a layout cannot instance another layout"},
        {"a default that is a parameter", R"({"parameters": {"a": "", "b": "@a"}})",
         "$.parameters.b: a parameter's default cannot be another parameter"},
        {"a token in a rect", R"({"children": [{"name": "A", "rect": {"size": "$edge"}}]})",
         "$.children[0].rect.size: a rect member may be a parameter, not a token"},
        {"a rect parameter the layout does not declare",
         R"({"children": [{"name": "A", "rect": {"stretch": "@edge"}}]})",
         "$.children[0].rect.stretch: unknown parameter \"@edge\""},
        {"a rect parameter value that is no rect value",
         R"({"children": [{"name": "C", "layout": "Inset", "parameters": {"edge": "wide"}}]})",
         "$.children[0] (instance of \"Inset\"): $.children[0].rect.stretch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that its "Screen" can be added without touching the
        // shared layouts.
        auto files = common;
        files["Screen"] = c.screen;
        try {
            Parse(files, "Screen");
            // Reached just when the parse accepts the broken layout. The loop then goes on, so one
            // run reports all such cases.
            ADD_FAILURE() << "parsed";
        } catch (const LayoutError& e) {
            // On a mismatch the full message is printed, which shows what the parser said in place
            // of the expected text.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// Covers parsing without a resolver, first with no context at all and then with a theme alone.
// Instances cannot be read in that state, while parameters and tokens still can, because they need
// no other file.
TEST_F(LayoutInstanceTest, WithoutResolverAnInstanceIsRefusedAndALayoutWithParametersStillReads) {
    try {
        ScreenLayout::Parse("Screen", R"({"children": [{"name": "C", "layout": "Cell"}]})",
                            registry);
        ADD_FAILURE() << "parsed";
    } catch (const LayoutError& e) {
        // The error offers the path and the description separately, so a caller need not cut them
        // out of what().
        EXPECT_EQ(e.JsonPath(), "$.children[0].layout");
        EXPECT_NE(e.Fault().find("read without the layouts of an assets folder"), std::string::npos)
            << e.what();
    }
    // The first member of the context, the resolver, stays empty and the second points to the
    // theme. No instance passes a caption, so the declared default "5" is used.
    const auto layout =
        ScreenLayout::Parse("Key", R"({"parameters": {"caption": "5"}, "components": [
                    {"type": "Label", "text": "@caption", "color": "$ink"}]})",
                            registry, LayoutContext{{}, &themes});
    const auto tree = layout->Build();
    EXPECT_EQ(tree->GetComponent<ui::Label>()->Text(), "5") << "defaults apply";
    // The token "#2C2C3E" has no alpha digits; the trailing FF in the expected value is full
    // opacity.
    EXPECT_EQ(tree->GetComponent<ui::Label>()->GetColor(), render::Color::FromHex(0x2C2C3EFF));
}

}  // namespace
}  // namespace quendle::engine::layout
