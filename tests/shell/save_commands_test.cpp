// The saved game by hand, through the real binary: a save carried to a fresh folder
// holds the same values, a bad one changes nothing and says why, and a backup comes back
// only by the name the list gave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/save_code.h"
#include "platform/prefs_sqlite.h"
#include "platform/store_backup.h"
#include "shell/save_commands.h"
#include "support/binary_run.h"

namespace fh::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets a temporary folder of its own and runs the game as a separate process, so what
// passes between runs is what lies on disk.
class SaveCommands : public ::testing::Test {
protected:
    std::string data(const std::string& name) { return dir.str() + "/" + name; }
    // Callers give the options alone; the path of the binary is put in front as the first
    // argument.
    BinaryRun game(std::vector<std::string> args) {
        args.insert(args.begin(), FH_BINARY);
        return spawnGame(dir, std::move(args));
    }
    // A saved game with a little of everything, written as the game writes it.
    void playedGame(const std::string& folder) {
        SqlitePrefs prefs(folder + "/prefs.sqlite");
        prefs.setInt("DiaCount_Fernhollow", 42);
        prefs.setFloat("AutoSpeedFernhollow", 0.37f);
        prefs.setString("GoldFernhollow", "98765432109876543210");
        prefs.setString("TileListFernhollow", "F0,L3,R1");
        prefs.setString("EnergyTimer_Fernhollow", "2027-01-02 10:00:00");
        prefs.setInt("KEY_COUNTFernhollowseedtimer", 2);
    }
    // Returns the text of the save so that two exports can be compared. The status is checked with
    // EXPECT because a function that returns a value cannot use the ASSERT macros.
    std::string exported(const std::string& folder, const std::string& file) {
        auto r = game({"--export-save", file, "--data-dir", folder});
        EXPECT_EQ(r.status, 0) << r.err;
        return fileText(file);
    }
    TempDir dir;
};

// Comparing the second export with the first covers all the stored keys at once. The direct reads
// after it check an int, a float and a string through the store itself.
TEST_F(SaveCommands, ExportThenImportOnAFreshFolderGivesTheSameValues) {
    playedGame(data("old"));
    const std::string save = exported(data("old"), data("game.save"));
    auto r = game({"--import-save", data("game.save"), "--data-dir", data("new")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The target folder held no store before, and the import still reports a backup.
    EXPECT_NE(r.out.find("backed up as prefs-"), std::string::npos) << r.out;
    EXPECT_EQ(exported(data("new"), data("again.save")), save);
    SqlitePrefs prefs(data("new") + "/prefs.sqlite");
    EXPECT_EQ(prefs.getInt("DiaCount_Fernhollow"), 42);
    EXPECT_EQ(prefs.getFloat("AutoSpeedFernhollow"), 0.37f);
    // This amount has 20 digits and exceeds the range of a 64-bit integer, so it must come through
    // as text, digit for digit.
    EXPECT_EQ(prefs.getString("GoldFernhollow"), "98765432109876543210");
}

// Tells replacing from merging: the count 7 must become 42, and the 300 pearls, which the save
// lacks, must disappear. Both old values must then be found in the backup.
TEST_F(SaveCommands, AnImportReplacesTheWholeStoreAfterABackupOfIt) {
    playedGame(data("old"));
    exported(data("old"), data("game.save"));
    {
        // The scope closes the store before the game process opens the same file.
        SqlitePrefs prefs(data("new") + "/prefs.sqlite");
        prefs.setInt("DiaCount_Fernhollow", 7);
        prefs.setInt("PearlCount_Fernhollow", 300);  // not in the save: it goes
    }
    ASSERT_EQ(game({"--import-save", data("game.save"), "--data-dir", data("new")}).status, 0);
    {
        SqlitePrefs prefs(data("new") + "/prefs.sqlite");
        EXPECT_EQ(prefs.getInt("DiaCount_Fernhollow"), 42);
        EXPECT_FALSE(prefs.hasKey("PearlCount_Fernhollow"));
    }
    // the store as it was is in the backup the import made
    const auto backups = listBackups(data("new"));
    // Exactly one backup, and an ASSERT because the next line indexes the list.
    ASSERT_EQ(backups.size(), 1u);
    SqlitePrefs before(backups[0].path);
    EXPECT_EQ(before.getInt("DiaCount_Fernhollow"), 7);
    EXPECT_EQ(before.getInt("PearlCount_Fernhollow"), 300);
}

TEST_F(SaveCommands, ADamagedSaveChangesNothingAndSaysWhy) {
    playedGame(data("old"));
    std::string save = exported(data("old"), data("game.save"));
    // Swaps one digit and keeps the length, so the save still looks well formed and the checksum
    // has to catch the change. If the text were not found, replace would throw, so the test cannot
    // go on with an undamaged save.
    save.replace(save.find(" 42\n"), 4, " 43\n");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game reads it.
    std::ofstream(data("bad.save")) << save;
    {
        SqlitePrefs prefs(data("new") + "/prefs.sqlite");
        prefs.setInt("DiaCount_Fernhollow", 7);
    }
    auto r = game({"--import-save", data("bad.save"), "--data-dir", data("new")});
    EXPECT_EQ(r.status, kSaveRefused);
    EXPECT_NE(r.err.find("checksum"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Nothing changed"), std::string::npos) << r.err;
    // The refusal must come before the backup step, so a bad save leaves no backup behind.
    EXPECT_TRUE(listBackups(data("new")).empty());
    SqlitePrefs prefs(data("new") + "/prefs.sqlite");
    EXPECT_EQ(prefs.getInt("DiaCount_Fernhollow"), 7);

    // An unreadable file ends with the same status as a damaged one; the message tells them apart.
    auto missing = game({"--import-save", data("nowhere.save"), "--data-dir", data("new")});
    EXPECT_EQ(missing.status, kSaveRefused);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

TEST_F(SaveCommands, ABackupComesBackByItsListedNameOnly) {
    playedGame(data("game"));
    std::string error;
    // Taken while the count is still 42. The store is then set to 1, so the restore at the end has
    // a visible effect.
    ASSERT_TRUE(makeBackup(data("game") + "/prefs.sqlite", data("game"), 1.7e11, error)) << error;
    {
        SqlitePrefs prefs(data("game") + "/prefs.sqlite");
        prefs.setInt("DiaCount_Fernhollow", 1);
    }
    auto list = game({"--list-backups", "--data-dir", data("game")});
    ASSERT_EQ(list.status, 0) << list.err;
    // The name is the first word of the listing, up to the first space.
    const std::string name = list.out.substr(0, list.out.find(' '));
    EXPECT_EQ(name.rfind("prefs-", 0), 0u) << list.out;

    // A full path, a path that climbs out of the folder and a file name that is no backup's: the
    // option takes a bare listed name and no path.
    for (const std::string& wrong : {data("game") + "/backups/" + name, "../" + name, std::string("prefs.sqlite")}) {
        auto r = game({"--restore-backup", wrong, "--data-dir", data("game")});
        EXPECT_EQ(r.status, kSaveRefused) << wrong;
        EXPECT_NE(r.err.find("not a backup name"), std::string::npos) << r.err;
    }
    auto r = game({"--restore-backup", name, "--data-dir", data("game")});
    ASSERT_EQ(r.status, 0) << r.err;
    SqlitePrefs prefs(data("game") + "/prefs.sqlite");
    EXPECT_EQ(prefs.getInt("DiaCount_Fernhollow"), 42);
    // the store it replaced is kept beside, never deleted
    bool kept = false;
    // Matches the start of the name alone, so the rest of it may vary.
    for (const auto& e : fs::directory_iterator(data("game")))
        kept = kept || e.path().filename().string().rfind("prefs.replaced-", 0) == 0;
    EXPECT_TRUE(kept);
}

TEST_F(SaveCommands, TheHelpListsThemAndOneRunTakesOne) {
    auto help = game({"--help"});
    ASSERT_EQ(help.status, 0);
    for (const char* option : {"--export-save FILE", "--import-save FILE", "--list-backups", "--restore-backup NAME"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // Status 2 stands for a wrong command line: two save commands at once, a missing value, or an
    // unknown option.
    auto two = game({"--export-save", data("a.save"), "--list-backups"});
    EXPECT_EQ(two.status, 2);
    EXPECT_NE(two.err.find("one of"), std::string::npos) << two.err;
    auto none = game({"--import-save"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("needs a value"), std::string::npos) << none.err;
    auto unknown = game({"--export-save", data("a.save"), "--colour", "red"});
    EXPECT_EQ(unknown.status, 2);
    // Two of the runs above named this file, so its absence shows that the options are checked
    // before anything is exported.
    EXPECT_FALSE(fs::exists(data("a.save")));
}

// Plain text under the store's name must end with status 4 and leave no output file that could
// pass for a save.
TEST_F(SaveCommands, AnotherProgramsDatabaseIsNotExported) {
    fs::create_directories(data("foreign"));
    std::ofstream(data("foreign") + "/prefs.sqlite") << "not a database at all, only some text";
    auto r = game({"--export-save", data("out.save"), "--data-dir", data("foreign")});
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_FALSE(fs::exists(data("out.save")));
}

}  // namespace
}  // namespace fh::testing
