#pragma once

#include <string>
#include <typeinfo>

namespace quendle::runtime_state_machine::implementations::detail {

/// The namespace-qualified name of a dynamic type, in the form engine::type_name::FullTypeName
/// writes
/// ("{anonymous}", no "__cxx11", no space before '>'), for messages about objects known only
/// through an interface.
std::string RuntimeTypeName(const std::type_info& type);

}  // namespace quendle::runtime_state_machine::implementations::detail
