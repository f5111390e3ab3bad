#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "sdk/consent/ConsentFormAnswer.h"
#include "sdk/consent/DesktopConsentSettings.h"
#include "sdk/consent/IConsentFormPresenter.h"
#include "sdk/consent/IConsentSdk.h"
#include "sdk/desktop/JsonLinesFile.h"

namespace quendle::sdk::consent {

/// The consent SDK on the desktop, behaving as its settings say (DesktopConsentSettings).
///
/// - Update records the request as a line of `<data>/sdk/consent/requests.jsonl`, then answers
///   after `answerDelaySeconds` of real time with success or the configured error, or never
///   ("none": an unreachable consent server).
/// - LoadAndShowConsentFormIfRequired: a form is required when `formRequired` is on and no
///   answer is stored; the presenter then shows it and the dismissal comes after the player
///   answered. The answer is stored in `<data>/sdk/consent/state.json` and kept across
///   launches, as the real SDK keeps consent on the device; Reset deletes it.
/// - CanRequestAds: `canRequestAds` once consent is gathered (an answer is stored, or the last
///   update found no form required), false before.
///
/// Every callback is delivered through the scheduler (Post), in a later frame, as the real SDK
/// answers from another thread; none runs after the simulator is destroyed. Main thread only;
/// Update needs a current scheduler (std::logic_error otherwise).
class DesktopConsentSdk final : public IConsentSdk {
public:
    DesktopConsentSdk(DesktopConsentSettings settings, const std::filesystem::path& dataFolder,
                      std::shared_ptr<IConsentFormPresenter> presenter);
    ~DesktopConsentSdk() override;

    DesktopConsentSdk(const DesktopConsentSdk&) = delete;
    DesktopConsentSdk& operator=(const DesktopConsentSdk&) = delete;

    void Update(const ConsentRequestParameters& parameters, Completion onUpdated) override;
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override;
    bool CanRequestAds() const override;
    void Reset() override;

    /// The answer stored on this device, if the player gave one.
    std::optional<ConsentFormAnswer> StoredAnswer() const noexcept { return _storedAnswer; }
    const std::filesystem::path& RequestsFile() const noexcept { return _requests.Path(); }

private:
    void Deliver(Completion callback, std::optional<FormError> error);
    void OnAnswered(ConsentFormAnswer answer, Completion onDismissed);
    void LoadStoredAnswer();
    void StoreAnswer(ConsentFormAnswer answer);

    DesktopConsentSettings _settings;
    std::filesystem::path _folder;
    desktop::JsonLinesFile _requests;
    std::shared_ptr<IConsentFormPresenter> _presenter;
    std::optional<ConsentFormAnswer> _storedAnswer;
    bool _informationUpdated = false;
    bool _formShowing = false;
    std::shared_ptr<DesktopConsentSdk*> _alive;
};

}  // namespace quendle::sdk::consent
