/*
 * Turns an exception into one line of text; a captured one is rethrown here so that its object can
 * be caught and passed to the first overload.
 */
#include "logger/DescribeException.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace quendle::logger {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, so free has to release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace

std::string DescribeException(const std::exception& error) {
    return Demangle(typeid(error).name()) + ": " + error.what();
}

std::string DescribeException(const std::exception_ptr& error) {
    // rethrow_exception needs a non-null pointer, so null is answered first.
    if (!error) {
        return "no failure";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return DescribeException(failure);
    } catch (...) {
        return "a failure that is not a std::exception";
    }
}

}  // namespace quendle::logger
