/*
 * Wraps a prefs store and logs each set as tab-separated lines: "try" before the value is passed
 * on, "done" once the store reads it back unchanged. The typed setters turn their value into text
 * and meet in set, which queues it; confirm compares the queue with the store after a lone set or
 * at the end of the outermost batch. A try without a done is thus a set not confirmed to be
 * stored.
 */
#include "platform/store_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include <fmt/format.h>

#include "platform/log.h"

namespace fh {

namespace {

// Keeps an entry on one line with its tabs as separators. Backslashes are doubled so that a real
// tab and a typed backslash followed by t stay distinct.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

// These words must match the ones the setters pass, since confirm compares them.
const char* kindWord(StoredValue::Kind kind) {
    switch (kind) {
    case StoredValue::Kind::Int: return "int";
    case StoredValue::Kind::Float: return "float";
    case StoredValue::Kind::Text: return "text";
    }
    return "?";
}

}  // namespace

std::string storeLogFloat(float value) {
    if (std::isnan(value)) return "nan";
    return fmt::format("{:.9g}", double(value));
}

std::string storeLogValue(const StoredValue& value) {
    switch (value.kind) {
    case StoredValue::Kind::Int: return std::to_string(value.i);
    case StoredValue::Kind::Float: return storeLogFloat(value.f);
    case StoredValue::Kind::Text: return value.s;
    }
    return "";
}

LoggedPrefs::LoggedPrefs(std::unique_ptr<PrefsStore> inner, const std::string& logFile)
    : ForwardingPrefs(std::move(inner)) {
    // Appending keeps what earlier runs logged. If this fails, write does nothing and sets still
    // reach the store.
    fd_ = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) logf("prefs: cannot write the store log '{}'", logFile);
}

LoggedPrefs::~LoggedPrefs() {
    if (fd_ >= 0) ::close(fd_);
}

void LoggedPrefs::setInt(const std::string& key, int value) {
    set(key, "int", std::to_string(value), [&] { inner_->setInt(key, value); });
}
void LoggedPrefs::setFloat(const std::string& key, float value) {
    set(key, "float", storeLogFloat(value), [&] { inner_->setFloat(key, value); });
}
void LoggedPrefs::setString(const std::string& key, const std::string& value) {
    set(key, "text", value, [&] { inner_->setString(key, value); });
}

void LoggedPrefs::set(const std::string& key, const char* kind, const std::string& value,
                      const std::function<void()>& pass) {
    Pending p{++seq_, key, kind, value};
    write(fmt::format("try\t{}\t{}\t{}\t{}\n", p.seq, kind, escaped(key), escaped(value)));
    pending_.push_back(std::move(p));
    pass();
    // Inside a batch this waits for the batch's end.
    if (depth_ == 0) confirm();
}

void LoggedPrefs::batch(const std::function<void()>& sets) {
    // An inner batch passes straight through; the outermost one confirms for it.
    if (depth_ > 0) return inner_->batch(sets);
    depth_ = 1;
    struct Leave {
        LoggedPrefs& self;
        // Runs even if a set throws, so depth_ returns to 0 and what was stored is still
        // confirmed.
        ~Leave() {
            self.depth_ = 0;
            self.confirm();
        }
    } leave{*this};
    inner_->batch(sets);
}

void LoggedPrefs::confirm() {
    // Sets the store holds back from a refusing file are not in it yet: they stay
    // pending until a later set finds the file taking writes again.
    if (inner_->writeFault() != StoreFault::None) return;
    std::string lines;
    for (const Pending& p : pending_) {
        auto now = inner_->stored(p.key);
        // If a batch sets one key to 1 and then 2, the store holds 2 and only the second gets a
        // done line.
        if (now && kindWord(now->kind) == p.kind && storeLogValue(*now) == p.value)
            lines += fmt::format("done\t{}\n", p.seq);
    }
    // Entries that did not match are dropped too.
    pending_.clear();
    // one write, so a kill leaves a batch's done lines all there or none
    write(lines);
}

void LoggedPrefs::write(const std::string& text) {
    if (fd_ < 0 || text.empty()) return;
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, at, left);
        // An interrupted call wrote nothing and is repeated; any other error gives up on the rest
        // of the text.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += n;
        left -= std::size_t(n);
    }
}

}  // namespace fh
