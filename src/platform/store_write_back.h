#pragma once
// The saved game where its file is written back whole after each set (the browser's
// page, host::storeWrittenBackWhole): each set or batch that reached the file is
// numbered and handed to the host, which writes the file back.
#include <memory>

#include "platform/forwarding_prefs.h"

namespace fh {

class WrittenBackPrefs : public ForwardingPrefs {
public:
    explicit WrittenBackPrefs(std::unique_ptr<PrefsStore> inner) : ForwardingPrefs(std::move(inner)) {}

    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void batch(const std::function<void()>& sets) override;
    bool retryHeld() override;
    // A save code read in replaces the whole file: one commit to write back.
    bool replaceAll(const std::vector<std::pair<std::string, StoredValue>>& entries) override;

    // Sets and batches that reached the file so far.
    long long committed() const { return committed_; }

private:
    void done();

    int depth_ = 0;  // inside a batch: its sets count as one, at its end
    long long committed_ = 0;
};

}  // namespace fh
