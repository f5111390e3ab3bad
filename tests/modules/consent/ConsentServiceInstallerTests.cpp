/*
 * Checks which consent service the installer builds from its settings and how those settings are
 * read from JSON. Compose runs the installer in a small container with a fake SDK and returns the
 * resolved service, whose dynamic type tells the tests what was chosen. The JSON test needs no
 * container and looks at the installer's settings directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "FakeConsentSdk.h"
#include "engine/container/DiContainer.h"
#include "modules/consent/ConsentService.h"
#include "modules/consent/ConsentTimeoutDecorator.h"
#include "modules/consent/installers/ConsentServiceInstaller.h"
#include "support/Files.h"
#include "support/RecordingLogger.h"

namespace {

using namespace quendle::modules::consent;
using quendle::engine::container::DiContainer;
using quendle::modules::consent::installers::ConsentServiceInstaller;

std::shared_ptr<IConsentService> Compose(ConsentServiceInstaller installer) {
    // The container is held by a shared pointer because the returned service pointer shares
    // ownership of it: the caller holds the service and thereby keeps the container alive.
    auto container = std::make_shared<DiContainer>();
    container->Bind<quendle::logger::ILogger>().FromInstance(
        std::make_shared<quendle::tests::RecordingLogger>());
    container->Bind<quendle::sdk::consent::IConsentSdk>().FromInstance(
        std::make_shared<quendle::tests::FakeConsentSdk>());
    container->Install(installer);
    auto service = container->Resolve<IConsentService>();
    EXPECT_EQ(container->Resolve<IConsentService>(), service);  // one instance
    // This compares pointers: the container must hand out the very settings object the installer
    // holds, not an equal copy.
    EXPECT_EQ(container->Resolve<ConsentSettings>(), installer.settings);
    // The service keeps no reference to the container; hand the container's life to it.
    return std::shared_ptr<IConsentService>(container, service.get());
}

TEST(ConsentServiceInstallerTest, TheTimeoutSettingChoosesTheDecoratorOrThePlainService) {
    ConsentSettings withTimeout;
    auto decorated = Compose(ConsentServiceInstaller(withTimeout));
    EXPECT_NE(dynamic_cast<ConsentTimeoutDecorator*>(decorated.get()), nullptr);

    ConsentSettings withoutTimeout;
    // The timeout logic is on by default, so just this case has to set the switch.
    withoutTimeout.useTimeoutLogic = false;
    auto plain = Compose(ConsentServiceInstaller(withoutTimeout));
    EXPECT_NE(dynamic_cast<ConsentService*>(plain.get()), nullptr);
}

TEST(ConsentServiceInstallerTest, ReadsTheShippedSettingsAssetAndKeepsDefaultsForMissingMembers) {
    // Reading the real asset ties the test to its contents: a changed timeout there must be
    // changed here too.
    const auto shipped = ConsentServiceInstaller::FromSettingsJson(quendle::tests::ReadFile(
        std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets" / "configs" / "ConsentSettings.json"));
    EXPECT_TRUE(shipped.settings->UseTimeoutLogic());
    EXPECT_FLOAT_EQ(shipped.settings->TimeoutSeconds(), 4.0F);

    // Just the timeout is given; the switch keeps its default of true.
    const auto partial = ConsentServiceInstaller::FromSettingsJson(R"({"timeoutSeconds": 2.5})");
    EXPECT_FLOAT_EQ(partial.settings->TimeoutSeconds(), 2.5F);
    EXPECT_TRUE(partial.settings->UseTimeoutLogic());
    // A member of the wrong type is an error, not a default: the number 1 is not taken as true.
    EXPECT_THROW(ConsentServiceInstaller::FromSettingsJson(R"({"useTimeoutLogic": 1})"),
                 std::invalid_argument);
}

}  // namespace
