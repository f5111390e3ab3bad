#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>

namespace quendle::modules::remote_segmentation {

/// The player as the configuration answer names them: {"id": account id}.
struct UserData {
    std::int64_t id = 0;
};
BOOST_DESCRIBE_STRUCT(UserData, (), (id))

}  // namespace quendle::modules::remote_segmentation
