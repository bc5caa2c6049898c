/*
 * Keeps typed preference values in a map, so that a rule test can read and write them with no
 * engine behind it. An entry holds one of int, float or string, and a setter replaces value and
 * type together. The typed getters convert nothing: a missing key and a value of another type both
 * give the caller's default. A batch writes straight to the map and puts back a copy taken at its
 * start if it throws.
 */
#pragma once
// A preference store in memory for rule tests that run without the engine.
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/services.h"

namespace fh::testing {

class MemoryPrefs : public PrefsStore {
public:
    std::optional<StoredValue> stored(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        StoredValue v;
        if (auto* i = std::get_if<int>(&it->second)) {
            v.kind = StoredValue::Kind::Int;
            v.i = *i;
        } else if (auto* f = std::get_if<float>(&it->second)) {
            v.kind = StoredValue::Kind::Float;
            v.f = *f;
        } else {
            // Int and float are ruled out above, so the string is the alternative left.
            v.kind = StoredValue::Kind::Text;
            v.s = std::get<std::string>(it->second);
        }
        return v;
    }
    // After setFloat("a", 2), getInt("a", 7) gives 7, although hasKey("a") is true.
    int getInt(const std::string& key, int def = 0) override {
        auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<int>(it->second)) return def;
        return std::get<int>(it->second);
    }
    float getFloat(const std::string& key, float def = 0) override {
        auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<float>(it->second)) return def;
        return std::get<float>(it->second);
    }
    std::string getString(const std::string& key, const std::string& def = "") override {
        auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return def;
        return std::get<std::string>(it->second);
    }
    bool hasKey(const std::string& key) override { return values_.count(key) != 0; }
    void setInt(const std::string& key, int value) override { values_[key] = value; }
    void setFloat(const std::string& key, float value) override { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) override { values_[key] = value; }
    // All or nothing, like the real store: a batch that throws leaves the values as they were.
    void batch(const std::function<void()>& sets) override {
        // A nested batch joins the outer one and takes no copy of its own. If its exception is
        // caught inside the outer batch, nothing is rolled back.
        if (inBatch_) return sets();
        auto before = values_;
        inBatch_ = true;
        try {
            sets();
        } catch (...) {
            values_ = std::move(before);
            inBatch_ = false;
            throw;
        }
        inBatch_ = false;
    }

private:
    std::map<std::string, std::variant<int, float, std::string>> values_;
    bool inBatch_ = false;
};

}  // namespace fh::testing
