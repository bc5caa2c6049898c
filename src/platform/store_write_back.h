#pragma once
// The saved game where its file is written back whole after each set (the browser's
// page, host::storeWrittenBackWhole): each set or batch that reached the file is
// numbered and handed to the host, which writes the file back.
#include <memory>

#include "platform/services.h"

namespace fh {

class WrittenBackPrefs : public PrefsStore {
public:
    explicit WrittenBackPrefs(std::unique_ptr<PrefsStore> inner);
    WrittenBackPrefs(const WrittenBackPrefs&) = delete;
    WrittenBackPrefs& operator=(const WrittenBackPrefs&) = delete;

    std::optional<StoredValue> stored(const std::string& key) override { return inner_->stored(key); }
    int getInt(const std::string& key, int def = 0) override { return inner_->getInt(key, def); }
    float getFloat(const std::string& key, float def = 0) override { return inner_->getFloat(key, def); }
    std::string getString(const std::string& key, const std::string& def = "") override {
        return inner_->getString(key, def);
    }
    bool hasKey(const std::string& key) override { return inner_->hasKey(key); }
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void batch(const std::function<void()>& sets) override;
    StoreFault writeFault() const override { return inner_->writeFault(); }
    std::string writeFaultDetail() const override { return inner_->writeFaultDetail(); }
    bool retryHeld() override;
    void onWritesHeld(std::function<void()> call) override { inner_->onWritesHeld(std::move(call)); }

    // Sets and batches that reached the file so far.
    long long committed() const { return committed_; }

private:
    void done();

    std::unique_ptr<PrefsStore> inner_;
    int depth_ = 0;  // inside a batch: its sets count as one, at its end
    long long committed_ = 0;
};

}  // namespace fh
