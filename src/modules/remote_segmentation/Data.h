#pragma once

#include <boost/describe/class.hpp>

#include "modules/remote_segmentation/AbTests.h"
#include "modules/remote_segmentation/UserData.h"

namespace quendle::modules::remote_segmentation {

/// The "data" of a configuration answer: {"configs": …, "user": …, "abTests": …}.
template <class TConfigs>
struct Data {
    TConfigs configs{};
    UserData user;
    AbTests abTests;

    BOOST_DESCRIBE_CLASS(Data, (), (configs, user, abTests), (), ())
};

}  // namespace quendle::modules::remote_segmentation
