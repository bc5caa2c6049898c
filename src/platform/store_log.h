#pragma once
// A store that writes down every set it passes on, for a crash test watching from
// outside: a "try" line before the set goes to the store, a "done" line once the store
// holds it. A kill can then fall anywhere; whatever the file of lines says is done
// must be in the store afterwards.
//
// Lines: "try\tSEQ\tKIND\tKEY\tVALUE" and "done\tSEQ", KIND one of int, float, text;
// tabs, line ends and backslashes inside KEY and VALUE are written \t, \n and \\.
// A batch writes its tries as its sets are made and its done lines after it commits.
#include <memory>
#include <string>
#include <vector>

#include "platform/forwarding_prefs.h"

namespace fh {

class LoggedPrefs : public ForwardingPrefs {
public:
    // Appends to `logFile`; an unwritable file only costs the lines.
    LoggedPrefs(std::unique_ptr<PrefsStore> inner, const std::string& logFile);
    ~LoggedPrefs() override;

    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void batch(const std::function<void()>& sets) override;

private:
    struct Pending {
        long long seq;
        std::string key, kind, value;
    };
    void set(const std::string& key, const char* kind, const std::string& value, const std::function<void()>& pass);
    void confirm();  // done lines for the pending sets the store now holds
    void write(const std::string& text);

    int fd_ = -1;
    long long seq_ = 0;
    int depth_ = 0;
    std::vector<Pending> pending_;
};

// A value as the store log writes it: ints in decimal, floats with nine significant
// digits ("nan" for not-a-number), texts as they are.
std::string storeLogValue(const StoredValue& value);
std::string storeLogFloat(float value);

}  // namespace fh
