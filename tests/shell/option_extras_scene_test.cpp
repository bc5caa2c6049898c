// The option panel's save code and number format in the real scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/number_text.h"
#include "core/save_code.h"
#include "platform/prefs_sqlite.h"
#include "platform/store_backup.h"
#include "platform/ui.h"
#include "shell/shell_fixture.h"

namespace fh::testing {
namespace {

// Drives the option panel of the real scene through scripted presses: copying and pasting the save
// code, the number format and the text size. Each test starts the home screen, opens the panel,
// presses a control and then compares what the screen shows with what the store holds. The save
// code travels through the app's clipboard, so a test can read it there or swap it for a damaged
// one before pasting. Restarts show which settings come back from the store.
constexpr const char* kCopy = "/Canvas/OptionPanel/Card/SaveCode/Copy";
constexpr const char* kPaste = "/Canvas/OptionPanel/Card/SaveCode/Paste";
constexpr const char* kNumbers = "/Canvas/OptionPanel/Card/NumberFormatToggle";
constexpr const char* kGold = "/Canvas/TopBar/GoldChip/Count";

class OptionExtras : public ShellScene {
protected:
    // Without the two resets, a test ending in exponent style or large text would change the
    // labels and pictures of the next test in the same process.
    void TearDown() override {
        ShellScene::TearDown();
        setBigNumberStyle(BigNumberStyle::Letters);  // the style and size are the process's
        setLargeText(false);
    }
    void openOptions() { run("press /Canvas/TopBar/OptionButton\nframes 2"); }
    std::string toast() { return text("/Toast/Notice/Text"); }
    std::size_t backups() { return listBackups(dir.str()).size(); }
    // The screen as a PNG file's bytes.
    std::string shot(const std::string& name) {
        const std::string file = dir.str() + "/" + name;
        app->saveScreenshot(file);
        // Binary mode keeps the PNG bytes as they were written, so two shots can be compared as
        // plain strings.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(OptionExtras, CopySaveCodePutsTheWholeSavedGameOnTheClipboard) {
    startHome();
    setDia(33);
    openOptions();
    run(std::string("press ") + kCopy);
    const SaveCheck check = readSave(app->clipboard());
    ASSERT_TRUE(check.ok()) << saveProblemText(check, false);
    // The same entries must write the same text, so this one comparison covers every stored key.
    EXPECT_EQ(app->clipboard(), writeSave(storeEntries(store())));
    // The comparison above would also pass if clipboard and store both held an old count; finding
    // 33 proves the latest change went in.
    bool dia = false;
    for (const auto& [key, v] : check.entries) dia = dia || (key == "DiaCount_Fernhollow" && v.i == 33);
    EXPECT_TRUE(dia);
    EXPECT_EQ(toast(), "The save code is copied to the clipboard.");
}

// One refused paste: code receives the good save code just copied and returns what to put on the
// clipboard instead, and says is the toast expected in the given language.
struct BadPaste {
    const char* name;
    const char* language;
    std::string (*code)(const std::string& good);
    const char* says;
};

class OptionExtrasBadPaste : public OptionExtras, public ::testing::WithParamInterface<BadPaste> {};

TEST_P(OptionExtrasBadPaste, ChangesNothingAndSaysWhy) {
    startHome(GetParam().language);
    setDia(21);
    openOptions();
    run(std::string("press ") + kCopy);
    app->setClipboard(GetParam().code(app->clipboard()));
    // The copied code holds 21 and the game now holds 22, so a paste that slipped through would
    // show in the count. The snapshot must come after this change.
    setDia(22);
    const std::string before = writeSave(storeEntries(store()));
    const std::size_t backupsBefore = backups();
    run(std::string("press ") + kPaste + "\nframes 2");
    EXPECT_EQ(toast(), GetParam().says);
    EXPECT_EQ(writeSave(storeEntries(store())), before);
    EXPECT_EQ(dia(), 22);
    // A refused paste must stop before the backup step, or bad codes would fill the folder with
    // copies.
    EXPECT_EQ(backups(), backupsBefore);
    // the same scene plays on
    EXPECT_TRUE(active("/Canvas/OptionPanel"));
}

std::string oneDigitChanged(const std::string& good) {
    std::string bad = good;
    const auto at = bad.find("\"DiaCount_Fernhollow\" 21");
    // The quoted key takes 21 characters and the space one more, so offset 22 is the 2 and offset
    // 23 the 1: 21 becomes 29. The text still reads as a number and only the checksum can tell.
    bad[at + 23] = '9';
    return bad;
}
std::string cutShort(const std::string& good) { return good.substr(0, good.size() / 2); }
std::string nothing(const std::string&) { return ""; }
std::string tooManyDiamonds(const std::string&) {
    // writeSave gives this code a matching checksum, so it passes the damage check and is refused
    // for its value, -3, alone.
    return writeSave({{"DiaCount_Fernhollow", StoredValue{StoredValue::Kind::Int, -3, 0, ""}}});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionExtrasBadPaste,
    ::testing::Values(
        BadPaste{"OneDigit", "en", oneDigitChanged, "The save code is damaged (its checksum does not match)."},
        BadPaste{"CutShortKorean", "ko", cutShort, "세이브 코드가 손상되었습니다 (체크섬 불일치)."},
        BadPaste{"Empty", "en", nothing, "There is no save code to paste."},
        BadPaste{"OutOfRange", "en", tooManyDiamonds, "The save code holds a value the game never writes: DiaCount_Fernhollow"}),
    [](const ::testing::TestParamInfo<BadPaste>& c) { return std::string(c.param.name); });

TEST_F(OptionExtras, APastedCodeLoadsTheSceneAnewOnItAfterABackup) {
    startHome();
    setDia(5);
    // A copy of the entries is edited, so the store keeps its 5 diamonds until the paste replaces
    // them with 77.
    SaveEntries other = storeEntries(store());
    for (auto& [key, v] : other)
        if (key == "DiaCount_Fernhollow") v.i = 77;
    other.push_back({"PearlCount_Fernhollow", StoredValue{StoredValue::Kind::Int, 12, 0, ""}});
    openOptions();
    app->setClipboard(writeSave(other));
    const std::size_t backupsBefore = backups();
    run("wait 1.1");  // the backup of the paste falls in a second of its own
    // A single frame, so that the loading panel of the new scene is still up when it is checked.
    run(std::string("press ") + kPaste + "\nframes 1");
    EXPECT_TRUE(active("/Canvas/LoadingPanel"));
    EXPECT_FALSE(active("/Canvas/OptionPanel"));
    EXPECT_EQ(dia(), 77);
    EXPECT_EQ(store().getInt("PearlCount_Fernhollow"), 12);
    // the game as it was before the paste is kept
    const auto kept = listBackups(dir.str());
    ASSERT_EQ(kept.size(), backupsBefore + 1);
    // The front of the list is taken as the newest backup; it must hold the 5 diamonds from before
    // the paste, not the pasted 77.
    SqlitePrefs before(kept.front().path);
    EXPECT_EQ(before.getInt("DiaCount_Fernhollow"), 5);
}

TEST_F(OptionExtras, TheNumberFormatSwitchesEveryBigNumberAndIsKept) {
    startHome();
    // Digits past the third decimal are cut, not rounded: 1239999 is 1.239999 million and shows as
    // 1.239B, where rounding would give 1.240B. A stands for thousands and B for millions, as
    // 1.234A and 1.234e3 on the sample show.
    DataController::Instance().setGold(BigNumber::parse("1239999").value());
    frames(1);
    EXPECT_EQ(text(kGold), "1.239B");
    openOptions();
    EXPECT_EQ(text(std::string(kNumbers) + "/Sample"), "1.234A");
    run(std::string("press ") + kNumbers);
    EXPECT_EQ(text(std::string(kNumbers) + "/Sample"), "1.234e3");
    EXPECT_EQ(text(kGold), "1.239e6");
    EXPECT_EQ(store().getInt("NumberFormat_Fernhollow"), 1);
    run("restart\nframes 2");
    EXPECT_EQ(text(kGold), "1.239e6");
    // After a restart the daily panel comes up, and it has to be closed before the option button
    // is pressed.
    run("wait 2.1");
    closeDailyPanel();
    openOptions();
    run(std::string("press ") + kNumbers);
    EXPECT_EQ(text(kGold), "1.239B");
    EXPECT_EQ(store().getInt("NumberFormat_Fernhollow"), 0);
}

TEST_F(OptionExtras, TheTextSizeSwitchIsKeptInBothLanguages) {
    constexpr const char* kSize = "/Canvas/OptionPanel/Card/TextSizeToggle/Label";
    startHome("ko");
    openOptions();
    EXPECT_EQ(text(kSize), "보통");
    // Taken before the switch with the panel already open, so the text size is what should differ
    // between the two shots.
    const std::string before = shot("normal.png");
    run("press /Canvas/OptionPanel/Card/TextSizeToggle");
    EXPECT_TRUE(largeText());
    EXPECT_EQ(text(kSize), "크게");
    EXPECT_EQ(store().getInt("TextSize_Fernhollow"), 1);
    // every text the panel shows is drawn anew, larger
    EXPECT_NE(shot("large.png"), before);
    // the next start takes it from the store
    setLargeText(false);
    run("restart\nwait 2.1");
    closeDailyPanel();
    openOptions();
    EXPECT_TRUE(largeText());
    EXPECT_EQ(text(kSize), "크게");
    // The second press goes back to normal and stores 0, so the switch works both ways after a
    // restart too.
    run("press /Canvas/OptionPanel/Card/TextSizeToggle");
    EXPECT_FALSE(largeText());
    EXPECT_EQ(text(kSize), "보통");
    EXPECT_EQ(store().getInt("TextSize_Fernhollow"), 0);
}

TEST_F(OptionExtras, TheTextSizeSwitchSpeaksEnglish) {
    startHome("en");
    openOptions();
    EXPECT_EQ(text("/Canvas/OptionPanel/Card/TextSizeToggle/Label"), "Normal");
    EXPECT_EQ(text("/Canvas/OptionPanel/Card/TextSizeText"), "Text size");
    run("press /Canvas/OptionPanel/Card/TextSizeToggle");
    EXPECT_EQ(text("/Canvas/OptionPanel/Card/TextSizeToggle/Label"), "Large");
}

}  // namespace
}  // namespace fh::testing
