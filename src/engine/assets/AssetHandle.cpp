/*
 * Reads a load's outcome through the claim that copies of a handle share. Status, error and result
 * are cut off once the claim is released, while the key, the type and Wait need only a claim.
 */
#include "engine/assets/AssetHandle.h"

#include <stdexcept>

namespace quendle::engine::assets {

namespace {

const std::string EmptyKey;

}  // namespace

const std::string& AssetHandle::Key() const noexcept {
    return _claim ? _claim->operation->key : EmptyKey;
}

std::type_index AssetHandle::Type() const noexcept {
    return _claim ? _claim->operation->type : std::type_index(typeid(void));
}

AssetLoadStatus AssetHandle::Status() const noexcept {
    return IsValid() ? _claim->operation->status : AssetLoadStatus::Failed;
}

std::exception_ptr AssetHandle::Error() const noexcept {
    return IsValid() ? _claim->operation->error : nullptr;
}

std::shared_ptr<const void> AssetHandle::UntypedResult() const noexcept {
    return IsValid() ? _claim->operation->result : nullptr;
}

async::Task<void> AssetHandle::Wait() const {
    // Tests the claim rather than IsValid, so a released handle still gets a task for its load.
    if (!_claim) {
        return async::Task<void>::FromException(
            std::make_exception_ptr(std::logic_error("AssetHandle::Wait: the handle is empty")));
    }
    return _claim->operation->done.GetTask();
}

}  // namespace quendle::engine::assets
