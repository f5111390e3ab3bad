/*
 * Writes texts into the bar's labels and switches the message panel, skipping each part the layout
 * left unset. The panel's active flag, not the text, decides whether a message counts as shown.
 */
#include "core_game/screen/HintBar.h"

namespace quendle::core_game::screen {

void HintBar::SetCaptions(const std::string& undo, const std::string& hint,
                          const std::string& redo) {
    if (undoCaption) {
        undoCaption->SetText(undo);
    }
    if (hintCaption) {
        hintCaption->SetText(hint);
    }
    if (redoCaption) {
        redoCaption->SetText(redo);
    }
}

void HintBar::ShowMessage(const std::string& text) {
    if (message) {
        message->SetText(text);
    }
    if (messagePanel) {
        messagePanel->SetActive(true);
    }
}

void HintBar::HideMessage() {
    if (messagePanel) {
        messagePanel->SetActive(false);
    }
    if (message) {
        message->SetText("");
    }
}

std::string HintBar::Message() const {
    // A missing panel does not count as hidden: with only the label set, its text is returned.
    if (!message || (messagePanel && !messagePanel->ActiveSelf())) {
        return {};
    }
    return message->Text();
}

}  // namespace quendle::core_game::screen
