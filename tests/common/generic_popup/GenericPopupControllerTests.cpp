#include <gtest/gtest.h>

#include <memory>

#include "common/generic_popup/GenericPopup.h"
#include "common/generic_popup/GenericPopupController.h"
#include "engine/layout/ComponentRegistry.h"
#include "support/ScreenAssetsTest.h"

namespace quendle::common::generic_popup {
namespace {

using engine::async::CancellationToken;

class GenericPopupControllerTest : public quendle::testing::ScreenAssetsTest {
protected:
    void SetUp() override {
        ScreenAssetsTest::SetUp();
        engine::layout::ComponentRegistry::Global().Register<GenericPopup>("GenericPopup");
        controller = std::make_unique<GenericPopupController>(NewAssetProvider(), popupContainer);
        yesSubscription = controller->YesButtonClick().SubscribeScoped([this] { ++yes; });
        noSubscription = controller->NoButtonClick().SubscribeScoped([this] { ++no; });
        closedSubscription = controller->Closed().SubscribeScoped([this] { ++closed; });
        auto initialize = controller->Initialize("RestartPopup", CancellationToken::None());
        ASSERT_TRUE(FramesUntil([&] { return initialize.IsCompleted(); }));
        ASSERT_FALSE(initialize.IsFaulted());
        popup = controller->Popup();
        ASSERT_NE(popup, nullptr);
    }

    void TearDown() override {
        controller->Dispose();
        // Gives work that Dispose puts off a frame to run before the controller and the scene go
        // away.
        Frame();
        controller.reset();
        ScreenAssetsTest::TearDown();
    }

    // Advances 0.3 s, enough for the fade-in to end. A failed ASSERT in here leaves only this
    // helper, and the calling test goes on.
    void ShowFully() {
        auto show = controller->Show(CancellationToken::None());
        Advance(0.3);
        Frame();
        ASSERT_TRUE(show.IsCompleted());
        ASSERT_FALSE(show.IsFaulted());
    }

    std::unique_ptr<GenericPopupController> controller;
    GenericPopup* popup = nullptr;
    int yes = 0;
    int no = 0;
    int closed = 0;
    // The callbacks write to the counters above. Declared after them, the subscriptions are
    // destroyed first.
    engine::events::ScopedSubscription yesSubscription;
    engine::events::ScopedSubscription noSubscription;
    engine::events::ScopedSubscription closedSubscription;
};

TEST_F(GenericPopupControllerTest, LoadsHiddenIntoThePopupContainer) {
    EXPECT_TRUE(popup->GetNode().IsDescendantOf(mainCanvas->PopupContainer()));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FLOAT_EQ(popup->canvasGroup->Alpha(), 0.0F);
}

TEST_F(GenericPopupControllerTest, YesIsRaisedOnceAtOnceAndClosedWhenTheFadeOutEnds) {
    ShowFully();
    EXPECT_TRUE(popup->IsShown());
    EXPECT_FLOAT_EQ(popup->canvasGroup->Alpha(), 1.0F);

    Tap(popup->yesButton->GetNode());
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(closed, 0) << "the popup is still fading out";
    Advance(0.1);
    EXPECT_EQ(closed, 0);
    EXPECT_GT(popup->canvasGroup->Alpha(), 0.0F);
    // The fade-out is still running after 0.1 s and over after 0.25 s in total, so Closed has to
    // fall between the two steps.
    Advance(0.15);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->IsShown());

    // The buttons were disconnected by the answer.
    popup->yesButton->OnClick.Raise();
    // Raises the click event directly, without a tap, so it would reach a handler that was still
    // connected even though the popup is hidden.
    popup->noButton->OnClick.Raise();
    Advance(0.3);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(reported.empty());
}

TEST_F(GenericPopupControllerTest, CloseRaisesNoAnswerButClosed) {
    ShowFully();
    Tap(popup->closeButton->GetNode());
    Advance(0.25);
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(GenericPopupControllerTest, AShowDuringTheFadeOutCutsItShortQuietly) {
    ShowFully();
    Tap(popup->noButton->GetNode());
    EXPECT_EQ(no, 1);
    Advance(0.1);

    auto show = controller->Show(CancellationToken::None());
    // Longer than the rest of the fade-out and the new fade-in together, so a hide that was still
    // running would have raised Closed by now.
    Advance(0.5);
    EXPECT_TRUE(show.IsCompleted());
    EXPECT_EQ(closed, 0) << "no Closed for the cut-short hide";
    EXPECT_TRUE(popup->IsShown());
    EXPECT_FLOAT_EQ(popup->canvasGroup->Alpha(), 1.0F);
    EXPECT_TRUE(reported.empty()) << "the cut-short hide is a cancellation, not a failure";

    Tap(popup->yesButton->GetNode());
    // A handler connected twice by the second Show would make this count 2.
    EXPECT_EQ(yes, 1) << "the buttons are connected again, once";
    Advance(0.25);
    EXPECT_EQ(closed, 1);
}

TEST_F(GenericPopupControllerTest, SetDescriptionSetsTheQuestion) {
    controller->SetDescription("Start over?");
    EXPECT_EQ(popup->descriptionText->Text(), "Start over?");
}

TEST(GenericPopupControllerLifetime, ADisposeWithoutInitializeReleasesNothing) {
    auto canvas = std::make_shared<main::ui::MainCanvasPopupContainer>(
        std::make_shared<utils::instance_container::InstanceContainer<main::ui::MainCanvas>>());
    class Unused final : public asset_provider::IAssetProvider {
    public:
        engine::async::Task<std::shared_ptr<const void>> LoadUntyped(std::string,
                                                                     engine::assets::AssetType,
                                                                     CancellationToken) override {
            throw std::logic_error("not loaded");
        }
        void Dispose() override { ++disposed; }
        int disposed = 0;
    };
    auto provider = std::make_shared<Unused>();
    GenericPopupController controller(provider, canvas);
    EXPECT_NO_THROW(controller.Dispose());
    EXPECT_EQ(provider->disposed, 0);
    EXPECT_THROW(controller.SetDescription("x"), std::logic_error);
}

}  // namespace
}  // namespace quendle::common::generic_popup
