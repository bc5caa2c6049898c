#pragma once
// The text forms of stored values: BigNumber as decimal text, timestamps as
// "yyyy-MM-dd HH:mm:ss" local wall-clock time. Each helper takes the store, or uses
// the engine's store when none is given.
#include <optional>
#include <string>

#include "core/bignumber.h"
#include "platform/services.h"

namespace fh {

// The stored BigNumber, or `def` when the key is missing or its text is damaged.
BigNumber getBigNumber(PrefsStore& store, const std::string& key, const BigNumber& def);
BigNumber getBigNumber(const std::string& key, const BigNumber& def);
void setBigNumber(PrefsStore& store, const std::string& key, const BigNumber& value);
void setBigNumber(const std::string& key, const BigNumber& value);

// Local seconds since 1970-01-01 00:00:00 (see WallClock) to and from the stored text.
// The text holds whole seconds; fractions are dropped.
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
