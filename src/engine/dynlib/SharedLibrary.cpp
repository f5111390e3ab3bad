#include "engine/dynlib/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace quendle::engine::dynlib {

SharedLibrary::SharedLibrary(std::string name) : _name(std::move(name)) {
    _handle = ::dlopen(_name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (_handle == nullptr) {
        const char* reason = ::dlerror();
        _error = "cannot load " + _name + ": " + (reason != nullptr ? reason : "unknown error");
    }
}

void* SharedLibrary::Find(const char* symbol) {
    if (_handle == nullptr) {
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(_handle, symbol);
    if (address == nullptr) {
        _error = _name + " has no symbol " + symbol;
    }
    return address;
}

}  // namespace quendle::engine::dynlib
