/*
 * Checks how an ad element prepares, requests and retries a load. A load first waits for
 * connectivity in pauses of 3, 10 and 20 s, then for the depended networks, and only then asks the
 * SDK, whose part the test plays by noting each request and answering with OnLoadComplete or
 * OnLoadFailed. A failure starts a back-off that doubles from 2 s up to 64 s and then a new load;
 * a success resets it. Game time moves only in steps made by the tests, so request times can be
 * compared with exact sums.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/Forget.h"
#include "modules/ads_service/AdsAdditionalInfoCommand.h"
#include "modules/ads_service/BaseAdElement.h"
#include "modules/ads_service/DependedNetworkProvider.h"
#include "support/AdsFakes.h"
#include "support/AsyncTestFixture.h"
#include "support/FakeDevice.h"
#include "support/TempFolder.h"

namespace quendle::modules::ads_service {
namespace {

using testing::RecordingAdsLogger;
using tests::FakeDevice;

/// An element whose SDK is the test: every load request is noted with its game time.
class TestElement final : public BaseAdElement {
public:
    TestElement(std::shared_ptr<IAdsLogger> logger,
                std::shared_ptr<IDependedNetworkArbiter> arbiter,
                std::shared_ptr<IAdsAdditionalInfoExecutor> hub,
                std::shared_ptr<engine::device::IDeviceInfo> device)
        : BaseAdElement(std::move(logger), std::move(arbiter), std::move(hub), std::move(device)) {}
    using BaseAdElement::OnLoadComplete;
    using BaseAdElement::OnLoadFailed;

    bool IsReady() const override { return false; }
    ads_service::AdElementType AdElementType() const override {
        return ads_service::AdElementType::Interstitial;
    }
    ads_service::AdElementInfo AdElementInfo() const override { return {}; }
    void Init() override {}

    std::vector<double> requests;

protected:
    void SetAdElementInfo(ads_service::AdElementInfo) override {}
    std::string UnitId() const override { return "inter-unit"; }
    // Reached only when the preparation is over. It leaves the load unanswered, so the test
    // decides when and how the request ends.
    void InternalLoad() override {
        requests.push_back(engine::async::Scheduler::Current().Clock().GameTime());
    }
    void InternalShow() override {}
    engine::async::Task<bool> InternalShowAsync() override { co_return false; }
};

/// A depended network that holds every load until the test lets it go.
class HoldingNetwork final : public IDependedNetwork {
public:
    void Initialize() override { ++initializes; }
    void LoadNetwork() override { ++networkLoads; }
    engine::async::Task<void> LoadAdsElement(AdElementType type, std::string unitId,
                                             engine::async::CancellationToken) override {
        // Noted before the wait begins, so a test can see a call that is still being held.
        asked.emplace_back(type, std::move(unitId));
        co_await release.GetTask();
    }

    int initializes = 0;
    int networkLoads = 0;
    std::vector<std::pair<AdElementType, std::string>> asked;
    // Shared by every call: once it is completed, later loads pass through without being held.
    engine::async::CompletionSource<> release;
};

class BaseAdElementTest : public engine::async::testing::AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        hub->AdElementLatencySetup().Subscribe(
            [this](AdElementType, float seconds) { latencies.push_back(seconds); });
        element = std::make_shared<TestElement>(logger, arbiter, hub, device);
    }
    void TearDown() override {
        // Cancels loads that are still waiting while the base fixture is up. One test disposes the
        // element itself, so a second Dispose has to be harmless.
        element->Dispose();
        AsyncTest::TearDown();
    }

    /// Advances in steps of 0.05 s.
    void Advance(double seconds) { clock->Advance(seconds, 0.05); }

    // Declared first because the fake device below is built from its path.
    quendle::tests::TempFolder folder;
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>(folder.Path());
    std::shared_ptr<RecordingAdsLogger> logger = std::make_shared<RecordingAdsLogger>();
    std::shared_ptr<DependedNetworkProvider> arbiter = std::make_shared<DependedNetworkProvider>();
    std::shared_ptr<AdsAdditionalInfoCommand> hub = std::make_shared<AdsAdditionalInfoCommand>();
    std::shared_ptr<TestElement> element;
    std::vector<float> latencies;
};

// The request is made inside the call to Load, before any frame has run, hence the time 0.0.
TEST_F(BaseAdElementTest, OnlineTheLoadIsRequestedAtOnce) {
    engine::async::Forget(element->Load());
    EXPECT_EQ(element->requests, std::vector<double>{0.0});
}

// Offline from the start, coming online at `onlineAt`: the wait ends with the pause it is in.
struct OnlineCase {
    const char* name;
    // Both times are counted in seconds from the call to Load, which is made at game time 0.
    double onlineAt;
    double requestAt;
};

class ConnectivityWaitTest : public BaseAdElementTest,
                             public ::testing::WithParamInterface<OnlineCase> {};

TEST_P(ConnectivityWaitTest, PausesOfThreeTenAndTwentySecondsEndWhenThePauseTheNetworkCameInEnds) {
    device->online = false;
    engine::async::Forget(element->Load());
    Advance(GetParam().onlineAt);
    device->online = true;
    // Long enough to outlast the rest of the wait in every case, so a second, unwanted request
    // would show up in the count as well.
    Advance(40.0);
    ASSERT_EQ(element->requests.size(), 1U);
    EXPECT_NEAR(element->requests[0], GetParam().requestAt, 1e-6);
}

// The last row is still offline at 33 s and gets its request all the same: after the third pause
// the load goes ahead without a network.
INSTANTIATE_TEST_SUITE_P(Cases, ConnectivityWaitTest,
                         ::testing::Values(OnlineCase{"OnlineInTheFirstPause", 1.0, 3.0},
                                           OnlineCase{"OnlineInTheSecondPause", 5.0, 13.0},
                                           OnlineCase{"OnlineLateInTheSecondPause", 12.9, 13.0},
                                           OnlineCase{"OnlineInTheThirdPause", 20.0, 33.0},
                                           OnlineCase{"OfflineThroughEveryPause", 60.0, 33.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseAdElementTest, OfflineEveryFailureWaitsForTheNetworkAgainAndDoublesTheBackOffUpTo64s) {
    device->online = false;
    // Every request fails at once, as an SDK without a network does.
    engine::async::Forget(element->Load());
    // Counts the requests already answered, so that each one fails exactly once however many
    // frames pass before the next.
    std::size_t answered = 0;
    while (element->requests.size() < 9) {
        if (element->requests.size() > answered) {
            ++answered;
            engine::async::Forget(element->OnLoadFailed());
        }
        clock->Frame(0.05);
        // Keeps a stalled retry from looping forever. Nine requests need about 551 s: nine waits
        // of 33 s and 254 s of back-off.
        ASSERT_LT(clock->Clock().GameTime(), 1000.0);
    }
    const auto& at = element->requests;
    EXPECT_NEAR(at[0], 33.0, 1e-6);  // 3 + 10 + 20
    // Then per failure: the connectivity wait again (33 s), the back-off, a request at once.
    const double backOffs[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (std::size_t i = 1; i < at.size(); ++i) {
        // The first gap, for example, is 33 + 2 = 35 s. The tolerance leaves room for one frame of
        // 0.05 s.
        EXPECT_NEAR(at[i] - at[i - 1], 33.0 + backOffs[i - 1], 0.06) << "request " << i;
    }
}

// The requests fall at 0, 2 and 6 s and the load completes at 7.5 s. The latency is 1.5 s because
// it runs from the latest request, not from the first call to Load.
TEST_F(BaseAdElementTest, ASuccessfulLoadResetsTheBackOffAndReportsTheLoadLatency) {
    engine::async::Forget(element->Load());
    engine::async::Forget(element->OnLoadFailed());  // back-off 2
    Advance(2.0);
    engine::async::Forget(element->OnLoadFailed());  // back-off 4
    Advance(4.0);
    ASSERT_EQ(element->requests.size(), 3U);
    Advance(1.5);
    element->OnLoadComplete();
    ASSERT_EQ(latencies.size(), 1U);
    EXPECT_NEAR(latencies[0], 1.5, 1e-3);

    engine::async::Forget(element->OnLoadFailed());
    Advance(1.9);
    EXPECT_EQ(element->requests.size(), 3U);
    Advance(0.2);
    EXPECT_EQ(element->requests.size(), 4U);  // 2 s again, not 8
}

TEST_F(BaseAdElementTest, ALoadWhileOneIsBeingPreparedIsDroppedAndTheDependedNetworkGoesFirst) {
    auto network = std::make_shared<HoldingNetwork>();
    arbiter->AddNetwork(network);
    arbiter->InitializeNetworks();
    // Initializing through the arbiter calls LoadNetwork on the added network and leaves its
    // Initialize alone.
    EXPECT_EQ(network->networkLoads, 1);
    EXPECT_EQ(network->initializes, 0);

    engine::async::Forget(element->Load());
    // Arrives while the first load is held by the network, so it is dropped and not queued: the
    // network is asked once.
    engine::async::Forget(element->Load());
    ASSERT_EQ(network->asked.size(), 1U);
    EXPECT_EQ(network->asked[0].first, AdElementType::Interstitial);
    EXPECT_EQ(network->asked[0].second, "inter-unit");
    EXPECT_TRUE(element->requests.empty());

    // Completing the source resumes the held load on the spot, so the request is there without
    // advancing the clock.
    network->release.TrySetResult();
    EXPECT_EQ(element->requests.size(), 1U);
    engine::async::Forget(element->Load());  // the last one was requested: a new load starts
    EXPECT_EQ(network->asked.size(), 2U);
}

TEST_F(BaseAdElementTest, DisposeDuringThePreparationLogsTheCancellationAndNeverRequests) {
    device->online = false;
    auto load = element->Load();
    // Lands in the second connectivity pause, which runs from 3 to 13 s.
    Advance(5.0);
    element->Dispose();
    // No frame runs between Dispose and this check, so the cancellation has to finish the load
    // within Dispose itself.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.IsCompletedSuccessfully());  // swallowed, not raised
    EXPECT_EQ(logger->TextsAt(logger::LogLevel::Warning),
              std::vector<std::string>{
                  "Ads element initializing with type Interstitial was canceled by canceled "
                  "operation"});
    device->online = true;
    // Goes well past the end of the last pause with the network back, so a load that had survived
    // would have made its request by now.
    Advance(40.0);
    EXPECT_TRUE(element->requests.empty());
}

}  // namespace
}  // namespace quendle::modules::ads_service
