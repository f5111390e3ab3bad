#pragma once

#include <functional>
#include <memory>

#include "sdk/consent/IConsentFormPresenter.h"

namespace quendle::sdk::consent {

/// A form that nobody sees: it answers `answer` after `delaySeconds` of real time on the current
/// scheduler (at least one frame later). For tests: the game shows its dialog, headless too.
class AutoAnswerConsentFormPresenter final : public IConsentFormPresenter {
public:
    explicit AutoAnswerConsentFormPresenter(ConsentFormAnswer answer = ConsentFormAnswer::Consent,
                                            double delaySeconds = 0.0);
    ~AutoAnswerConsentFormPresenter() override;

    void Show(std::function<void(ConsentFormAnswer answer)> onAnswered) override;

private:
    ConsentFormAnswer _answer;
    double _delaySeconds;
    std::shared_ptr<bool> _alive;
};

}  // namespace quendle::sdk::consent
