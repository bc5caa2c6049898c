#include "core/prefs_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/civil_date.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace fh {

namespace {

// The stored text of `key`; none when missing or of another kind (logged once).
std::optional<std::string> storedText(PrefsStore& store, const std::string& key, const char* meaning) {
    const auto stored = store.stored(key);
    if (!stored) return std::nullopt;
    if (stored->kind != StoredValue::Kind::Text) {
        logf("prefs: '{}' holds no text, so no {}; using the default", key, meaning);
        return std::nullopt;
    }
    return stored->s;
}

using Form = StoredRange::Form;

// Counts of things the scene holds (plants of a kind, a counter's stock, levels of a
// button): no scene holds more, and sums of a few of them stay far from wrapping.
constexpr double kMostOfAScene = 1000;
// Levels of an upgrade or item button.
constexpr double kMostLevels = 10000;
// The widest growth band ends below 300 taps.
constexpr double kMostGrowTaps = 299;
// Gold and prices: far beyond what play reaches, so amounts of thousands of digits read
// back while a runaway text does not.
constexpr std::size_t kMostDigits = 8192;
constexpr double kIntLowest = double(INT_MIN), kIntHighest = double(INT_MAX);

StoredRange whole(const char* prefix, const char* suffix, double lowest, double highest) {
    return {prefix, suffix, Form::Int, lowest, highest, 0};
}
StoredRange real(const char* prefix, const char* suffix, double lowest, double highest) {
    return {prefix, suffix, Form::Float, lowest, highest, 0};
}
StoredRange amount(const char* prefix, const char* suffix, double lowest) {
    return {prefix, suffix, Form::BigNumber, lowest, 0, kMostDigits};
}
StoredRange moment(const char* prefix, const char* suffix) { return {prefix, suffix, Form::Timestamp, 0, 0, 0}; }
StoredRange text(const char* prefix, const char* suffix) { return {prefix, suffix, Form::Text, 0, 0, 0}; }

// Every key the game uses. A null suffix marks a key of fixed text; otherwise a
// configured name stands between the prefix and the suffix.
const std::vector<StoredRange> kRanges = {
    // currencies and tuning
    amount("GoldFernhollow", nullptr, 0),
    amount("GoldPerClickFernhollow", nullptr, 1),
    whole("DiaCount_Fernhollow", nullptr, 0, kIntHighest),
    whole("PearlCount_Fernhollow", nullptr, 0, kIntHighest),
    // the auto-speed upgrade lowers it by hundredths from one tap a half second
    real("AutoSpeedFernhollow", nullptr, 0.005, 0.5),
    real("RarePercentFernhollow", nullptr, 0, 100),
    // the pot
    whole("GrowCurrent_Fernhollow", nullptr, 0, kMostGrowTaps),
    whole("GrowMax_Fernhollow", nullptr, 1, kMostGrowTaps),
    // energy: the maximum starts at 200 and only grows
    whole("currentenergyFernhollow", nullptr, 0, kIntHighest),
    whole("maxenergyFernhollow", nullptr, 200, kIntHighest),
    whole("upgradecountFernhollow", nullptr, 202, kIntHighest),
    whole("Recovery_Fernhollow", nullptr, 0, kIntHighest),
    whole("FreeDiaCheck_Fernhollow", nullptr, 0, 1),
    moment("EnergyTimer_Fernhollow", nullptr),
    // upgrade and item buttons: name + suffix
    whole("", "_level", 1, kMostLevels),
    whole("", "_compartlevel", 1, 7),
    amount("", "_cost", 0),
    amount("", "_ticketCost", 0),
    whole("", "_isPurchased", 0, 1),  // also the book's entries: save name + "Fernhollow_isPurchased"
    whole("", "_ticketPaid", 0, 1),
    whole("slidercurrent_Marbleton", "", 1, kMostLevels),
    // the book and the rare draw
    whole("FlowerCurrent_Fernhollow", nullptr, 0, kMostOfAScene),
    whole("LeafCurrent_Fernhollow", nullptr, 0, kMostOfAScene),
    whole("CactusCurrent_Fernhollow", nullptr, 0, kMostOfAScene),
    whole("RareCurrent_Fernhollow", nullptr, 0, kMostOfAScene),
    whole("DupCurrent_Fernhollow", nullptr, 0, kIntHighest),
    // the garden: one plant per owned entry of the four kinds
    text("TileListFernhollow", nullptr),
    whole("ObjChildCountFernhollow", nullptr, 0, 4 * kMostOfAScene),
    real("ZoomValue_Fernhollow", nullptr, 0.01, 1e6),
    real("ZoomValue_XFernhollow", nullptr, -1e6, 1e6),
    real("ZoomValue_YFernhollow", nullptr, -1e6, 1e6),
    // refill counters: "KEY_COUNT" + suffix and so on; the seed stock has its own maximum
    whole("KEY_COUNTFernhollowseedtimer", nullptr, 0, 10),
    whole("Maxcount_Fernhollowseedtimer", nullptr, 5, 10),
    whole("FreeDiaCheck_Fernhollowseedtimer", nullptr, 0, 1),
    whole("KEY_COUNT", "", 0, kMostOfAScene),
    whole("ADS_COUNT", "", 0, kMostOfAScene),
    moment("KEYTimer", ""),
    moment("GoHomeTimerStrFernhollow", nullptr),
    // rewards won and not yet collected, held until their button pays them (0: none);
    // the roulette's dearest slice pays 50
    whole("RoulettePrize_Fernhollow", nullptr, 0, 50),
    whole("GiftboxPrize_Quillnook", nullptr, 0, kIntHighest),
    amount("MoneyAdsPrize_Fernhollow", nullptr, 0),
    // the daily reward: days 0..7, 8 once the last is claimed; day name + "Typeint"
    whole("GetDailyFernhollow", nullptr, 0, 8),
    whole("", "TypeintQuillnook", 0, 1),
    moment("WEBSever_Time", nullptr),
    // quests
    whole("MainQuestLevel_Fernhollow", nullptr, 0, 15),
    whole("MainQuestClear_Fernhollow", nullptr, 0, 1),
    whole("GuideTutoLevel_Fernhollow", nullptr, 0, 3),
    whole("TutoCheck_Fernhollow", nullptr, 0, 1),
    // the shell: non-zero sound flags mute, and a dark mode other than 0 or 1 is left as
    // it is, so every value of these has a meaning
    whole("soundMuteCheckFernhollow", nullptr, kIntLowest, kIntHighest),
    whole("soundEffectCheckFernhollow", nullptr, kIntLowest, kIntHighest),
    whole("DarkModeCheckQuillnook", nullptr, kIntLowest, kIntHighest),
    whole("ReviewYesCheck2_Fernhollow", nullptr, 0, 1),
    // the last moment the game was seen running, for the welcome-back summary
    moment("LastPlayed_Fernhollow", nullptr),
    // the option panel's number format (0 letters, 1 scientific) and text size (0, 1 large)
    whole("NumberFormat_Fernhollow", nullptr, 0, 1),
    whole("TextSize_Fernhollow", nullptr, 0, 1),
    // the number-text test benches
    text("SAVE_GET_MONEY", nullptr),
};

bool startsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }
bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

const char* formName(Form form) {
    switch (form) {
    case Form::Int: return "integer";
    case Form::Float: return "float";
    case Form::BigNumber: return "whole number";
    case Form::Timestamp: return "timestamp";
    case Form::Text: return "text";
    }
    return "value";
}

bool inRange(const StoredRange* range, double v) {
    return !range || (v >= range->lowest && v <= range->highest);
}

}  // namespace

const std::vector<StoredRange>& storedRanges() { return kRanges; }

const StoredRange* storedRangeOf(const std::string& key) {
    const StoredRange* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& r : kRanges) {
        if (!r.suffix) {
            if (key == r.prefix) return &r;
            continue;
        }
        const std::size_t length = std::char_traits<char>::length(r.prefix) + std::char_traits<char>::length(r.suffix);
        // the configured name between them is never empty
        if (key.size() > length && startsWith(key, r.prefix) && endsWith(key, r.suffix) && length >= bestLength) {
            best = &r;
            bestLength = length;
        }
    }
    return best;
}

std::optional<int> storedInt(PrefsStore& store, const std::string& key) {
    if (!store.hasKey(key)) return std::nullopt;
    // two defaults tell an unreadable value from a stored one
    const int v = store.getInt(key, 0);
    if (v == 0 && store.getInt(key, 1) != 0) return std::nullopt;
    const StoredRange* range = storedRangeOf(key);
    if (!inRange(range, double(v))) {
        logf("prefs: '{}' holds {}, outside {}..{}; treating it as missing", key, v, range->lowest, range->highest);
        return std::nullopt;
    }
    return v;
}

int getStoredInt(PrefsStore& store, const std::string& key, int def) {
    const int v = store.getInt(key, def);
    const StoredRange* range = storedRangeOf(key);
    if (inRange(range, double(v))) return v;
    logf("prefs: '{}' holds {}, outside {}..{}; using {}", key, v, range->lowest, range->highest, def);
    return def;
}

int getStoredInt(const std::string& key, int def) { return getStoredInt(prefs(), key, def); }

float getStoredFloat(PrefsStore& store, const std::string& key, float def) {
    const float v = store.getFloat(key, def);
    const StoredRange* range = storedRangeOf(key);
    // NaN fails every comparison, so it never passes for a stored number
    if (std::isfinite(v) && inRange(range, double(v))) return v;
    logf("prefs: '{}' holds {}, not a {} the game writes; using {}", key, v, formName(Form::Float), def);
    return def;
}

float getStoredFloat(const std::string& key, float def) { return getStoredFloat(prefs(), key, def); }

int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

BigNumber getBigNumber(PrefsStore& store, const std::string& key, const BigNumber& def) {
    const auto text = storedText(store, key, "whole number");
    if (!text) return def;
    const StoredRange* range = storedRangeOf(key);
    if (range && range->form == Form::BigNumber && text->size() > range->mostDigits + 1) {
        logf("prefs: '{}' holds a number of {} characters, longer than the game writes; using {}", key,
             text->size(), def.toString());
        return def;
    }
    auto value = BigNumber::parse(*text);
    if (!value) {
        logf("prefs: '{}' holds '{}', not a whole number; using {}", key, *text, def.toString());
        return def;
    }
    if (range && range->form == Form::BigNumber && *value < BigNumber(static_cast<long long>(range->lowest))) {
        logf("prefs: '{}' holds {}, below {}; using {}", key, *text, range->lowest, def.toString());
        return def;
    }
    return *value;
}

BigNumber getBigNumber(const std::string& key, const BigNumber& def) { return getBigNumber(prefs(), key, def); }

void setBigNumber(PrefsStore& store, const std::string& key, const BigNumber& value) {
    store.setString(key, value.toString());
}

void setBigNumber(const std::string& key, const BigNumber& value) { setBigNumber(prefs(), key, value); }

namespace {

// The first and last second the text form holds: 0001-01-01 00:00:00 and
// 9999-12-31 23:59:59.
const double kFirstSecond = double(daysFromCivil(1, 1, 1)) * 86400.0;
const double kLastSecond = double(daysFromCivil(9999, 12, 31)) * 86400.0 + 86399.0;

}  // namespace

std::string formatTimestamp(double localSeconds) {
    // a NaN clock reads as the first second, like any time before it
    const double held = std::isnan(localSeconds) ? kFirstSecond : std::clamp(localSeconds, kFirstSecond, kLastSecond);
    const auto total = static_cast<long long>(std::floor(held));
    long long days = total / 86400;
    long long rest = total % 86400;
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    const CivilDate date = civilFromDays(days);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", date.year, date.month, date.day, rest / 3600,
                       rest / 60 % 60, rest % 60);
}

namespace {

// The digits at [pos, pos + count) as a number; none if any is not a digit.
std::optional<int> digitsAt(const std::string& text, std::size_t pos, std::size_t count) {
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

}  // namespace

std::optional<double> parseTimestamp(const std::string& text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const auto hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
    if (unsigned(*day) > daysInMonth(*year, unsigned(*month))) return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    const long long days = daysFromCivil(*year, unsigned(*month), unsigned(*day));
    return double(days * 86400 + *hour * 3600LL + *minute * 60LL + *second);
}

std::optional<double> getTimestamp(PrefsStore& store, const std::string& key) {
    const auto text = storedText(store, key, "timestamp");
    if (!text) return std::nullopt;
    if (auto t = parseTimestamp(*text)) return t;
    logf("prefs: '{}' holds '{}', not a timestamp; treating it as missing", key, *text);
    return std::nullopt;
}

std::optional<double> getTimestamp(const std::string& key) { return getTimestamp(prefs(), key); }

void setTimestamp(PrefsStore& store, const std::string& key, double localSeconds) {
    store.setString(key, formatTimestamp(localSeconds));
}

void setTimestamp(const std::string& key, double localSeconds) { setTimestamp(prefs(), key, localSeconds); }

std::optional<double> secondsSince(PrefsStore& store, const std::string& key, double now) {
    const auto then = getTimestamp(store, key);
    if (!then) return std::nullopt;
    return now - *then;
}

std::optional<double> secondsSince(const std::string& key) {
    return secondsSince(prefs(), key, wallClock().now());
}

}  // namespace fh
