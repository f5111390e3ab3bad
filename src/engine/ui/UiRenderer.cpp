/*
 * Turns a scene into draw calls: canvases become sorted layers, each layer's node tree is walked
 * depth first, and recorded calls are then thinned by occlusion. Draw runs the same walk twice,
 * once to find the last full cover and once to paint from it on, so both walks must take the same
 * branches. Record wraps Draw, opening the drawing pass whose number Draw reads back and
 * afterwards dropping records that later ones hide.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/render/DamageRegions.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentCast.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

namespace quendle::engine::ui {

using geometry::Affine2D;
using geometry::Rect;
using scene::Node;

// Picks the canvases that start a layer: root canvases and those that override sorting. Any other
// canvas is drawn within the layer around it, which is why DrawNode tests the same OverrideSorting
// flag. Disabled canvases stay in the result; Draw passes over them.
std::vector<CanvasLayer> CollectCanvasLayers(const scene::Scene& scene, const Rect& viewport) {
    struct Found {
        Canvas* canvas;
        int order;
    };
    std::vector<Found> found;
    int order = 0;
    scene.ForEachActiveNode([&](Node& node) {
        if (auto* canvas = node.GetComponent<Canvas>(); canvas != nullptr) {
            if (canvas->OverrideSorting() || canvas->IsRootCanvas()) {
                found.push_back({canvas, order++});
            }
        }
        return true;
    });
    // The sort is stable, so canvases with equal sorting orders keep the order of the node walk:
    // orders 5, 0, 5 come out as second, first, third.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.canvas->SortingOrder() < b.canvas->SortingOrder();
    });
    std::vector<CanvasLayer> layers;
    layers.reserve(found.size());
    for (const Found& f : found) {
        scene::Camera* camera = f.canvas->WorldCamera();
        if (camera == nullptr || !camera->IsActiveAndEnabled()) {
            camera = scene.MainCamera();
        }
        CanvasLayer layer;
        layer.canvas = f.canvas;
        if (camera != nullptr) {
            layer.designToPixels = camera->DesignToPixels(viewport);
            layer.pixelsPerUnit = camera->PixelsPerUnit(viewport);
        } else {
            layer.designToPixels =
                scene::Camera::DefaultDesignToPixels(scene.DesignSize(), viewport);
            layer.pixelsPerUnit = viewport.height / scene.DesignSize().y;
        }
        layers.push_back(layer);
    }
    return layers;
}

namespace {

// Whether `node`, drawn at `alpha` through `toPixels` outside any mask, paints every pixel of
// `viewport` opaquely: a plain square-cornered fill of an opaque colour.
bool CoversViewport(const Node& node, float alpha, const Affine2D& toPixels, const Rect& viewport) {
    // Rotation is ruled out first because the corner test below looks at two opposite corners
    // only, and these describe the painted area just for an axis-aligned rectangle.
    if (alpha < 1.0F || !toPixels.IsAxisAligned()) {
        return false;
    }
    const auto* image = node.GetComponent<Image>();
    if (image == nullptr || !image->Enabled() || image->Bitmap() || !image->FillCenter() ||
        image->CornerRadius() > 0.0F || image->EffectiveColor(alpha).A8() != 255) {
        return false;
    }
    const Rect bounds = node.Transform().LocalRect();
    const auto p0 = toPixels.Apply(bounds.Position());
    const auto p1 = toPixels.Apply({bounds.Right(), bounds.Bottom()});
    // Min and max allow for a mirrored mapping, where p0 is not the smaller corner. Touching edges
    // count: over a viewport from 0 to 1080, a fill from 0 to 1080 passes and one starting at 1
    // does not.
    return std::min(p0.x, p1.x) <= viewport.x && std::min(p0.y, p1.y) <= viewport.y &&
           std::max(p0.x, p1.x) >= viewport.Right() && std::max(p0.y, p1.y) >= viewport.Bottom();
}

// Walks the layers as the drawing does and draws their graphics. With `findCover` it draws
// nothing and instead notes the last node in drawing order that covers the whole game area
// opaquely (`cover`); when drawing, everything before that node is skipped, since it would be
// painted over (`skipping` ends at the cover).
struct Drawer {
    render::Renderer& renderer;
    const CanvasLayer& layer;
    const Rect& viewport;
    bool findCover = false;
    // Both pointers refer to locals of Draw: each layer gets a new Drawer, while the cover and the
    // skipping state must carry over from one layer to the next.
    const Node** cover = nullptr;
    bool* skipping = nullptr;
    std::uint64_t pass = 0;
    int masks = 0;

    void DrawNode(Node& node, float alpha, bool isLayerRoot) {
        if (!node.ActiveInHierarchy()) {
            return;
        }
        if (!isLayerRoot) {
            if (const auto* canvas = node.GetComponent<Canvas>(); canvas != nullptr) {
                // A nested canvas that overrides sorting was collected as its own layer, so
                // descending here would draw it twice. The layer's root is exempt, or an
                // overriding canvas would reject itself.
                if (canvas->OverrideSorting() || !canvas->Enabled()) {
                    return;  // a layer of its own, or switched off
                }
            }
        }
        if (const auto* group = node.GetComponent<CanvasGroup>();
            group != nullptr && group->IsActiveAndEnabled()) {
            // A group that ignores its parents replaces the alpha gathered so far: under 0.5, a
            // group of 0.8 gives 0.8 instead of 0.4.
            alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
        }
        if (alpha <= 0.0F) {
            return;  // nothing below can be seen
        }
        const Affine2D toPixels = layer.designToPixels * node.Transform().LocalToWorld();
        if (findCover) {
            if (masks == 0 && CoversViewport(node, alpha, toPixels, viewport)) {
                *cover = &node;
            }
        } else {
            // Cleared before the test below, so that the cover itself is drawn, and after it its
            // children and all later nodes.
            if (*skipping && &node == *cover) {
                *skipping = false;
            }
            if (*skipping) {
                node.MarkHiddenByCover(pass);
            } else {
                // Record reads this owner back as a Node pointer, so it has to be set before the
                // node's graphics draw.
                renderer.SetRecordOwner(&node);
                const DrawContext context{renderer, toPixels, alpha, layer.pixelsPerUnit};
                for (const auto& component : node.Components()) {
                    if (auto* graphic = scene::ComponentCast<Graphic>(component.get());
                        graphic != nullptr && graphic->Enabled()) {
                        graphic->Draw(context);
                    }
                }
            }
        }
        if (node.ChildCount() == 0) {
            return;
        }
        const auto* mask = node.GetComponent<RectMask>();
        const bool masked = mask != nullptr && mask->Enabled();
        if (masked) {
            const Rect bounds = node.Transform().LocalRect();
            const auto p0 = toPixels.Apply(bounds.Position());
            const auto p1 = toPixels.Apply({bounds.Right(), bounds.Bottom()});
            renderer.PushClip(Rect::FromEdges(std::min(p0.x, p1.x), std::min(p0.y, p1.y),
                                              std::max(p0.x, p1.x), std::max(p0.y, p1.y)));
            // With an empty clip no child could show, so the subtree is left out. The clip must be
            // popped on this path too, to keep pushes and pops paired.
            if (renderer.CurrentClip()->IsEmpty()) {
                renderer.PopClip();
                return;
            }
            ++masks;
        }
        for (const auto& child : node.Children()) {
            DrawNode(*child, alpha, false);
        }
        if (masked) {
            --masks;
            renderer.PopClip();
        }
    }
};

}  // namespace

void UiRenderer::Draw(scene::Scene& scene, render::Renderer& renderer, const Rect& viewport) {
    // Layout has to be settled before the walks, which read the nodes' rectangles and transforms.
    scene.EnsureLayout();
    const scene::Scene::WalkScope walk(scene, scene::Scene::WalkKind::Draw);
    const std::uint64_t pass = scene.LastDrawPass();
    const scene::Camera* camera = scene.MainCamera();
    const render::Color background =
        camera != nullptr ? camera->BackgroundColor() : render::Color::FromHex(0xF4F5FAFF);
    renderer.PushClip(viewport);
    const std::vector<CanvasLayer> layers = CollectCanvasLayers(scene, viewport);
    // Two walks: the first finds the last opaque cover of the whole game area (a loading
    // screen, say), the second draws from it on. Under a cover the background is not drawn
    // either.
    const Node* cover = nullptr;
    bool skipping = false;
    for (const bool finding : {true, false}) {
        if (!finding && cover == nullptr) {
            renderer.FillRect(Affine2D::Identity(), viewport, background.WithAlpha(1.0F));
        }
        skipping = !finding && cover != nullptr;
        for (const CanvasLayer& layer : layers) {
            if (!layer.canvas->Enabled()) {
                continue;
            }
            Node& root = layer.canvas->GetNode();
            // A layer's root can sit below nodes that this walk does not visit, so the opacity of
            // their groups is fetched here. DrawNode then applies the root's own group.
            const float inherited =
                root.Parent() != nullptr ? CanvasGroup::EffectiveAlpha(*root.Parent()) : 1.0F;
            Drawer{renderer, layer, viewport, finding, &cover, &skipping, pass}.DrawNode(
                root, inherited, true);
        }
    }
    scene.SetCover(cover);
    renderer.SetRecordOwner(nullptr);
    renderer.PopClip();
}

void UiRenderer::Record(scene::Scene& scene, render::Renderer& renderer, const Rect& viewport,
                        std::vector<render::DrawRecord>& into) {
    const std::uint64_t pass = scene.BeginDrawPass();
    renderer.BeginRecording(into);
    try {
        Draw(scene, renderer, viewport);
    } catch (...) {
        renderer.EndRecording();
        throw;
    }
    renderer.EndRecording();
    // Folds the dropped owners into one number for SetPaintedOver. Unsigned overflow wraps by
    // definition, and the sum stays 0 when nothing was dropped.
    std::uint64_t hidden = 0;
    for (const void* owner : render::DamageRegions::DropOccluded(into)) {
        // Only nodes own records (see Drawer); the tree has not changed since.
        static_cast<const Node*>(owner)->MarkHiddenByCover(pass);
        const auto bits = reinterpret_cast<std::uintptr_t>(owner);
        hidden += (bits ^ (bits >> 7U)) * 0x9E3779B97F4A7C15ULL;  // the same for any order
    }
    scene.SetPaintedOver(hidden);
}

}  // namespace quendle::engine::ui
