/*
 * Builds the consent form as a node tree in code and reports which of its two buttons was tapped.
 * Show assembles a root with a dimming layer and a card, fills the card from top to bottom, and
 * gives the finished tree to the scene. Both buttons share one PendingAnswer, which outlives the
 * Show call because the click handlers hold it. The first tap goes through it: the form is
 * destroyed, then the caller's callback runs.
 */
#include "sdk/consent/dialog/ConsentDialogPresenter.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/render/Color.h"
#include "engine/render/FontWeight.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextAnchor.h"

namespace quendle::sdk::consent::dialog {

namespace {

using engine::geometry::Vector2;
using engine::render::Color;
using engine::render::FontWeight;
using engine::scene::Node;
using engine::ui::TextAnchor;

constexpr float CardWidth = 920.0F;
constexpr float CardHeight = 1080.0F;
constexpr float Padding = 70.0F;
constexpr float ButtonHeight = 124.0F;
// 920 - 2 * 70 = 780 units, the width of the buttons and of the text rows.
constexpr float ContentWidth = CardWidth - 2 * Padding;

constexpr Color Accent() {
    return Color::FromHex(0x2F6FEBFF);
}
constexpr Color Ink() {
    return Color::FromHex(0x1E2233FF);
}
constexpr Color Body() {
    return Color::FromHex(0x5A6075FF);
}
constexpr Color Muted() {
    return Color::FromHex(0x9AA0B4FF);
}

// A child of `parent` whose top edge is `top` units below the parent's, centred horizontally.
Node& Row(Node& parent, std::string name, float top, Vector2 size) {
    // Pivot and anchor are both the middle of the top edge, so `top` is a plain distance
    // downwards: a row with top 734 and height 124 covers 734 to 858 of its parent. The parent
    // takes ownership of the node, and the returned reference is good while the node stays in the
    // tree.
    auto node = std::make_unique<Node>(std::move(name));
    node->Transform().SetPivot({0.5F, 0.0F});
    node->Transform().SetFixed({0.5F, 0.0F}, {0.0F, top}, size);
    return parent.AddChild(std::move(node));
}

engine::ui::Label& Text(Node& node, std::string text, float size, FontWeight weight, Color color,
                        TextAnchor alignment) {
    auto& label = node.AddComponent<engine::ui::Label>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetFontWeight(weight);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // Labels lie over the button backgrounds; left as a raycast target, a caption could take the
    // tap meant for its button.
    label.SetRaycastTarget(false);
    return label;
}

engine::ui::Button& MakeButton(Node& card, std::string name, float top, std::string caption,
                               bool primary) {
    Node& node = Row(card, std::move(name), top, {ContentWidth, ButtonHeight});
    auto& background = node.AddComponent<engine::ui::Image>();
    // Half the height, 62 units, rounds the ends into full half circles.
    background.SetCornerRadius(ButtonHeight * 0.5F);
    if (primary) {
        background.SetColor(Accent());
        background.SetShadow(Accent().WithAlpha(0.30F), 18, {0, 8});
    } else {
        background.SetColor(Color::White());
        background.SetOutline(Accent(), 4);
    }
    auto& button = node.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&background);
    button.SetPressedColor(Color::FromRgba8(205, 212, 232));
    auto label = std::make_unique<Node>("Label");
    // The caption fills the whole button, so centring the text in its node centres it on the
    // button.
    label->Transform().SetStretch();
    Text(node.AddChild(std::move(label)), std::move(caption), 42, FontWeight::SemiBold,
         primary ? Color::White() : Accent(), TextAnchor::MiddleCenter);
    return button;
}

// Shared by both buttons: the first answer closes the form and is reported; later taps (the
// form is still there until the end of the frame) do nothing.
struct PendingAnswer {
    std::function<void(ConsentFormAnswer)> onAnswered;
    engine::scene::Ref<Node> form;
    engine::scene::Scene* scene = nullptr;
    bool answered = false;

    // Needs a non-empty `onAnswered`, since calling an empty std::function throws. The callback
    // runs last, when the form is already marked answered and handed over for destruction.
    void Answer(ConsentFormAnswer answer) {
        if (answered) {
            return;
        }
        answered = true;
        if (Node* node = form.Get()) {
            scene->Destroy(*node);
        }
        // Moved to a local so that whatever the callback captured is released when this call
        // returns, although the click handlers may keep this object alive longer.
        auto callback = std::move(onAnswered);
        onAnswered = nullptr;
        callback(answer);
    }
};

}  // namespace

ConsentDialogPresenter::ConsentDialogPresenter(engine::scene::Scene& scene,
                                               ConsentDialogTexts texts)
    : _scene(&scene), _texts(std::move(texts)) {}

// Each call builds a new form with its own pending answer; nothing here checks whether an earlier
// one is still open. `onAnswered` is only stored during the call and runs from a button's click.
void ConsentDialogPresenter::Show(std::function<void(ConsentFormAnswer)> onAnswered) {
    auto root = std::make_unique<Node>(RootName);
    root->Transform().SetStretch();
    root->AddComponent<engine::ui::Canvas>().SetSortingOrder(SortingOrder);
    root->AddComponent<engine::ui::GraphicRaycaster>();

    // Stretched over the whole root, so the area around the card is blocked as well as dimmed.
    auto dim = std::make_unique<Node>("Dim");
    dim->Transform().SetStretch();
    dim->AddComponent<engine::ui::InputBlocker>().SetColor(
        Color::FromHex(0x0B0E1AFF).WithAlpha(0.55F));
    root->AddChild(std::move(dim));

    auto cardNode = std::make_unique<Node>("Card");
    cardNode->Transform().SetPivot({0.5F, 0.5F});
    cardNode->Transform().SetFixed({0.5F, 0.5F}, {0.0F, 0.0F}, {CardWidth, CardHeight});
    auto& tile = cardNode->AddComponent<engine::ui::Image>();
    tile.SetColor(Color::White());
    tile.SetCornerRadius(48);
    tile.SetShadow(Color::FromHex(0x000000FF).WithAlpha(0.25F), 36, {0, 14});
    Node& card = root->AddChild(std::move(cardNode));

    // Running offset from the card's top edge. Each step adds a row's height and the gap after it:
    // the caption starts at 64, the icon at 144, the title at 320 and the message at 428.
    float top = 64.0F;
    Text(Row(card, "Caption", top, {ContentWidth, 36}), _texts.caption, 26, FontWeight::SemiBold,
         Muted(), TextAnchor::MiddleCenter);
    top += 36 + 44;

    Node& icon = Row(card, "Icon", top, {132, 132});
    auto& disc = icon.AddComponent<engine::ui::Image>();
    disc.SetColor(Accent().WithAlpha(0.12F));
    // Half of 132 makes the square a circle; the inner mark does the same with 24 of 48.
    disc.SetCornerRadius(66);
    disc.SetRaycastTarget(false);
    auto mark = std::make_unique<Node>("Mark");
    mark->Transform().SetPivot({0.5F, 0.5F});
    mark->Transform().SetFixed({0.5F, 0.5F}, {0.0F, 0.0F}, {48, 48});
    auto& dot = mark->AddComponent<engine::ui::Image>();
    dot.SetColor(Accent());
    dot.SetCornerRadius(24);
    dot.SetRaycastTarget(false);
    icon.AddChild(std::move(mark));
    top += 132 + 44;

    Text(Row(card, "Title", top, {ContentWidth, 72}), _texts.title, 58, FontWeight::Bold, Ink(),
         TextAnchor::MiddleCenter);
    top += 72 + 36;

    auto& message = Text(Row(card, "Message", top, {ContentWidth, 270}), _texts.message, 37,
                         FontWeight::Regular, Body(), TextAnchor::UpperCenter);
    // The message is longer than one line of 780 units, so it has to wrap within its 270 unit high
    // row.
    message.SetWrap(true);

    // Counted from the card's bottom edge: 1080 - 70 - 248 - 28 = 734, with the second button at
    // 886, ending at 1010. The message row ends at 698, so 36 units stay free; a taller message or
    // button must fit into that gap.
    const float buttonsTop = CardHeight - Padding - 2 * ButtonHeight - 28;
    engine::ui::Button& consent = MakeButton(card, "Consent", buttonsTop, _texts.consent, true);
    engine::ui::Button& decline = MakeButton(card, "DoNotConsent", buttonsTop + ButtonHeight + 28,
                                             _texts.doNotConsent, false);

    // One shared object rather than one per button, so that an answer through either button also
    // silences the other.
    auto pending = std::make_shared<PendingAnswer>();
    pending->onAnswered = std::move(onAnswered);
    pending->scene = _scene;
    consent.OnClick.Subscribe([pending] { pending->Answer(ConsentFormAnswer::Consent); });
    decline.OnClick.Subscribe([pending] { pending->Answer(ConsentFormAnswer::DoNotConsent); });

    Node& form = _scene->Instantiate(std::move(root), nullptr);
    // Can be set only now, after the scene has taken the tree. The handlers subscribed above see
    // it because they hold the same object.
    pending->form = form;
}

}  // namespace quendle::sdk::consent::dialog
