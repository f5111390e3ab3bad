#pragma once

#include <boost/describe/class.hpp>

#include "modules/remote_segmentation/Data.h"

namespace quendle::modules::remote_segmentation {

/// A whole configuration answer read as {"data": …}; the envelope's other members are ignored.
template <class TConfigs>
struct RemoteData {
    Data<TConfigs> data;

    BOOST_DESCRIBE_CLASS(RemoteData, (), (data), (), ())
};

}  // namespace quendle::modules::remote_segmentation
