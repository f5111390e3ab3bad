/*
 * Simulates a consent SDK from settings, with no server behind it. An update is logged and
 * answered after a delay, and its success sets a flag that the form request demands, so Update has
 * to succeed first in each launch. The player's answer travels from the presenter through
 * OnAnswered into memory and state.json, where the next construction finds it again. Callbacks
 * waiting in the scheduler hold only a weak reference to _alive, so they turn into no-ops once the
 * object is gone.
 */
#include "sdk/consent/DesktopConsentSdk.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/Scheduler.h"
#include "engine/files/AtomicFileWriter.h"
#include "sdk/desktop/SdkFolder.h"
#include "sdk/desktop/StoredString.h"
#include "sdk/desktop/UtcTimestamp.h"

namespace quendle::sdk::consent {

namespace {

// Error codes in the manner of the real SDK's: the server, a misuse, the form itself.
constexpr int kInternetError = 2;
constexpr int kInvalidOperation = 3;
constexpr int kFormError = 1;

// These names are both written to state.json and compared on load, so changing one makes answers
// already saved under it unrecognisable and the player is asked again.
const char* AnswerName(ConsentFormAnswer answer) {
    return answer == ConsentFormAnswer::Consent ? "Consent" : "DoNotConsent";
}

// Both parameters are taken by value because they must live in the coroutine frame across the
// wait; a reference could dangle by the time it resumes.
engine::async::Task<void> AnswerLater(double delaySeconds, std::function<void()> answer) {
    co_await engine::async::DelayRealtime(delaySeconds);
    // The real SDK answers from its own thread; the game receives it through the scheduler.
    engine::async::Post(std::move(answer));
}

}  // namespace

DesktopConsentSdk::DesktopConsentSdk(DesktopConsentSettings settings,
                                     const std::filesystem::path& dataFolder,
                                     std::shared_ptr<IConsentFormPresenter> presenter)
    : _settings(std::move(settings)),
      _folder(desktop::SdkFolder(dataFolder, "consent")),
      _requests(_folder / "requests.jsonl"),
      _presenter(std::move(presenter)),
      _alive(std::make_shared<DesktopConsentSdk*>(this)) {
    // Tests the member, since the parameter has already been moved from.
    if (!_presenter) {
        throw std::invalid_argument("DesktopConsentSdk: a form presenter is required");
    }
    LoadStoredAnswer();
}

DesktopConsentSdk::~DesktopConsentSdk() = default;

void DesktopConsentSdk::Update(const ConsentRequestParameters& parameters, Completion onUpdated) {
    // Checked before anything is recorded, so a call that throws leaves no line in the request
    // file.
    if (engine::async::Scheduler::TryCurrent() == nullptr) {
        throw std::logic_error("DesktopConsentSdk::Update: no scheduler is current");
    }
    nlohmann::ordered_json line;
    line["time"] = desktop::UtcTimestamp();
    line["tagForUnderAgeOfConsent"] = parameters.tagForUnderAgeOfConsent;
    if (parameters.consentDebugSettings) {
        line["debugGeography"] = static_cast<int>(parameters.consentDebugSettings->debugGeography);
        line["testDeviceHashedIds"] = parameters.consentDebugSettings->testDeviceHashedIds;
    }
    _requests.Append(line);

    using Update = DesktopConsentSettings::InformationUpdate;
    // The request is already logged, but the updated flag stays as it was: with no earlier
    // success, a form request still ends in kInvalidOperation.
    if (_settings.informationUpdate == Update::None) {
        return;  // an unreachable server: the callback is never called
    }
    std::optional<FormError> error;
    if (_settings.informationUpdate == Update::Error) {
        error = FormError{kInternetError, _settings.errorMessage};
    }
    std::weak_ptr<DesktopConsentSdk*> alive = _alive;
    engine::async::Forget(AnswerLater(_settings.answerDelaySeconds,
                                      [alive, error, callback = std::move(onUpdated)] {
                                          const auto self = alive.lock();
                                          if (!self) {
                                              return;
                                          }
                                          // Set before the callback runs, so the callback can ask
                                          // for the form straight away. A failed update does not
                                          // clear the flag left by an earlier success.
                                          if (!error) {
                                              (*self)->_informationUpdated = true;
                                          }
                                          if (callback) {
                                              callback(error);
                                          }
                                      }),
                          "DesktopConsentSdk::Update");
}

// The order of the checks decides the outcome. With an update done, a stored answer and a
// formErrorMessage set, the caller gets success, because the stored answer is tested before the
// form error.
void DesktopConsentSdk::LoadAndShowConsentFormIfRequired(Completion onDismissed) {
    if (!_informationUpdated) {
        Deliver(std::move(onDismissed),
                FormError{kInvalidOperation, "Consent information has not been updated."});
        return;
    }
    if (!_settings.formRequired || _storedAnswer) {
        Deliver(std::move(onDismissed), std::nullopt);
        return;
    }
    if (!_settings.formErrorMessage.empty()) {
        Deliver(std::move(onDismissed), FormError{kFormError, _settings.formErrorMessage});
        return;
    }
    // A second request while the form is open gets an error of its own; the first one keeps its
    // callback and is still answered.
    if (_formShowing) {
        Deliver(std::move(onDismissed),
                FormError{kInvalidOperation, "A consent form is already being shown."});
        return;
    }
    _formShowing = true;
    std::weak_ptr<DesktopConsentSdk*> alive = _alive;
    // The lambda is mutable so that the callback can be moved out of it; this relies on the
    // presenter answering once.
    _presenter->Show([alive, callback = std::move(onDismissed)](ConsentFormAnswer answer) mutable {
        if (const auto self = alive.lock()) {
            (*self)->OnAnswered(answer, std::move(callback));
        }
    });
}

// The answer is stored before the dismissal is posted, so CanRequestAds already reflects it when
// the callback runs.
void DesktopConsentSdk::OnAnswered(ConsentFormAnswer answer, Completion onDismissed) {
    _formShowing = false;
    StoreAnswer(answer);
    Deliver(std::move(onDismissed), std::nullopt);
}

// Either choice counts as gathered: a stored DoNotConsent also yields canRequestAds. With
// formRequired on and no answer, the result is false even after a successful update.
bool DesktopConsentSdk::CanRequestAds() const {
    const bool gathered =
        _storedAnswer.has_value() || (_informationUpdated && !_settings.formRequired);
    return gathered && _settings.canRequestAds;
}

// Clears the update flag too, so the form needs a new successful Update. The error_code overload
// keeps a failed removal from throwing.
void DesktopConsentSdk::Reset() {
    _storedAnswer.reset();
    _informationUpdated = false;
    std::error_code error;
    std::filesystem::remove(_folder / "state.json", error);
}

// The lifetime check happens when the posted task runs, not when it is queued, so destroying the
// object in between drops the callback.
void DesktopConsentSdk::Deliver(Completion callback, std::optional<FormError> error) {
    if (!callback) {
        return;
    }
    std::weak_ptr<DesktopConsentSdk*> alive = _alive;
    engine::async::Post([alive, error = std::move(error), callback = std::move(callback)] {
        if (alive.lock()) {
            callback(error);
        }
    });
}

void DesktopConsentSdk::LoadStoredAnswer() {
    // A damaged file counts as no stored answer: the player is asked again.
    const auto answer = desktop::StoredString(_folder / "state.json", "answer");
    // An empty optional equals neither name, so a missing or unknown text leaves _storedAnswer
    // unset.
    if (answer == AnswerName(ConsentFormAnswer::Consent)) {
        _storedAnswer = ConsentFormAnswer::Consent;
    } else if (answer == AnswerName(ConsentFormAnswer::DoNotConsent)) {
        _storedAnswer = ConsentFormAnswer::DoNotConsent;
    }
}

void DesktopConsentSdk::StoreAnswer(ConsentFormAnswer answer) {
    _storedAnswer = answer;
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    nlohmann::ordered_json json;
    json["answer"] = AnswerName(answer);
    json["answeredAt"] = desktop::UtcTimestamp();
    const auto file = _folder / "state.json";
    const engine::files::AtomicFileWriter writer;
    writer.RemoveStrayTemporaries(file);
    // A failed write keeps the answer for this launch only; the next one asks again.
    (void)writer.Write(file, json.dump(2) + "\n");
}

}  // namespace quendle::sdk::consent
