#pragma once
// The text forms of stored values: BigNumber as decimal text, timestamps as
// "yyyy-MM-dd HH:mm:ss" local wall-clock time. Each helper takes the store, or uses
// the engine's store when none is given.
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/bignumber.h"
#include "platform/services.h"

namespace fh {

// What the game can ever write under a key. A key belongs to the entry whose fixed
// beginning and end it has (the configured names of instances stand between them).
// A stored value outside its entry is damaged data and reads as the key's default.
struct StoredRange {
    enum class Form { Int, Float, BigNumber, Timestamp, Text };
    const char* prefix;
    const char* suffix;
    Form form;
    double lowest = 0, highest = 0;  // Int and Float values; the value of a BigNumber
    std::size_t mostDigits = 0;      // BigNumber texts
};

// The entry of `key`; none for a key the game does not use.
const StoredRange* storedRangeOf(const std::string& key);
// Every entry, for the checks that every key the game writes has one.
const std::vector<StoredRange>& storedRanges();

// The stored integer or float of `key` when it is readable and within the key's
// range; `def` when it is missing or damaged (logged once per read).
int getStoredInt(PrefsStore& store, const std::string& key, int def);
int getStoredInt(const std::string& key, int def);
float getStoredFloat(PrefsStore& store, const std::string& key, float def);
float getStoredFloat(const std::string& key, float def);
// The stored integer; none when missing or damaged, for values whose absence means
// something of its own (a counter's first run).
std::optional<int> storedInt(PrefsStore& store, const std::string& key);

// Sums of counts and currencies stop at the ends of int instead of wrapping.
int saturatingAdd(int a, int b);

// The stored BigNumber, or `def` when the key is missing or its text is damaged.
BigNumber getBigNumber(PrefsStore& store, const std::string& key, const BigNumber& def);
BigNumber getBigNumber(const std::string& key, const BigNumber& def);
void setBigNumber(PrefsStore& store, const std::string& key, const BigNumber& value);
void setBigNumber(const std::string& key, const BigNumber& value);

// Local seconds since 1970-01-01 00:00:00 (see WallClock) to and from the stored text.
// The text holds whole seconds; fractions are dropped. A time before year 1 or after
// year 9999 is written as the first or last second the text can hold.
std::string formatTimestamp(double localSeconds);
// Only the exact form with a real date and time of day; none for anything else.
std::optional<double> parseTimestamp(const std::string& text);

// The stored timestamp; none when missing or damaged.
std::optional<double> getTimestamp(PrefsStore& store, const std::string& key);
std::optional<double> getTimestamp(const std::string& key);
void setTimestamp(PrefsStore& store, const std::string& key, double localSeconds);
void setTimestamp(const std::string& key, double localSeconds);

// Seconds from the stored timestamp to `now`; none when missing or damaged.
std::optional<double> secondsSince(PrefsStore& store, const std::string& key, double now);
// The same against the engine's wall clock.
std::optional<double> secondsSince(const std::string& key);

}  // namespace fh
