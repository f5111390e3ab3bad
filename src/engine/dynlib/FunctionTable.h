#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/dynlib/SharedLibrary.h"

namespace quendle::engine::dynlib {

/// A table of functions (`Api`: a struct of function pointers) taken from a library opened at
/// run time, or why it could not be made.
template <class Api>
struct FunctionTable {
    std::unique_ptr<Api> api;
    std::string error;

    /// The table, or null with `why` set to the reason it could not be made.
    const Api* Get(std::string& why) const {
        why = error;
        return api.get();
    }

    /// Opens `name` and lets `take(library, api)` fill the table (it returns whether every
    /// function was found); the library's error when it cannot be opened or lacks a function.
    template <class Take>
    static FunctionTable Open(const std::string& name, Take take) {
        SharedLibrary library(name);
        auto api = std::make_unique<Api>();
        if (!library.IsOpen() || !take(library, *api)) {
            return {nullptr, library.Error()};
        }
        return {std::move(api), {}};
    }
};

}  // namespace quendle::engine::dynlib
