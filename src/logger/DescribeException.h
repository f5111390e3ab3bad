#pragma once

#include <exception>
#include <string>

namespace quendle::logger {

/// "<dynamic type>: <what()>", e.g. "std::runtime_error: disk full", for a log line.
std::string DescribeException(const std::exception& error);

/// The same for a captured failure; a failure that is not a std::exception is described as such.
std::string DescribeException(const std::exception_ptr& error);

}  // namespace quendle::logger
