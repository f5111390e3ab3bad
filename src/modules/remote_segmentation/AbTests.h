#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <vector>

namespace quendle::modules::remote_segmentation {

/// The A/B test groups the backend put the player in: {"id": [group ids]}.
struct AbTests {
    std::vector<std::int64_t> id;
};
BOOST_DESCRIBE_STRUCT(AbTests, (), (id))

}  // namespace quendle::modules::remote_segmentation
