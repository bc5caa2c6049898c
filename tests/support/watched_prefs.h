#pragma once
// A store in front of another that records which sets reached it together, and can
// stop passing them on as a killed game would.
//
// A set outside a batch is a commit of its own; a whole batch is one commit. Once
// `killAfter` commits have gone through, every later set is dropped, so the store
// behind holds exactly what a kill at that moment would have left on disk.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace fh::testing {

class WatchedPrefs : public PrefsStore {
public:
    explicit WatchedPrefs(PrefsStore& inner) : inner_(inner) {}

    std::optional<int> killAfter;
    std::vector<std::vector<std::string>> commits;  // the keys of each commit, in order

    // The last commit that wrote `key`, or -1.
    int commitOf(const std::string& key) const {
        for (int i = int(commits.size()) - 1; i >= 0; --i) {
            const auto& keys = commits[std::size_t(i)];
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) return i;
        }
        return -1;
    }
    // Whether one commit wrote all of `keys`; a key "~part" stands for any key that
    // contains "part".
    bool wroteTogether(const std::vector<std::string>& keys) const {
        for (const auto& commit : commits) {
            bool all = true;
            for (const auto& key : keys) {
                const bool part = !key.empty() && key[0] == '~';
                const bool found = std::any_of(commit.begin(), commit.end(), [&](const std::string& k) {
                    return part ? k.find(key.substr(1)) != std::string::npos : k == key;
                });
                all = all && found;
            }
            if (all) return true;
        }
        return false;
    }
    bool killed() const { return killAfter && int(commits.size()) >= *killAfter; }

    std::optional<StoredValue> stored(const std::string& key) override { return inner_.stored(key); }
    int getInt(const std::string& key, int def = 0) override { return inner_.getInt(key, def); }
    float getFloat(const std::string& key, float def = 0) override { return inner_.getFloat(key, def); }
    std::string getString(const std::string& key, const std::string& def = "") override {
        return inner_.getString(key, def);
    }
    bool hasKey(const std::string& key) override { return inner_.hasKey(key); }
    void setInt(const std::string& key, int value) override {
        set(key, [&] { inner_.setInt(key, value); });
    }
    void setFloat(const std::string& key, float value) override {
        set(key, [&] { inner_.setFloat(key, value); });
    }
    void setString(const std::string& key, const std::string& value) override {
        set(key, [&] { inner_.setString(key, value); });
    }
    void batch(const std::function<void()>& sets) override {
        if (depth_ > 0) return sets();
        depth_ = 1;
        batchDropped_ = killed();
        open_.clear();
        struct Leave {
            int& depth;
            ~Leave() { depth = 0; }
        } leave{depth_};
        if (batchDropped_) {
            sets();
            return;
        }
        inner_.batch(sets);
        if (!open_.empty()) commits.push_back(open_);
    }

private:
    void set(const std::string& key, const std::function<void()>& pass) {
        if (depth_ > 0) {
            if (batchDropped_) return;
            open_.push_back(key);
            pass();
            return;
        }
        if (killed()) return;
        pass();
        commits.push_back({key});
    }

    PrefsStore& inner_;
    int depth_ = 0;
    bool batchDropped_ = false;
    std::vector<std::string> open_;
};

}  // namespace fh::testing
