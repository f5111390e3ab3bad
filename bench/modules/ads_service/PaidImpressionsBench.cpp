// Paid impressions as the mediation SDK reports them: from a thread of its own, straight into
// the marketing events system's locked queue, while the main loop runs its frames and drains
// the queue once a second into the analytics tracker.
//
// BM_PaidImpressionsFromBackgroundThread: 10,000 callbacks from a producer thread while the main
// loop ticks 60 frames per simulated second; every impression has its own revenue, so IsEqual
// drops none and every one must reach the tracker (the run fails otherwise). Counters:
// drain_ns_per_record (the time of the main loop's frames that sent records, divided by the
// records: the processing cost per record while the producer contends for the lock),
// main_ns_per_record (every frame's time, idle frames included: the loop spins while the
// producer runs, so this follows the producer's duration rather than the processing) and lost.
//
// BM_ProcessNewAdInfo: the drain alone, N queued records turned into their two events each;
// the time per item is the processing cost per record.
//
// Both also run under ThreadSanitizer (a tsan build with QUENDLE_BUILD_BENCH=ON).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/async/ManualClock.h"
#include "modules/ads_mediation/ApplovinMarketingEventsSystem.h"
#include "modules/ads_service/AdsSessionTracker.h"
#include "modules/ads_service/IAdsLogger.h"
#include "modules/analytics/IAdsAnalyticsTracker.h"
#include "sdk/ad_mediation/IAdMediationSdk.h"
#include "utils/session_tracker/ISessionService.h"

namespace {

using namespace quendle;
using modules::ads_mediation::ApplovinMarketingEventsSystem;

constexpr int Impressions = 10'000;

/// Counts the events; main thread only, as the real tracker.
class CountingTracker final : public modules::analytics::IAdsAnalyticsTracker {
public:
    void TrackInterstitialCached(std::string_view) override {}
    void TrackRewardedCached(std::string_view) override {}
    void TrackBannerNeeded(std::string_view) override {}
    void TrackInterNeeded(std::string_view) override {}
    void TrackRewardedNeeded(std::string_view) override {}
    void TrackAdRevenue(const modules::analytics::AnalyticsParameters& parameters) override {
        ++revenues;
        benchmark::DoNotOptimize(parameters.Size());
    }
    void TrackSessionAdRevenue(const modules::analytics::AnalyticsParameters&) override {}
    void TrackAdImpression(const modules::analytics::AnalyticsParameters& parameters) override {
        ++impressions;
        benchmark::DoNotOptimize(parameters.Size());
    }
    void TrackRewardedShow(const modules::analytics::AnalyticsParameters&) override {}
    void TrackInterShow(const modules::analytics::AnalyticsParameters&) override {}
    void TrackBannerShow(const modules::analytics::AnalyticsParameters&) override {}
    void TrackCumulativeRoas(const modules::analytics::AnalyticsParameters&) override {}

    int revenues = 0;
    int impressions = 0;
};

class SilentLogger final : public modules::ads_service::IAdsLogger {
public:
    void Log(logger::LogLevel, std::string_view) override {}
    void Log(logger::LogLevel, const std::exception&, std::string_view) override {}
    bool IsEnabled(logger::LogLevel) const override { return false; }
    logger::LogScope BeginScope(std::string_view) override { return {}; }
};

class FixedSession final : public utils::session_tracker::ISessionService {
public:
    int SessionNumber() const override { return 1; }
    std::chrono::system_clock::time_point SessionStartTime() const override { return {}; }
    void Initialize() override {}
};

/// Only the callback registry: the producer thread raises its revenue-paid callbacks.
class CallbacksOnlySdk final : public sdk::ad_mediation::IAdMediationSdk {
public:
    void SetHasUserConsent(bool) override {}
    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetIsAgeRestrictedUser(bool) override {}
    void InitializeSdk() override {}
    void CreateBanner(const std::string&, sdk::ad_mediation::AdViewPosition) override {}
    void SetBannerExtraParameter(const std::string&, const std::string&,
                                 const std::string&) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) override { return false; }
    void ShowInterstitial(const std::string&, const std::optional<std::string>&,
                          const std::optional<std::string>&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) override { return false; }
    void ShowRewardedAd(const std::string&, const std::optional<std::string>&,
                        const std::optional<std::string>&) override {}
    sdk::ad_mediation::AdMediationCallbacks& Callbacks() override { return callbacks; }

    sdk::ad_mediation::AdMediationCallbacks callbacks;
};

struct Rig {
    engine::async::ManualClock clock;
    std::shared_ptr<CountingTracker> tracker = std::make_shared<CountingTracker>();
    std::shared_ptr<CallbacksOnlySdk> sdk = std::make_shared<CallbacksOnlySdk>();
    std::shared_ptr<ApplovinMarketingEventsSystem> system =
        std::make_shared<ApplovinMarketingEventsSystem>(
            tracker,
            std::make_shared<modules::ads_service::AdsSessionTracker>(
                std::make_shared<FixedSession>()),
            std::make_shared<SilentLogger>(), sdk);

    Rig() { system->Init(); }
    ~Rig() { system->Dispose(); }
};

sdk::ad_mediation::AdInfo Impression(int index) {
    // Each one its own revenue: IsEqual drops none.
    return sdk::ad_mediation::AdInfo{"inter-unit", "INTER", "Desktop Network",
                                     0.001 + static_cast<double>(index) * 1e-7};
}

void BM_PaidImpressionsFromBackgroundThread(benchmark::State& state) {
    double mainSeconds = 0.0;
    double drainSeconds = 0.0;
    std::int64_t lost = 0;
    for (auto _ : state) {
        Rig rig;
        std::atomic<bool> done = false;
        std::thread producer([&] {
            for (int i = 0; i < Impressions; ++i) {
                const auto info = Impression(i);
                rig.sdk->callbacks.Interstitial.OnAdRevenuePaidEvent.Raise("inter-unit", &info);
            }
            done.store(true, std::memory_order_release);
        });
        // The main loop: frames of 1/60 s until the producer has finished and a drain (once a
        // simulated second) has come after it. Only the time inside the frames counts.
        const auto timedFrame = [&] {
            const int before = rig.tracker->revenues;
            const auto start = std::chrono::steady_clock::now();
            rig.clock.Frame();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            mainSeconds += seconds;
            if (rig.tracker->revenues != before) {
                drainSeconds += seconds;
            }
        };
        while (!done.load(std::memory_order_acquire)) {
            timedFrame();
        }
        for (int frame = 0; frame < 63; ++frame) {
            timedFrame();
        }
        producer.join();
        lost += Impressions - rig.tracker->revenues;
        if (rig.tracker->revenues != Impressions || rig.tracker->impressions != Impressions) {
            state.SkipWithError("paid impressions were lost");
            break;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["main_ns_per_record"] =
        benchmark::Counter(mainSeconds * 1e9 / (iterations * Impressions));
    state.counters["drain_ns_per_record"] =
        benchmark::Counter(drainSeconds * 1e9 / (iterations * Impressions));
    state.counters["lost"] = benchmark::Counter(static_cast<double>(lost));
    state.SetItemsProcessed(state.iterations() * Impressions);
}
BENCHMARK(BM_PaidImpressionsFromBackgroundThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessNewAdInfo(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    Rig rig;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < records; ++i) {
            const auto info = Impression(round * records + i);
            rig.system->OnAdRevenuePaid("inter-unit", &info);
        }
        ++round;
        // Just before the once-a-second drain.
        rig.clock.Advance(0.95);
        state.ResumeTiming();
        rig.clock.Advance(0.05);  // the frame that drains the queue
    }
    if (rig.tracker->revenues != round * records) {
        state.SkipWithError("records were lost");
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ProcessNewAdInfo)->Arg(100)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
