#pragma once

#include <string>

namespace quendle::engine::dynlib {

/// A shared library opened at run time (dlopen), for the libraries only some runs need: a
/// library the program does not link costs nothing until it is opened. Opened with its own
/// symbols kept local, so nothing it brings along overrides the program's.
///
/// The library stays mapped for the rest of the process once opened (the handle is never
/// closed): function pointers taken from it may be kept anywhere, and a library such as
/// libcurl or SDL_mixer must not be unloaded while its threads may run.
class SharedLibrary {
public:
    /// Opens `name` (a soname such as "libcurl.so.4", or a path). Check `IsOpen()`; when it is
    /// not, `Error()` says why.
    explicit SharedLibrary(std::string name);

    bool IsOpen() const { return _handle != nullptr; }
    const std::string& Name() const { return _name; }
    /// Why the library or the last symbol asked for could not be found; empty otherwise.
    const std::string& Error() const { return _error; }

    /// The address of `symbol`, or null (and `Error()` says which symbol is missing).
    void* Find(const char* symbol);

    /// `Find` as the function type `F`: `Function<decltype(&curl_easy_init)>("curl_easy_init")`.
    template <class F>
    F Function(const char* symbol) {
        return reinterpret_cast<F>(Find(symbol));
    }

    /// Sets `slot` to the function `symbol`; false when it is missing (see `Error()`).
    template <class F>
    bool Take(F& slot, const char* symbol) {
        slot = Function<F>(symbol);
        return slot != nullptr;
    }

private:
    std::string _name;
    std::string _error;
    void* _handle = nullptr;
};

}  // namespace quendle::engine::dynlib
