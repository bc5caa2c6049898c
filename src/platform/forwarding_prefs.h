#pragma once
// A store that passes everything on to the store it wraps: the base of the stores that
// add one thing on the way (a log of sets, a write-back after each commit). Whatever
// such a store does not change reaches the inner store as it is, so a member added to
// PrefsStore later is forwarded here once rather than forgotten in one of them.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.h"

namespace fh {

class ForwardingPrefs : public PrefsStore {
public:
    explicit ForwardingPrefs(std::unique_ptr<PrefsStore> inner) : inner_(std::move(inner)) {}
    ForwardingPrefs(const ForwardingPrefs&) = delete;
    ForwardingPrefs& operator=(const ForwardingPrefs&) = delete;

    std::optional<StoredValue> stored(const std::string& key) override { return inner_->stored(key); }
    int getInt(const std::string& key, int def = 0) override { return inner_->getInt(key, def); }
    float getFloat(const std::string& key, float def = 0) override { return inner_->getFloat(key, def); }
    std::string getString(const std::string& key, const std::string& def = "") override {
        return inner_->getString(key, def);
    }
    bool hasKey(const std::string& key) override { return inner_->hasKey(key); }
    void setInt(const std::string& key, int value) override { inner_->setInt(key, value); }
    void setFloat(const std::string& key, float value) override { inner_->setFloat(key, value); }
    void setString(const std::string& key, const std::string& value) override { inner_->setString(key, value); }
    void batch(const std::function<void()>& sets) override { inner_->batch(sets); }
    StoreFault writeFault() const override { return inner_->writeFault(); }
    std::string writeFaultDetail() const override { return inner_->writeFaultDetail(); }
    bool retryHeld() override { return inner_->retryHeld(); }
    void onWritesHeld(std::function<void()> call) override { inner_->onWritesHeld(std::move(call)); }
    std::vector<std::string> keys() const override { return inner_->keys(); }
    bool replaceAll(const std::vector<std::pair<std::string, StoredValue>>& entries) override {
        return inner_->replaceAll(entries);
    }
    std::string filePath() const override { return inner_->filePath(); }

    PrefsStore& inner() { return *inner_; }

protected:
    std::unique_ptr<PrefsStore> inner_;
};

}  // namespace fh
