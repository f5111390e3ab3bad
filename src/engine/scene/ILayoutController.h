#pragma once

namespace quendle::engine::scene {

class Node;

/// A component that places its node's children (layout groups). The layout pass calls
/// ArrangeChildren on each enabled controller after its node's rectangle is known and before
/// the children's rectangles are computed; it sets the children's RectTransforms. A disabled
/// controller leaves the children where it last put them.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void ArrangeChildren(Node& node) = 0;
};

}  // namespace quendle::engine::scene
