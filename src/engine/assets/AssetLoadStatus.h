/*
 * The state of a load, from Loading to Succeeded or Failed.
 */
#pragma once

namespace quendle::engine::assets {

enum class AssetLoadStatus {
    Loading,
    Succeeded,
    Failed,
};

}  // namespace quendle::engine::assets
