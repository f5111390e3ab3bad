#pragma once

#include <boost/describe/class.hpp>

#include "common/config_service/RemoteConfigs.h"

namespace quendle::common::config_service {

/// The configuration asset "DefaultRemoteConfigs" (`ConfigKey::DefaultConfigAssetKey`, file
/// assets/configs/DefaultRemoteConfigs.json, {"remoteConfigs": {...}} with the records' member
/// names): the remote configuration's built-in defaults, onto which the cached and the fetched
/// backend values are overlaid. Loaded by key through the asset provider as a described record.
class DefaultRemoteConfigs {
public:
    config_service::RemoteConfigs remoteConfigs;

    const config_service::RemoteConfigs& RemoteConfigs() const { return remoteConfigs; }

    BOOST_DESCRIBE_CLASS(DefaultRemoteConfigs, (), (remoteConfigs), (), ())
};

}  // namespace quendle::common::config_service
