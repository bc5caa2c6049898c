/*
 * Checks what the desktop does when the game opens a link or shares something. Two plain functions
 * are tested alone: the filter that decides which addresses count as web links, and the one that
 * builds the clipboard text. The fixture then shares through a real SDL clipboard and reads back
 * both the clipboard and the notice in the scene. It needs SDL's video subsystem, so its test is
 * skipped where none can be started.
 */
#include "platform/system_bridge_sdl.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/toast.h"
#include "platform/ui.h"
#include "support/bare_scene.h"

namespace fh {
namespace {

TEST(SystemBridgeSdl, OnlyPlainWebLinksAreHandedOn) {
    struct Case {
        const char* url;
        bool web;
    };
    // To pass, an address starts with a lower-case http or https scheme, has something after it
    // and holds no space or line break. A text that starts with dashes fails, so it cannot reach
    // another program as an option.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.fernhollow.idlegarden", true},
        {"http://example.org/", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"--version", false},
        {"", false},
        {"HTTPS://EXAMPLE.ORG", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWebLink(c.url), c.web) << c.url;
}

// The line break stands only between two filled parts; with one part empty there is no stray blank
// line.
TEST(SystemBridgeSdl, TheClipboardGetsTheSubjectLineThenTheText) {
    EXPECT_EQ(clipboardTextOf({"Fern Hollow", "https://x.org/a", "", ""}), "Fern Hollow\nhttps://x.org/a");
    EXPECT_EQ(clipboardTextOf({"Fern Hollow", "", "", ""}), "Fern Hollow");
    EXPECT_EQ(clipboardTextOf({"", "https://x.org/a", "", ""}), "https://x.org/a");
}

class DesktopShare : public testing::BareScene {
protected:
    void SetUp() override {
        // Skipping returns from here at once with videoUp still false, so TearDown does not shut
        // down a subsystem that never started.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
        videoUp = true;
        start(R"({"objects": [{"name": "Game"}]})");
        frames(1);
    }
    void TearDown() override {
        BareScene::TearDown();
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // SDL hands over a buffer that the caller must release with SDL_free, so the text is copied
    // first.
    std::string clipboard() {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }
    // A replaced notice can still be found after it is marked destroyed, so those are left out of
    // the count.
    std::vector<Toast*> notices() {
        std::vector<Toast*> shown;
        for (Toast* t : engine->scene().findComponents<Toast>())
            if (!t->gameObject().isDestroyed()) shown.push_back(t);
        return shown;
    }
    // Gives an empty string unless exactly one notice is up, so a leftover second one fails the
    // text checks too.
    std::string noticeText() {
        auto shown = notices();
        if (shown.size() != 1) return "";
        Text* text = shown[0]->gameObject().getComponentInChildren<Text>();
        return text ? text->text : "";
    }
    bool videoUp = false;
    SdlSystemBridge desktop{nullptr};
};

TEST_F(DesktopShare, TheNameAndLinkGoToTheClipboardAndANoticeSaysSoForAMoment) {
    desktop.share({"Fern Hollow", "https://example.org/fern", "Share Via", "Copied."});
    EXPECT_EQ(clipboard(), "Fern Hollow\nhttps://example.org/fern");
    EXPECT_EQ(noticeText(), "Copied.");
    frames(60);
    desktop.share({"Fern Hollow", "https://example.org/fern", "Share Via", "Copied again."});
    frames(1);
    EXPECT_EQ(notices().size(), 1u) << "a second notice takes the place of the first";
    EXPECT_EQ(noticeText(), "Copied again.");
    // The time runs from the second share. With the frame above, this stops 9 frames before the
    // end, and the 15 frames below go 6 past it. Had the first notice's clock been kept, it would
    // have run out 60 frames earlier.
    frames(int(Toast::kShownSeconds * 60) - 10);
    EXPECT_EQ(notices().size(), 1u);
    frames(15);
    EXPECT_TRUE(notices().empty()) << "the notice goes away by itself";
    EXPECT_EQ(clipboard(), "Fern Hollow\nhttps://example.org/fern");
}

}  // namespace
}  // namespace fh
