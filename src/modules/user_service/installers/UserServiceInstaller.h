/*
 * Joins the reading and the writing side of the user data in a single container binding.
 */
#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "modules/user_service/IUserService.h"
#include "modules/user_service/IUserUpdateService.h"
#include "modules/user_service/UserService.h"

namespace quendle::modules::user_service::installers {

/// Registers `UserService` as one object under `IUserService` and `IUserUpdateService`.
class UserServiceInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        // Both contracts share one binding because a token written through one must be readable
        // through the other.
        container.Bind<UserService>().As<IUserService, IUserUpdateService>().AsSingle();
    }
};

}  // namespace quendle::modules::user_service::installers
