#include "engine/ui/gallery/ComponentGallery.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Bitmap.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/gallery/Widgets.h"

namespace quendle::engine::ui::gallery {

using geometry::Rect;
using geometry::Vector2;
using render::Color;
using render::FontWeight;
using scene::Node;

namespace {

constexpr float Margin = 48.0F;
constexpr float Gap = 30.0F;
constexpr float FullWidth = 1080.0F - 2 * Margin;
constexpr float HalfWidth = (FullWidth - Gap) * 0.5F;
constexpr int PageCount = 5;

Color ActiveDot() {
    return Color::FromHex(0x70708BFF);
}
Color InactiveDot() {
    return Color::FromHex(0xCDCDD7FF);
}

Node& Card(Node& parent, std::string name, const Rect& rect, const std::string& title) {
    Node& card = Box(parent, std::move(name), rect);
    AddTile(card);
    Node& heading = Box(card, "Title", {40, 26, rect.width - 80, 48});
    AddLabel(heading, title, 34, FontWeight::SemiBold, Palette::Text());
    return card;
}

Node& Caption(Node& parent, std::string name, const Rect& rect, std::string text, float size,
              FontWeight weight, Color color, TextAnchor alignment = TextAnchor::MiddleLeft) {
    Node& node = Box(parent, std::move(name), rect);
    AddLabel(node, std::move(text), size, weight, color, alignment);
    return node;
}

std::shared_ptr<render::Bitmap> GradientBitmap() {
    const Color from = Palette::Accent();
    const Color to = Color::FromHex(0xAF52DEFF);
    return render::Bitmap::Generate(96, 96, [&](int x, int y) {
        const float t = static_cast<float>(x + y) / 190.0F;
        Color c = Color::Lerp(from, to, t);
        // Soft diagonal bands so the picture reads as a texture, not a flat fill.
        const float band = 0.5F + 0.5F * std::sin(static_cast<float>(x - y) * 0.28F);
        c = Color::Lerp(c, Color::White(), 0.18F * band);
        return c;
    });
}

}  // namespace

ComponentGallery& ComponentGallery::Build(scene::Scene& scene, EventSystem& eventSystem) {
    Node& cameraNode = scene.CreateRoot("Camera");
    cameraNode.AddComponent<scene::Camera>().SetBackgroundColor(Palette::Background());

    auto root = std::make_unique<Node>("Gallery");
    root->Transform().SetStretch();
    root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
    auto& gallery = root->AddComponent<ComponentGallery>();

    // Header.
    Node& header = Box(*root, "Header", {Margin, 56, FullWidth, 150});
    Caption(header, "Title", {0, 0, 700, 84}, "Components", 68, FontWeight::Bold, Palette::Title());
    Caption(header, "Subtitle", {0, 90, 700, 48}, "Every piece of the Magic Squares UI", 34,
            FontWeight::Regular, Palette::Text());
    gallery._showOverlay = &MakeButton(header, "ShowOverlay", {FullWidth - 210, 30, 210, 84},
                                       "Overlay", ButtonStyle::Quiet, 32);

    // Buttons.
    Node& buttons = Card(*root, "Buttons", {Margin, 236, FullWidth, 296}, "Buttons");
    Node& row = Box(buttons, "Row", {40, 96, FullWidth - 80, 112});
    auto& rowLayout = row.AddComponent<HorizontalLayoutGroup>();
    rowLayout.SetSpacing(24);
    rowLayout.SetControlChildSize(true, true);
    gallery._primary = &MakeButton(row, "Primary", {0, 0, 100, 112}, "PLAY", ButtonStyle::Primary);
    auto& secondary =
        MakeButton(row, "Secondary", {0, 0, 100, 112}, "RETRY", ButtonStyle::Secondary);
    auto& locked = MakeButton(row, "Locked", {0, 0, 100, 112}, "LOCKED", ButtonStyle::Primary);
    locked.SetInteractable(false);
    Node& counter = Caption(buttons, "Counter", {40, 226, FullWidth - 80, 44}, "Tapped 0 times", 32,
                            FontWeight::Regular, Palette::Text());
    gallery._counter = counter.GetComponent<Label>();
    secondary.OnClick += [&gallery] { gallery.Count(); };

    // Switches.
    const float rowY = 562;
    Node& switches = Card(*root, "Switches", {Margin, rowY, HalfWidth, 470}, "Switches");
    const char* names[] = {"Sound", "Music", "Hints", "Vibration"};
    const bool states[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        const float y = 100.0F + static_cast<float>(i) * 88.0F;
        Caption(switches, std::string(names[i]) + "Label", {40, y, 240, 72}, names[i], 36,
                FontWeight::Medium, Palette::Title());
        MakeSwitch(switches, names[i], {HalfWidth - 40 - 128, y}, states[i]);
    }

    // Keypad: a grid layout, fed by taps and by the keyboard.
    Node& keypad =
        Card(*root, "Keypad", {Margin + HalfWidth + Gap, rowY, HalfWidth, 470}, "Keypad");
    Node& display = Box(keypad, "Display", {40, 90, HalfWidth - 80, 76});
    AddImage(display, Palette::Background(), 22).SetRaycastTarget(false);
    Node& displayText = Stretch(display, "Text", 24, 0, 24, 0);
    gallery._display = &AddLabel(displayText, "Type a number", 36, FontWeight::Medium,
                                 Palette::Muted(), TextAnchor::MiddleCenter);
    Node& keys = Box(keypad, "Keys", {40, 186, HalfWidth - 80, 244});
    auto& grid = keys.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({(HalfWidth - 80 - 2 * 17) / 3.0F, 52});
    grid.SetSpacing({17, 12});
    grid.SetColumnCount(3);
    const char* keyNames[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "OK"};
    for (const char* key : keyNames) {
        const bool ok = std::string(key) == "OK";
        auto& button = MakeButton(keys, std::string("Key") + key, {0, 0, 100, 52}, key,
                                  ok ? ButtonStyle::Primary : ButtonStyle::Quiet, 30);
        if (ok) {
            button.GetNode().GetComponent<Image>()->SetShadow(Color::Clear(), 0, {});
        }
        gallery._keys.emplace_back(&button, key);
    }

    // Text.
    Node& text = Card(*root, "Text", {Margin, 1062, FullWidth, 300}, "Text");
    Caption(text, "Font", {FullWidth - 40 - 360, 26, 360, 48}, "Inter, four weights", 28,
            FontWeight::Regular, Palette::Muted(), TextAnchor::MiddleRight);
    Node& weights = Box(text, "Weights", {40, 92, FullWidth - 80, 60});
    auto& weightsLayout = weights.AddComponent<HorizontalLayoutGroup>();
    weightsLayout.SetSpacing(20);
    weightsLayout.SetControlChildSize(true, true);
    const std::pair<const char*, FontWeight> samples[] = {{"Regular", FontWeight::Regular},
                                                          {"Medium", FontWeight::Medium},
                                                          {"SemiBold", FontWeight::SemiBold},
                                                          {"Bold", FontWeight::Bold}};
    for (const auto& [name, weight] : samples) {
        Caption(weights, name, {0, 0, 100, 60}, name, 42, weight, Palette::Title());
    }
    Node& paragraph = Box(text, "Paragraph", {40, 170, FullWidth - 80, 110});
    auto& paragraphLabel =
        AddLabel(paragraph,
                 "In 4x4 magic square the sum of corner numbers must be 34. Long texts wrap "
                 "inside their rectangle and keep their alignment.",
                 32, FontWeight::Regular, Palette::Text(), TextAnchor::UpperCenter);
    paragraphLabel.SetWrap(true);

    // Images.
    const float imagesY = 1392;
    Node& images = Card(*root, "Images", {Margin, imagesY, HalfWidth, 250}, "Images");
    AddImage(Box(images, "Rounded", {40, 100, 92, 92}), Palette::Accent(), 24);
    auto& ring = AddImage(Box(images, "Outline", {141, 100, 92, 92}), Color::White(), 46);
    ring.SetFillCenter(false);
    ring.SetOutline(Palette::Accent(), 7);
    auto& textured = AddImage(Box(images, "Texture", {242, 100, 92, 92}), Color::White(), 0);
    textured.SetBitmap(GradientBitmap());
    Node& circles = Box(images, "Translucent", {343, 100, 92, 92});
    AddImage(Box(circles, "A", {0, 0, 62, 62}), Color::FromHex(0xFF9F0AFF).WithAlpha(0.8F), 31);
    AddImage(Box(circles, "B", {30, 30, 62, 62}), Color::FromHex(0xAF52DEFF).WithAlpha(0.7F), 31);

    // Group opacity: the same tile at 100 %, in a group at 50 %, and in a nested group (25 %).
    Node& opacity = Card(*root, "Opacity", {Margin + HalfWidth + Gap, imagesY, HalfWidth, 250},
                         "Group opacity");
    const float tileX[] = {40, 162, 284};
    const char* captions[] = {"100%", "50%", "25%"};
    Node* parent = &opacity;
    for (int i = 0; i < 3; ++i) {
        Node& group = Stretch(*parent, std::string("Group") + captions[i]);
        if (i > 0) {
            group.AddComponent<CanvasGroup>().SetAlpha(0.5F);
        }
        AddImage(Box(group, "Tile", {tileX[i], 100, 92, 92}), Palette::Accent(), 24);
        Caption(group, "Caption", {tileX[i] - 14, 196, 120, 36}, captions[i], 26,
                FontWeight::Medium, Palette::Text(), TextAnchor::MiddleCenter);
        parent = &group;
    }

    // Scroll view: five pages side by side, page dots below.
    Node& scroll = Card(*root, "Scroll", {Margin, 1672, FullWidth, 220}, "Scroll view");
    Caption(scroll, "Hint", {FullWidth - 40 - 360, 26, 360, 48}, "drag sideways", 28,
            FontWeight::Regular, Palette::Muted(), TextAnchor::MiddleRight);
    Node& viewport = Box(scroll, "Viewport", {28, 76, FullWidth - 56, 100});
    viewport.AddComponent<InputBlocker>();
    viewport.AddComponent<RectMask>();
    auto& scrollRect = viewport.AddComponent<ScrollRect>();
    Node& content = Box(viewport, "Content", {0, 0, FullWidth - 56, 100});
    auto& contentLayout = content.AddComponent<HorizontalLayoutGroup>();
    contentLayout.SetFitContent(true);
    const Color pageColors[PageCount] = {Palette::Accent(), Color::FromHex(0x34C759FF),
                                         Color::FromHex(0xFF9F0AFF), Color::FromHex(0xAF52DEFF),
                                         Color::FromHex(0xFF3B30FF)};
    // Pages narrower than the view, so the next one peeks in and invites a swipe.
    const float pageWidth = (FullWidth - 56) * 0.82F;
    contentLayout.SetPadding(
        {(FullWidth - 56 - pageWidth) * 0.5F, 0, (FullWidth - 56 - pageWidth) * 0.5F, 0});
    for (int i = 0; i < PageCount; ++i) {
        Node& page = Box(content, "Page" + std::to_string(i + 1), {0, 0, pageWidth, 100});
        Node& face = Stretch(page, "Face", 10, 0, 10, 0);
        AddImage(face, pageColors[i], 26).SetRaycastTarget(false);
        AddLabel(Stretch(face, "Label"),
                 "Slide " + std::to_string(i + 1) + " of " + std::to_string(PageCount), 36,
                 FontWeight::SemiBold, Color::White(), TextAnchor::MiddleCenter);
    }
    scrollRect.SetContent(&content);
    gallery._scroll = &scrollRect;
    Node& dots = Box(scroll, "Dots", {40, 186, FullWidth - 80, 18});
    auto& dotsLayout = dots.AddComponent<HorizontalLayoutGroup>();
    dotsLayout.SetSpacing(14);
    dotsLayout.SetChildAlignment(TextAnchor::MiddleCenter);
    for (int i = 0; i < PageCount; ++i) {
        auto& dot = AddImage(Box(dots, "Dot" + std::to_string(i + 1), {0, 0, 16, 16}),
                             i == 0 ? ActiveDot() : InactiveDot(), 8);
        dot.SetRaycastTarget(false);
        gallery._dots.emplace_back(&dot);
    }

    // The overlay: its own canvas layer over the gallery, whose blocker catches every tap.
    auto overlay = std::make_unique<Node>("Overlay");
    overlay->Transform().SetStretch();
    overlay->AddComponent<Canvas>().SetSortingOrder(10);
    overlay->AddComponent<GraphicRaycaster>();
    Node& blocker = Stretch(*overlay, "Blocker");
    blocker.AddComponent<InputBlocker>().SetColor(Color::FromHex(0x1A2340FF).WithAlpha(0.45F));
    auto dialog = std::make_unique<Node>("Dialog");
    dialog->Transform().SetFixed({0.5F, 0.5F}, {0, 0}, {800, 460});
    Node& dialogNode = overlay->AddChild(std::move(dialog));
    AddTile(dialogNode, 44);
    Caption(dialogNode, "Title", {56, 52, 688, 64}, "Input blocked", 52, FontWeight::Bold,
            Palette::Title());
    Node& body = Box(dialogNode, "Body", {56, 132, 688, 130});
    AddLabel(body, "Taps outside this card stop at the blocker and never reach the screen below.",
             34, FontWeight::Regular, Palette::Text(), TextAnchor::UpperLeft)
        .SetWrap(true);
    gallery._closeOverlay =
        &MakeButton(dialogNode, "Close", {56, 300, 688, 112}, "CLOSE", ButtonStyle::Primary);
    overlay->SetActive(false);

    scene.AddRoot(std::move(root));
    gallery._overlay = &scene.AddRoot(std::move(overlay));
    gallery.Wire(eventSystem);
    return gallery;
}

void ComponentGallery::Wire(EventSystem& eventSystem) {
    _eventSystem = &eventSystem;
    _primary->OnClick += [this] { Count(); };
    for (auto& [button, key] : _keys) {
        button->OnClick += [this, name = key] { Type(name); };
    }
    _showOverlay->OnClick += [this] { _overlay->SetActive(true); };
    _closeOverlay->OnClick += [this] { _overlay->SetActive(false); };
    _scroll->OnValueChanged += [this](Vector2 position) { UpdateDots(position.x); };
    _keySubscription = eventSystem.OnKeyDown.Subscribe([this](const KeyEvent& key) {
        if (key.key >= SDLK_0 && key.key <= SDLK_9) {
            Type(std::string(1, static_cast<char>('0' + (key.key - SDLK_0))));
        } else if (key.key == SDLK_BACKSPACE && !_typed.empty()) {
            _typed.pop_back();
            Type("");
        } else if (key.key == SDLK_RETURN || key.key == SDLK_KP_ENTER) {
            Type("OK");
        } else if (key.key == SDLK_ESCAPE) {
            _overlay->SetActive(false);
        }
    });
}

void ComponentGallery::Count() {
    ++_clicks;
    _counter->SetText("Tapped " + std::to_string(_clicks) + (_clicks == 1 ? " time" : " times"));
}

void ComponentGallery::Type(const std::string& key) {
    if (key == "C" || key == "OK") {
        _typed.clear();
    } else if (_typed.size() < 8) {
        _typed += key;
    }
    if (_typed.empty()) {
        _display->SetText(key == "OK" ? "Sent" : "Type a number");
        _display->SetColor(Palette::Muted());
    } else {
        _display->SetText(_typed);
        _display->SetColor(Palette::Title());
    }
}

void ComponentGallery::UpdateDots(float position) {
    const int active =
        std::clamp(static_cast<int>(std::lround(position * static_cast<float>(_dots.size() - 1))),
                   0, static_cast<int>(_dots.size()) - 1);
    for (std::size_t i = 0; i < _dots.size(); ++i) {
        if (Image* dot = _dots[i].Get(); dot != nullptr) {
            dot->SetColor(static_cast<int>(i) == active ? ActiveDot() : InactiveDot());
        }
    }
}

void ComponentGallery::OnDestroy() {
    if (_eventSystem != nullptr) {
        _eventSystem->OnKeyDown.Unsubscribe(_keySubscription);
    }
}

}  // namespace quendle::engine::ui::gallery
