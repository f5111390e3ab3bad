#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace quendle::common::config_service {

/// One remotely tuned ads value: its key and its value.
struct ApplovinAdData {
    std::string key;
    int default_value = 0;
};
BOOST_DESCRIBE_STRUCT(ApplovinAdData, (), (key, default_value))

}  // namespace quendle::common::config_service
