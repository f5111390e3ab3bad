#pragma once

#include <boost/describe/members.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/assets/AssetTraits.h"
#include "engine/type_name/TypeName.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::engine::assets {

/// A described record (BOOST_DESCRIBE_STRUCT) is a configuration asset read by field JSON: the
/// members present fill their fields, the others keep their defaults; a member of the wrong
/// type fails the load, naming the member.
template <class T>
struct AssetTraits<
    T, std::enable_if_t<std::is_class_v<T> && boost::describe::has_describe_members<T>::value>> {
    static AssetType Type() {
        return AssetType::Make<T>(AssetKind::Config,
                                  std::string(engine::type_name::ShortTypeName<T>()),
                                  [](const AssetSource& source) {
                                      auto read = utils::field_json::Read<T>(source.text);
                                      if (!read) {
                                          throw std::runtime_error(read.Error());
                                      }
                                      return std::move(read).Value();
                                  });
    }
};

}  // namespace quendle::engine::assets
