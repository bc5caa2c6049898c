// The scene loader: any scene text either builds or is refused with a SceneError that
// names the place; never a crash, a hang or another exception.
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "fuzz_target.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/scene.h"

namespace {

// The store's promises without a file: the loader's hooks may read and set values.
class MemoryPrefs : public fh::PrefsStore {
public:
    std::optional<fh::StoredValue> stored(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    int getInt(const std::string& key, int def) override {
        auto v = stored(key);
        return v && v->kind == fh::StoredValue::Kind::Int ? v->i : def;
    }
    float getFloat(const std::string& key, float def) override {
        auto v = stored(key);
        return v && v->kind == fh::StoredValue::Kind::Float ? v->f : def;
    }
    std::string getString(const std::string& key, const std::string& def) override {
        auto v = stored(key);
        return v && v->kind == fh::StoredValue::Kind::Text ? v->s : def;
    }
    bool hasKey(const std::string& key) override { return values_.count(key) > 0; }
    void setInt(const std::string& key, int value) override { values_[key] = {fh::StoredValue::Kind::Int, value, 0, ""}; }
    void setFloat(const std::string& key, float value) override {
        values_[key] = {fh::StoredValue::Kind::Float, 0, value, ""};
    }
    void setString(const std::string& key, const std::string& value) override {
        values_[key] = {fh::StoredValue::Kind::Text, 0, 0, value};
    }

private:
    std::map<std::string, fh::StoredValue> values_;
};

// An empty resources folder: a `use` of another file finds nothing, as a missing file.
const std::string& emptyResources() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "fh-scene-fuzz";
        std::filesystem::create_directories(d / "scenes");
        return d.string();
    }();
    return dir;
}

}  // namespace

FH_FUZZ_TARGET(scene) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Only JSON reaches the loader: the engine's own parse is nlohmann's, fuzzed elsewhere.
    if (!nlohmann::json::accept(text)) return 0;
    MemoryPrefs prefs;
    fh::ManualWallClock clock(0);
    fh::SilentAudio audio;
    fh::Random random(1);
    fh::EngineServices s;
    s.prefs = &prefs;
    s.wallClock = &clock;
    s.audio = &audio;
    s.random = &random;
    s.resources = fh::Resources(emptyResources());
    fh::Engine engine(std::move(s));
    try {
        engine.loadSceneText("Fuzz", text);
    } catch (const fh::SceneError&) {
        FH_FUZZ_CHECK(!engine.hasScene());
        return 0;
    }
    return 0;
}
