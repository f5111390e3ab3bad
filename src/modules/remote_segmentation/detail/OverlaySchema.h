#pragma once

#include <boost/mp11/algorithm.hpp>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "utils/field_json/FieldJson.h"

namespace quendle::modules::remote_segmentation::detail {

/// Which members of a text a field JSON reading of some type would look at, taken from the same
/// record descriptions: the members of a record, the elements of an array, the values of a map.
/// Everything else in the text (members no field is named after, at any depth) is skipped
/// before the reading, which would ignore it anyway.
struct OverlaySchema {
    enum class Kind {
        /// A value read whole (numbers, texts, booleans, raw JSON fields).
        Whole,
        Record,
        Array,
        Map,
    };
    /// Children are reached through functions, so a record may contain itself.
    using Getter = const OverlaySchema& (*)();

    struct Member {
        std::string_view name;
        Getter schema;
    };

    Kind kind = Kind::Whole;
    /// Of a record, in declaration order (inherited ones first).
    std::vector<Member> members;
    /// Of an array or a map.
    Getter element = nullptr;
};

template <class T>
const OverlaySchema& SchemaOf();

template <class T>
OverlaySchema BuildSchema() {
    namespace fj = utils::field_json::detail;
    OverlaySchema schema;
    if constexpr (fj::IsVector<T>::value) {
        schema.kind = OverlaySchema::Kind::Array;
        schema.element = &SchemaOf<typename T::value_type>;
    } else if constexpr (fj::IsStringMap<T>::value) {
        schema.kind = OverlaySchema::Kind::Map;
        schema.element = &SchemaOf<typename T::mapped_type>;
    } else if constexpr (fj::IsRecord<T>) {
        schema.kind = OverlaySchema::Kind::Record;
        boost::mp11::mp_for_each<fj::Members<T>>([&](auto member) {
            using Field = std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>;
            schema.members.push_back({member.name, &SchemaOf<Field>});
        });
    }
    return schema;
}

/// The schema of T (an optional reads as its value type). Built once, on first use.
template <class T>
const OverlaySchema& SchemaOf() {
    if constexpr (utils::field_json::detail::IsOptional<T>::value) {
        return SchemaOf<typename T::value_type>();
    } else {
        static const OverlaySchema schema = BuildSchema<T>();
        return schema;
    }
}

}  // namespace quendle::modules::remote_segmentation::detail
