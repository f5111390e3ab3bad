#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/scene/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace quendle::engine::ui {

using geometry::Affine2D;
using geometry::Rect;
using scene::Node;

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

struct Drawer {
    render::Renderer& renderer;
    const CanvasLayer& layer;

    void DrawNode(Node& node, float alpha, bool isLayerRoot) {
        if (!node.ActiveInHierarchy()) {
            return;
        }
        if (!isLayerRoot) {
            if (const auto* canvas = node.GetComponent<Canvas>(); canvas != nullptr) {
                if (canvas->OverrideSorting() || !canvas->Enabled()) {
                    return;  // a layer of its own, or switched off
                }
            }
        }
        if (const auto* group = node.GetComponent<CanvasGroup>();
            group != nullptr && group->IsActiveAndEnabled()) {
            alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
        }
        if (alpha <= 0.0F) {
            return;  // nothing below can be seen
        }
        const Affine2D toPixels = layer.designToPixels * node.Transform().LocalToWorld();
        const DrawContext context{renderer, toPixels, alpha, layer.pixelsPerUnit};
        for (const auto& component : node.Components()) {
            if (auto* graphic = dynamic_cast<Graphic*>(component.get());
                graphic != nullptr && graphic->Enabled()) {
                graphic->Draw(context);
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
            if (renderer.CurrentClip()->IsEmpty()) {
                renderer.PopClip();
                return;
            }
        }
        for (const auto& child : node.Children()) {
            DrawNode(*child, alpha, false);
        }
        if (masked) {
            renderer.PopClip();
        }
    }
};

}  // namespace

void UiRenderer::Draw(scene::Scene& scene, render::Renderer& renderer, const Rect& viewport) {
    scene.EnsureLayout();
    const scene::Scene::WalkScope walk(scene, scene::Scene::WalkKind::Draw);
    const scene::Camera* camera = scene.MainCamera();
    const render::Color background =
        camera != nullptr ? camera->BackgroundColor() : render::Color::FromHex(0xF4F5FAFF);
    renderer.PushClip(viewport);
    renderer.FillRect(Affine2D::Identity(), viewport, background.WithAlpha(1.0F));
    for (const CanvasLayer& layer : CollectCanvasLayers(scene, viewport)) {
        if (!layer.canvas->Enabled()) {
            continue;
        }
        Node& root = layer.canvas->GetNode();
        const float inherited =
            root.Parent() != nullptr ? CanvasGroup::EffectiveAlpha(*root.Parent()) : 1.0F;
        Drawer{renderer, layer}.DrawNode(root, inherited, true);
    }
    renderer.PopClip();
}

}  // namespace quendle::engine::ui
