/*
 * Checks the desktop consent simulator: an information update, then a form if one is required,
 * then whether ads may be requested. Update and form results come back through the async fixture's
 * clock, so a test must run frames or advance time before it sees them. Answers are kept in the
 * data folder, so a new SDK on the same folder acts as the next launch. The form is a presenter
 * that the test answers by hand or one that answers by itself. The last tests cover reading the
 * settings and rejecting wrong ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/consent/AutoAnswerConsentFormPresenter.h"
#include "sdk/consent/DesktopConsentSdk.h"
#include "sdk/desktop/DesktopSdkSettings.h"
#include "sdk/desktop/JsonLinesFile.h"
#include "support/AsyncTestFixture.h"
#include "support/TempFolder.h"

namespace {

using namespace quendle::sdk::consent;
using quendle::sdk::desktop::DesktopSdkSettings;
using quendle::sdk::desktop::JsonLinesFile;
using quendle::tests::TempFolder;
using testing::ElementsAre;
using testing::HasSubstr;

using Update = DesktopConsentSettings::InformationUpdate;

// A form the test answers by hand.
class ManualPresenter final : public IConsentFormPresenter {
public:
    // Only stores the callback, so the form stays open until the test calls Answer.
    void Show(std::function<void(ConsentFormAnswer)> onAnswered) override {
        ++shown;
        pending = std::move(onAnswered);
    }
    void Answer(ConsentFormAnswer answer) {
        // The callback is moved out and pending is cleared before the call, so a form shown from
        // within the callback would keep its own pending callback.
        auto callback = std::move(pending);
        pending = nullptr;
        callback(answer);
    }
    int shown = 0;
    std::function<void(ConsentFormAnswer)> pending;
};

// What one SDK callback was called with, if it was.
struct Outcome {
    bool called = false;
    std::optional<FormError> error;

    // The callback points at this object, so the Outcome must stay in place until the callback can
    // no longer run.
    IConsentSdk::Completion Callback() {
        return [this](const std::optional<FormError>& e) {
            called = true;
            error = e;
        };
    }
};

class DesktopConsentSdkTest : public quendle::engine::async::testing::AsyncTest {
protected:
    // Builds an SDK from the settings as they are now, so a test changes them first. Data folder
    // and presenter are shared by all SDKs made in one test, so shown counts forms across
    // launches.
    std::unique_ptr<DesktopConsentSdk> Make() {
        return std::make_unique<DesktopConsentSdk>(settings, data.Path(), presenter);
    }

    TempFolder data;
    DesktopConsentSettings settings;
    std::shared_ptr<ManualPresenter> presenter = std::make_shared<ManualPresenter>();
};

TEST_F(DesktopConsentSdkTest, TheInformationAnswersAfterTheDelayThroughTheScheduler) {
    settings.answerDelaySeconds = 1.0;
    auto sdk = Make();
    Outcome updated;
    sdk->Update({true, std::nullopt}, updated.Callback());
    EXPECT_FALSE(updated.called);
    // 0.9 s is just short of the 1 s delay, and 0.2 s more makes 1.1 s, just past it.
    clock->Advance(0.9);
    EXPECT_FALSE(updated.called);
    clock->Advance(0.2);
    EXPECT_TRUE(updated.called);
    EXPECT_FALSE(updated.error.has_value());

    const auto requests = JsonLinesFile(sdk->RequestsFile()).ReadAll();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0]["tagForUnderAgeOfConsent"], true);
}

TEST_F(DesktopConsentSdkTest, AnErrorAnswerCarriesTheConfiguredMessageAndNoneNeverAnswers) {
    settings.answerDelaySeconds = 0;
    settings.informationUpdate = Update::Error;
    settings.errorMessage = "offline";
    auto failing = Make();
    Outcome failed;
    failing->Update({}, failed.Callback());
    EXPECT_FALSE(failed.called);  // never inside the call
    clock->Frame();
    ASSERT_TRUE(failed.error.has_value());
    EXPECT_EQ(failed.error->message, "offline");

    settings.informationUpdate = Update::None;
    auto silent = Make();
    Outcome never;
    silent->Update({}, never.Callback());
    // Ten minutes on the test clock without an answer: None means silence, not a late reply.
    clock->Advance(600);
    EXPECT_FALSE(never.called);
}

TEST_F(DesktopConsentSdkTest, ARequiredFormWaitsForThePlayerAndItsAnswerIsKeptAcrossLaunches) {
    settings.answerDelaySeconds = 0;
    {
        auto sdk = Make();
        Outcome updated;
        sdk->Update({}, updated.Callback());
        clock->Frame();
        // The update has been answered, but the required form has not, so ads are not allowed yet.
        EXPECT_FALSE(sdk->CanRequestAds());
        Outcome dismissed;
        sdk->LoadAndShowConsentFormIfRequired(dismissed.Callback());
        EXPECT_EQ(presenter->shown, 1);
        clock->Advance(30);
        EXPECT_FALSE(dismissed.called);  // the player takes their time
        presenter->Answer(ConsentFormAnswer::DoNotConsent);
        // The player's answer is not passed on inside the presenter's call; the dismissal comes
        // with the next frame.
        EXPECT_FALSE(dismissed.called);
        clock->Frame();
        EXPECT_TRUE(dismissed.called);
        EXPECT_FALSE(dismissed.error.has_value());
        // Declining allows ad requests too: what counts is that the question was answered, while
        // StoredAnswer tells which way.
        EXPECT_TRUE(sdk->CanRequestAds());
        EXPECT_EQ(sdk->StoredAnswer(), ConsentFormAnswer::DoNotConsent);
    }
    auto nextLaunch = Make();
    EXPECT_TRUE(nextLaunch->CanRequestAds());  // stored consent counts before any update
    Outcome updated;
    nextLaunch->Update({}, updated.Callback());
    clock->Frame();
    Outcome dismissed;
    nextLaunch->LoadAndShowConsentFormIfRequired(dismissed.Callback());
    clock->Frame();
    EXPECT_TRUE(dismissed.called);
    EXPECT_EQ(presenter->shown, 1);  // not asked again

    nextLaunch->Reset();
    EXPECT_FALSE(nextLaunch->StoredAnswer().has_value());
    // A fresh SDK on the same folder finds nothing either, so Reset cleared the stored copy and
    // not only the one in memory.
    EXPECT_FALSE(Make()->StoredAnswer().has_value());
}

TEST_F(DesktopConsentSdkTest, CanRequestAdsFollowsTheSettingsOnceConsentIsGathered) {
    struct Case {
        bool formRequired;
        bool canRequestAds;
        bool expected;
    };
    // In all four cases the result equals canRequestAds; whether a form was needed makes no
    // difference once consent is gathered.
    for (const Case& c : {Case{false, true, true}, Case{false, false, false},
                          Case{true, true, true}, Case{true, false, false}}) {
        // A new folder for each case, because an answer stored by one case would spare the next
        // one its form.
        TempFolder folder;
        settings.answerDelaySeconds = 0;
        settings.formRequired = c.formRequired;
        settings.canRequestAds = c.canRequestAds;
        DesktopConsentSdk sdk(settings, folder.Path(),
                              std::make_shared<AutoAnswerConsentFormPresenter>());
        Outcome updated;
        Outcome dismissed;
        sdk.Update({}, updated.Callback());
        clock->Frame();
        sdk.LoadAndShowConsentFormIfRequired(dismissed.Callback());
        // More than one frame, to leave room for both the form's answer and the dismissal that
        // follows it.
        clock->Frames(3);
        ASSERT_TRUE(dismissed.called);
        EXPECT_EQ(sdk.CanRequestAds(), c.expected)
            << "formRequired " << c.formRequired << ", canRequestAds " << c.canRequestAds;
    }
}

TEST_F(DesktopConsentSdkTest, FormErrorsComeThroughTheDismissalCallback) {
    settings.answerDelaySeconds = 0;
    auto sdk = Make();
    Outcome early;
    // Asking for the form before any update is an error, reported through the callback and not
    // thrown.
    sdk->LoadAndShowConsentFormIfRequired(early.Callback());
    clock->Frame();
    ASSERT_TRUE(early.error.has_value());
    EXPECT_THAT(early.error->message, HasSubstr("not been updated"));

    settings.formErrorMessage = "form failed to load";
    auto failingForm = Make();
    Outcome updated;
    failingForm->Update({}, updated.Callback());
    clock->Frame();
    Outcome dismissed;
    failingForm->LoadAndShowConsentFormIfRequired(dismissed.Callback());
    clock->Frame();
    ASSERT_TRUE(dismissed.error.has_value());
    EXPECT_EQ(dismissed.error->message, "form failed to load");
    // Neither the early request nor the failed load got as far as showing a form.
    EXPECT_EQ(presenter->shown, 0);
}

TEST_F(DesktopConsentSdkTest, NoCallbackRunsAfterTheSdkIsGone) {
    settings.answerDelaySeconds = 0.5;
    Outcome updated;
    Outcome dismissed;
    {
        auto sdk = Make();
        // The SDK is destroyed with its answer still due in 0.5 s, and advancing by 1 s passes
        // that moment.
        sdk->Update({}, updated.Callback());
    }
    clock->Advance(1);
    EXPECT_FALSE(updated.called);

    settings.answerDelaySeconds = 0;
    {
        auto sdk = Make();
        Outcome first;
        sdk->Update({}, first.Callback());
        clock->Frame();
        sdk->LoadAndShowConsentFormIfRequired(dismissed.Callback());
    }
    // The presenter outlives the SDK and still holds its callback. Answering now must neither
    // reach the dismissal callback nor touch the destroyed SDK.
    presenter->Answer(ConsentFormAnswer::Consent);
    clock->Frame();
    EXPECT_FALSE(dismissed.called);
}

TEST(DesktopConsentSettingsTest, ReadsItsSectionAndKeepsDefaultsForMissingMembers) {
    const auto settings = DesktopSdkSettings::Parse(R"({
        "ads": {"anything": 1},
        "consent": {"answerDelaySeconds": 2, "informationUpdate": "none", "formRequired": false}
    })");
    const auto consent = DesktopConsentSettings::FromJson(settings.Section("consent"));
    EXPECT_DOUBLE_EQ(consent.answerDelaySeconds, 2.0);
    EXPECT_EQ(consent.informationUpdate, Update::None);
    EXPECT_FALSE(consent.formRequired);
    // Not given in the text above, so these two show the defaults: ads allowed and no form error.
    EXPECT_TRUE(consent.canRequestAds);
    EXPECT_TRUE(consent.formErrorMessage.empty());

    const auto defaults =
        DesktopConsentSettings::FromJson(DesktopSdkSettings::Parse("{}").Section("consent"));
    EXPECT_EQ(defaults.informationUpdate, Update::Answer);
    EXPECT_TRUE(defaults.formRequired);
}

TEST(DesktopConsentSettingsTest, AWrongValueIsAConfigurationFaultNamingTheMember) {
    // Each row pairs a faulty section with the member its message must name. The rows cover a
    // value out of range, wrong types and an unknown choice; 1 is not accepted as true.
    const char* faults[][2] = {
        {R"({"answerDelaySeconds": -1})", "answerDelaySeconds"},
        {R"({"answerDelaySeconds": "soon"})", "answerDelaySeconds"},
        {R"({"informationUpdate": "maybe"})", "informationUpdate"},
        {R"({"formRequired": 1})", "formRequired"},
        {R"({"errorMessage": false})", "errorMessage"},
    };
    for (const auto& [text, member] : faults) {
        try {
            DesktopConsentSettings::FromJson(nlohmann::ordered_json::parse(text));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "no fault for " << text;
        } catch (const std::invalid_argument& fault) {
            EXPECT_THAT(fault.what(), HasSubstr(member));
        }
    }
    // Both the whole document and a section must be JSON objects; an array or a number is a fault.
    EXPECT_THROW(DesktopSdkSettings::Parse("[1]"), std::invalid_argument);
    EXPECT_THROW(DesktopSdkSettings::Parse(R"({"consent": 3})").Section("consent"),
                 std::invalid_argument);
}

TEST(DesktopConsentSettingsTest, TheShippedSettingsAssetReads) {
    const auto file = std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets" / "configs" /
                      "DesktopSdkSettings.json";
    const auto consent =
        DesktopConsentSettings::FromJson(DesktopSdkSettings::Load(file).Section("consent"));
    EXPECT_EQ(consent.informationUpdate, Update::Answer);
    // A missing settings file is reported with the same exception type as a wrong value, not
    // replaced by defaults.
    EXPECT_THROW(DesktopSdkSettings::Load(file.parent_path() / "missing.json"),
                 std::invalid_argument);
}

}  // namespace
