/*
 * Turns the store's values into one text, and a pasted text back into values. Writing runs from
 * storeEntries to writeSave, which quotes keys and texts and ends with the sum line. readSave
 * works in a fixed order: size, line ends, head, version, sum, then the entries line by line; the
 * first problem ends it. valueProblem holds the rules for each key and serves both readSave and
 * checkStoredValue. Nothing here writes to the store.
 */
#include "core/save_code.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "core/bignumber.h"
#include "core/prefs_values.h"

namespace fh {

namespace {

// Both constants belong to the save format: with either one changed, codes already written no
// longer match their sum.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (char ch : text) {
        // The cast keeps a byte within 0 to 255. Where char is signed, a UTF-8 byte above 0x7f
        // would otherwise spread its sign into the upper bits and give a different sum than on
        // other platforms.
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    return h;
}

// Bytes from 0x80 up pass unchanged, so UTF-8 stays as it is. Control bytes without a short escape
// become two hex digits: byte 1 is written \x01. Each escape made here needs its case in unquote.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
            else out += ch;
        }
    }
    return out + "\"";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted text at `pos`; moves `pos` past it. False for anything else.
bool unquote(const std::string& line, std::size_t& pos, std::string& out) {
    // On failure `pos` and `out` may be left partly advanced, so a caller must not go on with
    // them.
    if (pos >= line.size() || line[pos] != '"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= line.size()) return false;
        switch (line[pos]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Both digits must lie within the line. Afterwards `pos` rests on the second digit,
            // and the loop's own step moves past it.
            if (pos + 2 >= line.size()) return false;
            const int hi = hexDigit(line[pos + 1]), lo = hexDigit(line[pos + 2]);
            if (hi < 0 || lo < 0) return false;
            out += char(hi * 16 + lo);
            pos += 2;
            break;
        }
        default: return false;
        }
    }
    return false;
}

// One "k KEY VALUE" line; false when it is not one.
bool readEntry(const std::string& line, std::pair<std::string, StoredValue>& entry) {
    if (line.size() < 4 || line[1] != ' ') return false;
    std::size_t pos = 2;
    if (!unquote(line, pos, entry.first)) return false;
    if (pos >= line.size() || line[pos] != ' ') return false;
    const std::string rest = line.substr(pos + 1);
    StoredValue& v = entry.second;
    switch (line[0]) {
    case 'i': {
        long long n = 0;
        std::size_t used = 0;
        try {
            n = std::stoll(rest, &used);
        } catch (...) {
            return false;
        }
        // stoll skips leading space and stops at the first character it can't use, so both ends
        // are checked: " 8" and "8x" are refused. Reading into a long long lets 2147483648 fail
        // the range test here instead of being cut down to an int.
        if (used != rest.size() || rest.empty() || std::isspace(static_cast<unsigned char>(rest[0])) || n < INT32_MIN ||
            n > INT32_MAX)
            return false;
        v.kind = StoredValue::Kind::Int;
        v.i = int(n);
        return true;
    }
    case 'f': {
        std::size_t used = 0;
        float f = 0;
        try {
            f = std::stof(rest, &used);
        } catch (...) {
            return false;
        }
        // stof also accepts "nan" and "inf"; those pass here and are turned down by valueProblem.
        if (used != rest.size() || rest.empty() || std::isspace(static_cast<unsigned char>(rest[0]))) return false;
        v.kind = StoredValue::Kind::Float;
        v.f = f;
        return true;
    }
    case 't': {
        std::size_t at = 0;
        if (!unquote(rest, at, v.s) || at != rest.size()) return false;
        v.kind = StoredValue::Kind::Text;
        return true;
    }
    default: return false;
    }
}

// `entries` stays empty, so the lines readSave had already accepted are dropped with the refusal.
SaveCheck refused(SaveProblem problem, std::string detail) {
    SaveCheck c;
    c.problem = problem;
    c.detail = std::move(detail);
    return c;
}

// The kind is tested before the value: an Int under a Float key is WrongKind even when its number
// would fit the range.
SaveProblem valueProblem(const std::string& key, const StoredValue& v) {
    const StoredRange* range = storedRangeOf(key);
    if (!range) return SaveProblem::UnknownKey;
    using Form = StoredRange::Form;
    using Kind = StoredValue::Kind;
    switch (range->form) {
    case Form::Int:
        if (v.kind != Kind::Int) return SaveProblem::WrongKind;
        // A double holds every 32-bit int exactly, so the comparison loses nothing.
        return double(v.i) >= range->lowest && double(v.i) <= range->highest ? SaveProblem::None : SaveProblem::OutOfRange;
    case Form::Float:
        if (v.kind != Kind::Float) return SaveProblem::WrongKind;
        return std::isfinite(v.f) && double(v.f) >= range->lowest && double(v.f) <= range->highest ? SaveProblem::None
                                                                                                    : SaveProblem::OutOfRange;
    case Form::BigNumber: {
        if (v.kind != Kind::Text) return SaveProblem::WrongKind;
        // The length is tested before parsing, so an oversized text is refused without building
        // its number. It is also the only upper limit here; `highest` is not consulted for a
        // BigNumber.
        if (v.s.size() > range->mostDigits + 1) return SaveProblem::OutOfRange;
        const auto n = BigNumber::parse(v.s);
        if (!n || *n < BigNumber(static_cast<long long>(range->lowest))) return SaveProblem::OutOfRange;
        return SaveProblem::None;
    }
    case Form::Timestamp:
        if (v.kind != Kind::Text) return SaveProblem::WrongKind;
        return parseTimestamp(v.s) ? SaveProblem::None : SaveProblem::OutOfRange;
    case Form::Text: return v.kind == Kind::Text ? SaveProblem::None : SaveProblem::WrongKind;
    }
    return SaveProblem::UnknownKey;
}

}  // namespace

SaveEntries storeEntries(PrefsStore& store) {
    std::vector<std::string> keys = store.keys();
    // Sorting makes the same stored values give the same text, whatever order the store lists its
    // keys in.
    std::sort(keys.begin(), keys.end());
    SaveEntries entries;
    for (const auto& key : keys)
        if (auto v = store.stored(key)) entries.emplace_back(key, std::move(*v));
    return entries;
}

std::string writeSave(const SaveEntries& entries) {
    std::string body = fmt::format("{} {}\n", kSaveHead, kSaveVersion);
    for (const auto& [key, v] : entries) {
        switch (v.kind) {
        case StoredValue::Kind::Int: body += "i " + quote(key) + " " + std::to_string(v.i) + "\n"; break;
        // the shortest text that reads back to the same float
        case StoredValue::Kind::Float: body += "f " + quote(key) + " " + fmt::format("{}", v.f) + "\n"; break;
        case StoredValue::Kind::Text: body += "t " + quote(key) + " " + quote(v.s) + "\n"; break;
        }
    }
    // The sum covers the body up to and including its last line end. It is padded to 16 digits
    // because readSave compares it as text, not as a number.
    return body + fmt::format("sum {:016x}\n", fnv1a(body));
}

std::string checkStoredValue(const std::string& key, const StoredValue& value) {
    switch (valueProblem(key, value)) {
    case SaveProblem::None: return "";
    case SaveProblem::UnknownKey: return "not a key of the game";
    case SaveProblem::WrongKind: return "not the kind the game keeps there";
    // Only OutOfRange can arrive here, since valueProblem returns no other problem.
    default: return "a value the game never writes there";
    }
}

SaveCheck readSave(const std::string& raw) {
    if (raw.size() > kMostSaveBytes) return refused(SaveProblem::TooLarge, "");
    // one line end, whatever system copied it; space around the whole is the clipboard's
    std::string text;
    text.reserve(raw.size());
    // The '\r' of a "\r\n" pair is dropped and a lone one becomes '\n': "a\r\nb\rc" reads as
    // "a\nb\nc". Stored values are not touched, because quote writes their line ends as escapes.
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text += raw[i] == '\r' ? '\n' : raw[i];
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return refused(SaveProblem::Empty, "");
    const auto last = text.find_last_not_of(" \t\n");
    // One line end is put back after trimming, so the searches for '\n' below find one even in a
    // single-line text.
    text = text.substr(first, last - first + 1) + "\n";

    // The space is part of the match, so the head word with other characters directly behind it is
    // NotASave.
    const std::string head = std::string(kSaveHead) + " ";
    if (text.rfind(head, 0) != 0) return refused(SaveProblem::NotASave, "");
    const auto headEnd = text.find('\n');
    const std::string version = text.substr(head.size(), headEnd - head.size());
    if (version != std::to_string(kSaveVersion)) {
        // At most 8 digits reach stoi, which therefore can't overflow. With version 1 current, "2"
        // is NewerVersion, while "0", "01" and "1a" are BadVersion.
        const bool number = !version.empty() && version.size() < 9 &&
                            std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (number && std::stoi(version) > kSaveVersion) return refused(SaveProblem::NewerVersion, version);
        return refused(SaveProblem::BadVersion, version);
    }
    // A save without entries is accepted: its sum line follows the head directly and sumAt equals
    // headEnd.
    const auto sumAt = text.rfind("\nsum ");
    if (sumAt == std::string::npos || sumAt < headEnd) return refused(SaveProblem::BadSum, "no checksum");
    const std::string body = text.substr(0, sumAt + 1);
    // The 6 left out are the five characters of "\nsum " and the final line end. With no entries
    // sumAt is 16 and the text 38 long, which leaves 16 digits from position 21. Anything after
    // the sum line lands in `sum` and makes it differ.
    const std::string sum = text.substr(sumAt + 5, text.size() - sumAt - 6);
    if (sum != fmt::format("{:016x}", fnv1a(body))) return refused(SaveProblem::BadSum, "");

    SaveCheck check;
    std::set<std::string> seen;
    std::istringstream lines(body.substr(headEnd + 1));
    std::string line;
    for (int number = 2; std::getline(lines, line); ++number) {
        std::pair<std::string, StoredValue> entry;
        if (!readEntry(line, entry)) return refused(SaveProblem::BadLine, "line " + std::to_string(number));
        // A repeated key is refused even when both values agree, so no rule is needed for which
        // one counts.
        if (!seen.insert(entry.first).second) return refused(SaveProblem::DoubleKey, entry.first);
        if (const SaveProblem p = valueProblem(entry.first, entry.second); p != SaveProblem::None)
            return refused(p, entry.first);
        // The move comes last, since the checks above still read the entry's key and value.
        check.entries.push_back(std::move(entry));
    }
    return check;
}

// `detail` is shown from BadLine on; for the version and sum problems it is left out of the text.
std::string saveProblemText(const SaveCheck& check, bool korean) {
    const std::string& d = check.detail;
    switch (check.problem) {
    case SaveProblem::None: return korean ? "세이브 코드를 불러왔습니다." : "The save code is loaded.";
    case SaveProblem::Empty: return korean ? "붙여 넣을 세이브 코드가 없습니다." : "There is no save code to paste.";
    case SaveProblem::NotASave: return korean ? "Fern Hollow의 세이브 코드가 아닙니다." : "This is not a Fern Hollow save code.";
    case SaveProblem::TooLarge: return korean ? "세이브 코드가 너무 큽니다." : "The save code is too large.";
    case SaveProblem::NewerVersion:
        return korean ? "더 새로운 버전의 게임에서 만든 세이브 코드입니다. 게임을 업데이트해 주세요."
                      : "The save code comes from a newer version of the game; update the game first.";
    case SaveProblem::BadVersion: return korean ? "세이브 코드의 버전을 알 수 없습니다." : "The save code's version is unknown.";
    case SaveProblem::BadSum:
        return korean ? "세이브 코드가 손상되었습니다 (체크섬 불일치)." : "The save code is damaged (its checksum does not match).";
    case SaveProblem::BadLine:
        return korean ? "세이브 코드가 손상되었습니다 (" + d + ")." : "The save code is damaged (" + d + ").";
    case SaveProblem::DoubleKey:
        return korean ? "세이브 코드에 같은 값이 두 번 있습니다: " + d : "The save code holds a value twice: " + d;
    case SaveProblem::UnknownKey:
        return korean ? "세이브 코드에 게임이 모르는 값이 있습니다: " + d : "The save code holds a value the game does not know: " + d;
    // The player gets one text for both cases; checkStoredValue tells them apart.
    case SaveProblem::WrongKind:
    case SaveProblem::OutOfRange:
        return korean ? "세이브 코드에 게임이 쓰지 않는 값이 있습니다: " + d : "The save code holds a value the game never writes: " + d;
    }
    return "";
}

}  // namespace fh
