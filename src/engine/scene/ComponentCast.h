#pragma once

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"

namespace quendle::engine::scene {

/// `dynamic_cast<T*>(component)`, remembered per dynamic type: for one complete type the answer
/// (whether it is a T, and where the T part lies from the Component part) never changes, so
/// after the first question about a type only its type_info is compared, by address. A
/// dynamic_cast that fails walks the whole class tree comparing type names, which is what the
/// lookups of every frame cannot afford. Each thread keeps its own answers. (Components do not
/// inherit virtually, so the offset is the same in every object of one type.)
template <class T>
[[nodiscard]] T* ComponentCast(Component* component) {
    if (component == nullptr) {
        return nullptr;
    }
    struct Answer {
        const std::type_info* type;
        std::ptrdiff_t offset;  // from the Component part to the T part
        bool isT;
    };
    thread_local std::vector<Answer> answers;
    const std::type_info* const type = &typeid(*component);
    auto* const bytes = reinterpret_cast<char*>(component);
    for (const Answer& answer : answers) {
        if (answer.type == type) {
            return answer.isT ? reinterpret_cast<T*>(bytes + answer.offset) : nullptr;
        }
    }
    T* const cast = dynamic_cast<T*>(component);
    const std::ptrdiff_t offset =
        cast != nullptr ? reinterpret_cast<const char*>(cast) - bytes : std::ptrdiff_t{0};
    answers.push_back({type, offset, cast != nullptr});
    return cast;
}

}  // namespace quendle::engine::scene
