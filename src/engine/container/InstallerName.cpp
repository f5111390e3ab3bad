#include "engine/container/InstallerName.h"

#include <cxxabi.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/container/IInstaller.h"
#include "engine/type_name/TypeName.h"

namespace quendle::engine::container {

namespace {

// Room for the longest name brought to TypeKey's form; a longer one is kept as demangled.
constexpr std::size_t kNameCapacity = 1024;

}  // namespace

InstallerName InstallerName::Of(const IInstaller& installer) {
    const char* mangled = typeid(installer).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    const std::string_view raw = status == 0 && demangled ? demangled.get() : mangled;
    if (raw.size() > kNameCapacity) {
        return {std::string(raw), std::string(raw)};
    }
    // The demangler writes names as the compiler's signature text does, up to the spellings
    // TypeKey's names are brought to.
    const auto full = type_name::detail::NormalizeTypeName<kNameCapacity>(raw);
    const auto shortName = type_name::detail::StripQualifiers<kNameCapacity>(full.View());
    return {std::string(full.View()), std::string(shortName.View())};
}

}  // namespace quendle::engine::container
