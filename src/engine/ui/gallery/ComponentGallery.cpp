/*
 * Runs the gallery screen: it binds the parts named in the layout to a controller and turns taps,
 * keys and scrolling into text, dots and overlay changes. Build and Load differ in how they obtain
 * the layout, at once or through the catalogue, and both register the component type first and end
 * in Instantiate, which wires the events. On-screen keys and the physical keyboard meet in Type,
 * so the typed text and its display follow one set of rules.
 */
#include "engine/ui/gallery/ComponentGallery.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetIndex.h"
#include "engine/assets/AssetsDirectory.h"
#include "engine/layout/FolderLayoutReader.h"
#include "engine/layout/LayoutAssetTraits.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/gallery/Widgets.h"

namespace quendle::engine::ui::gallery {

using geometry::Vector2;
using render::Color;
using scene::Node;

namespace {

Color ActiveDot() {
    return Color::FromHex(0x70708BFF);
}
Color InactiveDot() {
    return Color::FromHex(0xCDCDD7FF);
}

std::shared_ptr<render::Bitmap> GradientBitmap() {
    const Color from = Palette::Accent();
    const Color to = Color::FromHex(0xAF52DEFF);
    return render::Bitmap::Generate(96, 96, [&](int x, int y) {
        // In a 96 by 96 picture x + y runs from 0 to 95 + 95 = 190, so t goes from 0 in the
        // top-left corner to exactly 1 in the opposite one.
        const float t = static_cast<float>(x + y) / 190.0F;
        Color c = Color::Lerp(from, to, t);
        // Soft diagonal bands so the picture reads as a texture, not a flat fill.
        const float band = 0.5F + 0.5F * std::sin(static_cast<float>(x - y) * 0.28F);
        c = Color::Lerp(c, Color::White(), 0.18F * band);
        return c;
    });
}

}  // namespace

// The strings are the field names under which a layout supplies each reference, so renaming one
// here means renaming it in the layout as well.
void ComponentGallery::DescribeLayout(layout::ComponentType<ComponentGallery>& type) {
    type.Reference("primary", &ComponentGallery::_primary)
        .Reference("secondary", &ComponentGallery::_secondary)
        .Reference("counter", &ComponentGallery::_counter)
        .Reference("display", &ComponentGallery::_display)
        .Reference("scroll", &ComponentGallery::_scroll)
        .References("dots", &ComponentGallery::_dots)
        .References("keys", &ComponentGallery::_keys)
        .Reference("showOverlay", &ComponentGallery::_showOverlay)
        .Reference("closeOverlay", &ComponentGallery::_closeOverlay)
        .Reference("overlay", &ComponentGallery::_overlay)
        .Reference("texture", &ComponentGallery::_texture);
}

void ComponentGallery::Register(layout::ComponentRegistry& registry) {
    registry.Register<ComponentGallery>("ComponentGallery");
}

ComponentGallery& ComponentGallery::Instantiate(const layout::ScreenLayout& layout,
                                                scene::Scene& scene, EventSystem& eventSystem) {
    Node& root = layout.Instantiate(scene);
    auto* gallery = root.GetComponent<ComponentGallery>();
    if (gallery == nullptr) {
        throw std::invalid_argument("layout \"" + layout.Key() +
                                    "\" has no ComponentGallery on its root");
    }
    gallery->Wire(eventSystem);
    return *gallery;
}

ComponentGallery& ComponentGallery::Build(
    scene::Scene& scene, EventSystem& eventSystem,
    const std::optional<std::filesystem::path>& assetsFolder) {
    Register(layout::ComponentRegistry::Global());
    // As the catalogue reads it: its instances from the same folder, its tokens from the theme
    // in effect (the folder's default one when none is applied yet).
    const auto files = std::make_shared<const assets::AssetFiles>(
        assets::AssetIndex::Scan(assets::AssetsDirectory::Locate(assetsFolder)));
    return Instantiate(*layout::FolderLayoutReader::Read(files, AssetKey), scene, eventSystem);
}

async::Task<ComponentGallery*> ComponentGallery::Load(assets::IAssetCatalog& catalog,
                                                      scene::Scene& scene,
                                                      EventSystem& eventSystem) {
    Register(layout::ComponentRegistry::Global());
    assets::AssetHandle handle =
        catalog.Load(AssetKey, assets::AssetTypeOf<layout::ScreenLayout>());
    co_await handle.Wait();
    const auto gallery = handle.Result<layout::ScreenLayout>();
    // The error is copied out before the handle is released, so that it can still be rethrown
    // afterwards when there is no result.
    const std::exception_ptr error = handle.Error();
    catalog.Release(handle);  // the instance does not need its template
    if (gallery == nullptr) {
        std::rethrow_exception(error);
    }
    co_return &Instantiate(*gallery, scene, eventSystem);
}

void ComponentGallery::Awake() {
    // The one picture of the gallery is drawn, not stored.
    if (Image* texture = _texture.Get(); texture != nullptr) {
        texture->SetBitmap(GradientBitmap());
    }
}

// Runs once per instance, after the layout has set the references, which it uses directly. A
// second call would add every handler again, and one tap would then count twice.
void ComponentGallery::Wire(EventSystem& eventSystem) {
    _eventSystem = &eventSystem;
    _primary->OnClick += [this] { Count(); };
    _secondary->OnClick += [this] { Count(); };
    for (const auto& button : _keys) {
        // "Key5" types "5", "KeyOK" sends.
        std::string name = button->GetNode().Name();
        if (name.rfind("Key", 0) == 0) {
            name.erase(0, 3);
        }
        // The name is captured by value because the local string ends with each turn of the loop,
        // while the handler lives on with the button.
        button->OnClick += [this, name] { Type(name); };
    }
    _showOverlay->OnClick += [this] { _overlay->SetActive(true); };
    _closeOverlay->OnClick += [this] { _overlay->SetActive(false); };
    _scroll->OnValueChanged += [this](Vector2 position) { UpdateDots(position.x); };
    // The handler captures this, so the subscription is kept for OnDestroy to remove; otherwise a
    // key press could reach a destroyed controller.
    _keySubscription = eventSystem.OnKeyDown.Subscribe([this](const KeyEvent& key) {
        if (key.key >= SDLK_0 && key.key <= SDLK_9) {
            // SDL's digit key codes are consecutive, so the difference is the digit itself: SDLK_7
            // - SDLK_0 is 7, which gives the character '7'.
            Type(std::string(1, static_cast<char>('0' + (key.key - SDLK_0))));
        } else if (key.key == SDLK_BACKSPACE && !_typed.empty()) {
            _typed.pop_back();
            // An empty key adds nothing and only refreshes the display after the deletion.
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

// Updates the typed text, then the display. The length is tested before appending, so
// single-character keys stop at eight: with "12345678" typed, a further "9" is ignored. "C" and
// "OK" both clear the text and differ only in the message, and "OK" shows "Sent" even when nothing
// was typed.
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
    // Maps the scroll position to the nearest dot. With four dots, 0.4 gives 0.4 * 3 = 1.2 and so
    // dot 1; a position of 1.3 gives 3.9, rounds to 4 and is clamped to dot 3.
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
    // The pointer is still null if the component is destroyed without Wire having run, and then
    // there is no subscription to remove.
    if (_eventSystem != nullptr) {
        _eventSystem->OnKeyDown.Unsubscribe(_keySubscription);
    }
}

}  // namespace quendle::engine::ui::gallery
