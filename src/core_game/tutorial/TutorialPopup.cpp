/*
 * Fits the tutorial popup to a board size and keeps its tip and page dots in step with the
 * scroller. Init picks the content, scroller and labels, then listens to that scroller's
 * OnChanged, whose slide number drives both the dots and the description.
 */
#include "core_game/tutorial/TutorialPopup.h"

#include "core_game/tutorial/TutorialSlides.h"

namespace quendle::core_game::tutorial {

// Points at the 3x3 tips from the start, so CurrentLabels has something to dereference before the
// first Init.
TutorialPopup::TutorialPopup() : _currentLabels(&TutorialSlides::LabelsFor(3)) {
    OnClose.Subscribe([] {});
}

void TutorialPopup::Awake() {
    for (const auto& button : closeButtons) {
        if (button) {
            _closeClicks.push_back(button->OnClick.SubscribeScoped([this] { Close(); }));
        }
    }
}

void TutorialPopup::Init(int levelSize) {
    if (content3x3) {
        content3x3->SetActive(levelSize == 3);
    }
    if (content4x4) {
        content4x4->SetActive(levelSize == 4);
    }
    if (content5x5) {
        content5x5->SetActive(levelSize == 5);
    }
    int steps = Steps3x3;
    if (levelSize == 4) {
        _currentScroller = scroller4x4;
        steps = Steps4x4;
    } else if (levelSize == 5) {
        _currentScroller = scroller5x5;
        steps = Steps5x5;
    } else {
        _currentScroller = scroller3x3;
    }
    _currentLabels = &TutorialSlides::LabelsFor(levelSize == 4 || levelSize == 5 ? levelSize : 3);

    // Size 4 keeps dots 0 to 5 and size 3 dots 0 and 1; size 5 has a single slide, so its dots are
    // all hidden.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (TutorialPoint* point = points[i].Get()) {
            point->GetNode().SetActive(static_cast<int>(i) < steps && levelSize != 5);
            point->SetStatus(i == 0);
        }
    }
    // Unhooks the scroller of the previous Init, which would otherwise go on changing the tip.
    _slideChanged.Reset();
    if (_currentScroller) {
        _currentScroller->Init(steps);
        _slideChanged = _currentScroller->OnChanged.SubscribeScoped(
            [this](int slide) { OnSlideChanged(slide); });
    }
    // Needed because the scroller's Init raises no OnChanged for slide 0.
    UpdateDescription(0);
}

void TutorialPopup::Close() {
    OnClose.Raise();
}

void TutorialPopup::OnSlideChanged(int slide) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        TutorialPoint* point = points[i].Get();
        if (point != nullptr && point->GetNode().ActiveSelf()) {
            point->SetStatus(static_cast<int>(i) == slide);
        }
    }
    UpdateDescription(slide);
}

// A slide without a label leaves the previous text standing.
void TutorialPopup::UpdateDescription(int slide) {
    if (description && slide >= 0 && static_cast<std::size_t>(slide) < _currentLabels->size()) {
        description->SetText((*_currentLabels)[static_cast<std::size_t>(slide)]);
    }
}

}  // namespace quendle::core_game::tutorial
