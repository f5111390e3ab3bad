/*
 * Turns a `std::type_info` into readable text by demangling its name and then normalising the
 * spelling through a fixed series of textual replacements.
 */
#include "runtime_state_machine/implementations/detail/RuntimeTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace quendle::runtime_state_machine::implementations::detail {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement containing `from` is not
    // matched again. `from` must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string RuntimeTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // A name that cannot be demangled is kept in its raw form. `std::allocator<A<int> >` ends up
    // as `std::allocator<A<int>>`.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    ReplaceAll(name, "(anonymous namespace)", "{anonymous}");
    ReplaceAll(name, "std::__cxx11::", "std::");
    ReplaceAll(name, " >", ">");
    ReplaceAll(name, " *", "*");
    ReplaceAll(name, " &", "&");
    return name;
}

}  // namespace quendle::runtime_state_machine::implementations::detail
