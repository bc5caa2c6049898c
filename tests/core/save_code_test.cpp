// The portable save: what it writes reads back the same, and every kind of damage is
// refused with its reason before anything could be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/save_code.h"

namespace fh {
namespace {

// Sets only the kind and its own field. The round trip test compares i, f and s whatever the kind,
// so the unused fields must also come back with their defaults.
StoredValue intValue(int v) {
    StoredValue s;
    s.kind = StoredValue::Kind::Int;
    s.i = v;
    return s;
}
StoredValue floatValue(float v) {
    StoredValue s;
    s.kind = StoredValue::Kind::Float;
    s.f = v;
    return s;
}
StoredValue textValue(const std::string& v) {
    StoredValue s;
    s.kind = StoredValue::Kind::Text;
    s.s = v;
    return s;
}

// A save of the game's keys, one of each kind and form.
SaveEntries sample() {
    // The gold is too long for any machine integer, and the last text holds a quote, a comma, a
    // backslash, a line break, a tab and a control byte, which a format of one line per entry must
    // escape. The OneDigitChanged case looks for the 12 of the first entry.
    return {{"DiaCount_Fernhollow", intValue(12)},
            {"AutoSpeedFernhollow", floatValue(0.49f)},
            {"GoldFernhollow", textValue("123456789012345678901234567890")},
            {"EnergyTimer_Fernhollow", textValue("2027-01-03 18:48:09")},
            {"TileListFernhollow", textValue("F0,\"odd\"\\\n\ttext\x01")}};
}

// `body` (the lines after the head) with a head and a correct sum.
std::string signedSave(const std::string& body) {
    // The head line is part of what is summed. `body` must end with a line break, or the sum would
    // land on its last line.
    std::string text = std::string(kSaveHead) + " 1\n" + body;
    // FNV-1a 64 over the lines before the sum
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and would
        // change the upper bits too.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char sum[32];
    // Padded with zeros to 16 hex digits, so a small sum keeps its width; with the word, the line
    // break and the final zero it takes 22 of the 32 bytes.
    std::snprintf(sum, sizeof sum, "sum %016llx\n", static_cast<unsigned long long>(h));
    return text + sum;
}

TEST(SaveCode, WhatItWritesReadsBackTheSame) {
    const SaveEntries entries = sample();
    const std::string text = writeSave(entries);
    const SaveCheck check = readSave(text);
    ASSERT_TRUE(check.ok()) << saveProblemText(check, false);
    // An ASSERT, because the loop below indexes `entries` by the positions of `check.entries`.
    ASSERT_EQ(check.entries.size(), entries.size());
    for (std::size_t i = 0; i < check.entries.size(); ++i) {
        const auto& [key, v] = check.entries[i];
        const auto& [wantKey, want] = entries[i];
        EXPECT_EQ(key, wantKey);
        EXPECT_EQ(int(v.kind), int(want.kind)) << key;
        EXPECT_EQ(v.i, want.i) << key;
        // Exact equality: the text must carry enough digits to give back the same float.
        EXPECT_EQ(v.f, want.f) << key;
        EXPECT_EQ(v.s, want.s) << key;
    }
    // every value stays on its line
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(entries.size() + 2));
}

TEST(SaveCode, ClipboardLineEndsAndSpaceAroundPass) {
    std::string text = writeSave(sample());
    std::string crlf;
    // The sum was made over plain line breaks, so the reader must not let the added carriage
    // returns count.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(readSave("  \n" + crlf + "\n\n  ").ok());
}

struct BadSave {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string text;
    SaveProblem problem;
};

class SaveCodeRefuses : public ::testing::TestWithParam<BadSave> {};

TEST_P(SaveCodeRefuses, WithItsReason) {
    const SaveCheck check = readSave(GetParam().text);
    EXPECT_EQ(int(check.problem), int(GetParam().problem)) << saveProblemText(check, false);
    // Nothing is handed over even when good lines come before the bad one, as in KeyTwice.
    EXPECT_TRUE(check.entries.empty());
    EXPECT_FALSE(saveProblemText(check, false).empty());
    EXPECT_FALSE(saveProblemText(check, true).empty());
}

// Replaces the first match only, in its own copy. If `from` does not occur, replace throws
// std::out_of_range, so a case cannot quietly run on an undamaged save.
std::string flipped(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Several cases break more than one rule and so fix the order of the checks. The oversized text
// has no head either, so size comes before the head; a changed version also spoils the sum, so the
// version comes before the sum. The signedSave cases have a matching sum, which lets the reader
// get as far as the line itself. 4294967296 is 2 to the 32nd and would wrap to 0 if it were
// squeezed into 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveCodeRefuses,
    ::testing::Values(
        BadSave{"Empty", " \n\t", SaveProblem::Empty},
        BadSave{"NotASave", "hello world", SaveProblem::NotASave},
        BadSave{"TooLarge", std::string(kMostSaveBytes + 1, 'x'), SaveProblem::TooLarge},
        BadSave{"NewerVersion", flipped(writeSave(sample()), "FernHollowSave 1", "FernHollowSave 2"), SaveProblem::NewerVersion},
        BadSave{"UnknownVersion", flipped(writeSave(sample()), "FernHollowSave 1", "FernHollowSave one"), SaveProblem::BadVersion},
        BadSave{"OneDigitChanged", flipped(writeSave(sample()), " 12\n", " 13\n"), SaveProblem::BadSum},
        BadSave{"SumCut", flipped(writeSave(sample()), "sum ", "sun "), SaveProblem::BadSum},
        BadSave{"LastLineLost", writeSave(sample()).substr(0, writeSave(sample()).rfind("sum")), SaveProblem::BadSum},
        BadSave{"BrokenLine", signedSave("i DiaCount_Fernhollow 3\n"), SaveProblem::BadLine},
        BadSave{"IntWithTail", signedSave("i \"DiaCount_Fernhollow\" 3x\n"), SaveProblem::BadLine},
        BadSave{"IntPast32Bits", signedSave("i \"DiaCount_Fernhollow\" 4294967296\n"), SaveProblem::BadLine},
        BadSave{"KeyTwice", signedSave("i \"DiaCount_Fernhollow\" 3\ni \"DiaCount_Fernhollow\" 4\n"), SaveProblem::DoubleKey},
        BadSave{"KeyTheGameDoesNotKnow", signedSave("i \"Cheat_Fernhollow\" 1\n"), SaveProblem::UnknownKey},
        BadSave{"TextWhereAnIntGoes", signedSave("t \"DiaCount_Fernhollow\" \"3\"\n"), SaveProblem::WrongKind},
        BadSave{"NegativeDiamonds", signedSave("i \"DiaCount_Fernhollow\" -5\n"), SaveProblem::OutOfRange},
        BadSave{"SeedsPastTheirMost", signedSave("i \"KEY_COUNTFernhollowseedtimer\" 11\n"), SaveProblem::OutOfRange},
        BadSave{"NotANumberSpeed", signedSave("f \"AutoSpeedFernhollow\" nan\n"), SaveProblem::OutOfRange},
        BadSave{"GoldNotANumber", signedSave("t \"GoldFernhollow\" \"12a\"\n"), SaveProblem::OutOfRange},
        BadSave{"NoTimestamp", signedSave("t \"EnergyTimer_Fernhollow\" \"yesterday\"\n"), SaveProblem::OutOfRange}),
    [](const ::testing::TestParamInfo<BadSave>& c) { return std::string(c.param.name); });

// KeyTwice begins with this same line, so its refusal comes from the second one alone.
TEST(SaveCode, TheSignedHelperMakesSavesTheReaderTakes) {
    // so that the refusals above are about their lines, not their sums
    EXPECT_TRUE(readSave(signedSave("i \"DiaCount_Fernhollow\" 3\n")).ok());
}

}  // namespace
}  // namespace fh
