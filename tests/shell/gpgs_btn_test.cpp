// The share button, through the recorded system bridge.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "shell/gm.h"
#include "shell/gpgs_btn.h"
#include "shell/language_ctrl.h"
#include "support/bare_scene.h"
#include "support/temp_folder.h"

namespace fh::testing {
namespace {

// Presses a share button in a three-component scene and reads the requests that reach the recorded
// bridge. A click runs GPGSBtn.ShareShow, which only leaves a share pending; the request appears
// in bridge.shares once a frame has run. Each test therefore starts the scene, presses, runs a
// frame and then reads the list.
const char* const kShareScene = R"({"objects": [
      {"name": "Share", "components": [{"type": "GPGSBtn", "label": "./Label"},
                                       {"type": "Button", "onClick": [{"call": "GPGSBtn.ShareShow"}]}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})";

class ShareButton : public BareScene {
protected:
    void press() { component<Button>("/Share").click(); }
    std::string label() { return component<Text>("/Share/Label").text; }
    // Parsed from the run's own settings.json, so the expected link follows that file instead of
    // being repeated here.
    std::string storePage() { return storeLinksFrom(*resources().text("settings.json")).thisGame; }
};

TEST_F(ShareButton, EachPressSharesTheNameAndStorePageAtTheEndOfItsFrame) {
    start(kShareScene);
    frames(1);
    EXPECT_EQ(label(), "Share");
    press();
    press();
    EXPECT_TRUE(bridge.shares.empty()) << "the share waits for the end of the frame";
    frames(1);
    ASSERT_EQ(bridge.shares.size(), 2u) << "two quick presses share twice";
    for (const ShareRequest& r : bridge.shares) {
        EXPECT_EQ(r.subject, "Fern Hollow");
        EXPECT_EQ(r.text, storePage());
        // rfind from position 0 is a starts-with test. It also rules out an empty link, which the
        // equality above would accept if both sides were empty.
        EXPECT_EQ(r.text.rfind("https://", 0), 0u);
        EXPECT_EQ(r.chooserTitle, "Share Via");
        EXPECT_EQ(r.copiedNotice, "The game's name and link are copied to the clipboard.");
    }
    // Three idle frames must add nothing: a pending share is used up when it is sent.
    frames(3);
    EXPECT_EQ(bridge.shares.size(), 2u);
}

TEST_F(ShareButton, KoreanRunsShareWithKoreanWords) {
    start(kShareScene);
    // the language alone, as a component made in code
    find("/Share")->addComponent<Language_Ctrl>()->LanguageCode = kKoreanLanguageCode;
    frames(1);
    EXPECT_EQ(label(), "공유하기");
    press();
    frames(1);
    ASSERT_EQ(bridge.shares.size(), 1u);
    EXPECT_EQ(bridge.shares[0].subject, "펀 할로우") << "the Korean title, not the English name";
    EXPECT_EQ(bridge.shares[0].chooserTitle, "공유하기");
    EXPECT_EQ(bridge.shares[0].copiedNotice, "게임 이름과 링크를 클립보드에 복사했습니다.");
}

TEST_F(ShareButton, WithoutAStorePageInTheSettingsOnlyTheNameIsShared) {
    TempFolder noSettings;
    // The run reads its resources from an empty folder, so no store link can be found and the
    // notice leaves out the link.
    start(kShareScene, noSettings.path().string());
    press();
    frames(1);
    ASSERT_EQ(bridge.shares.size(), 1u);
    EXPECT_EQ(bridge.shares[0].text, "");
    EXPECT_EQ(bridge.shares[0].copiedNotice, "The game's name is copied to the clipboard.");
}

}  // namespace
}  // namespace fh::testing
