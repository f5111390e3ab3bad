#pragma once

#include "engine/ui/HorizontalLayoutGroup.h"

namespace quendle::engine::ui {

/// The column form of HorizontalLayoutGroup: children top to bottom; "width" controls the
/// cross axis and "height" the main one in SetControlChildSize.
class VerticalLayoutGroup : public HorizontalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalLayoutGroup(1) {}
};

}  // namespace quendle::engine::ui
