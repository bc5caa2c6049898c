#pragma once
// Rewarded video ads: what the game asks of an ad network, whichever vendor serves it.
//
// A network's client library answers off the frame: on a phone from its own thread, here
// from the network's poll, which the engine runs once a frame after the per-frame hooks.
// A listener is held weakly, so a component that went with its scene hears nothing.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include <set>
#include <string>

#include "platform/languages.h"
#include "platform/object.h"

namespace fh {

// How a shown video ended.
enum class AdCompletion { Completed, Skipped, Unknown };

class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void onAdsInitialised() {}
    virtual void onAdsInitialisationFailed(const std::string& /*error*/, const std::string& /*message*/) {}
    virtual void onAdLoaded(const std::string& /*placement*/) {}
    virtual void onAdLoadFailed(const std::string& /*placement*/, const std::string& /*error*/,
                                const std::string& /*message*/) {}
    virtual void onAdShowStarted(const std::string& /*placement*/) {}
    virtual void onAdShowFailed(const std::string& /*placement*/, const std::string& /*error*/,
                                const std::string& /*message*/) {}
    // The player watched long enough to earn the reward (the video may still be open).
    virtual void onAdEarned(const std::string& /*placement*/) {}
    virtual void onAdShowComplete(const std::string& /*placement*/, AdCompletion /*state*/) {}
};

// A listener that lives as long as the component `c` that is it.
template <class C>
std::weak_ptr<AdListener> listenerOf(C* c) {
    return std::shared_ptr<AdListener>(c->Component::shared_from_this(), static_cast<AdListener*>(c));
}

class RewardedVideoNetwork {
public:
    virtual ~RewardedVideoNetwork() = default;
    virtual void initialise(const std::string& gameId, bool testMode, std::weak_ptr<AdListener> listener) = 0;
    // Asks for a video of `placement`; the listener hears loaded or load failed.
    virtual void load(const std::string& placement, std::weak_ptr<AdListener> listener) = 0;
    virtual bool isLoaded(const std::string& placement) const = 0;
    // Shows a loaded video of `placement` once; one that is not loaded fails to show.
    virtual void show(const std::string& placement, std::weak_ptr<AdListener> listener) = 0;
    // Delivers what happened since the last poll.
    virtual void poll() = 0;
};

// The game's two networks: the primary one and the one it falls back to.
struct AdNetworks {
    RewardedVideoNetwork* primary = nullptr;
    RewardedVideoNetwork* second = nullptr;
};

// What a simulated or scripted network does with the next load and show.
enum class AdScript {
    Play,      // a video the player watches and closes: earned when watched to the end
    Earn,      // a video that plays to its end and closes itself: earned
    Skip,      // a video closed after a moment: skipped
    Fail,      // loads, but the show fails
    NotLoaded  // nothing ever loads
};
// "play", "earn", "skip", "fail" or "none"; false for any other word.
bool parseAdScript(const std::string& word, AdScript& out);

// The ad settings of resources/settings.json ("ads"), with the defaults of a test setup.
struct AdSettings {
    std::string androidVideoId = "rewarded-video-test";
    std::string androidBannerId = "banner-test";
    std::string androidInterstitialId = "interstitial-test";
    std::string androidGameId = "game-test";
    std::string iosGameId;
    std::string androidPlacement = "Rewarded_Android";
    std::string iosPlacement = "Rewarded_iOS";
    bool testMode = true;
    AdScript primaryScript = AdScript::Play;
    AdScript secondScript = AdScript::Play;
    double videoSeconds = 5;
};
// Reads the "ads" object of the settings text; what is missing or of the wrong kind
// keeps its default.
AdSettings adSettingsFrom(const std::string& settingsJson);
// The ad settings of the current engine's resources.
AdSettings adSettings();

// Answers queued by the network's own work and handed to listeners by poll(); work may
// queue from any thread.
class QueuedAdNetwork : public RewardedVideoNetwork {
public:
    void poll() override;

protected:
    void dropAnswers();
    using Delivery = std::function<void(AdListener&)>;
    void post(std::weak_ptr<AdListener> to, Delivery d);

private:
    std::mutex mutex_;
    std::vector<std::pair<std::weak_ptr<AdListener>, Delivery>> queue_;
    std::vector<std::pair<std::weak_ptr<AdListener>, Delivery>> due_;  // being handed out
};

// The desktop's stand-in for a vendor: a full-screen "video" with a countdown and a
// close button over the current scene.
class SimulatedAdNetwork : public QueuedAdNetwork {
public:
    SimulatedAdNetwork(std::string name, AdScript script, double videoSeconds)
        : name_(std::move(name)), script_(script), videoSeconds_(videoSeconds) {}
    void initialise(const std::string& gameId, bool testMode, std::weak_ptr<AdListener> listener) override;
    void load(const std::string& placement, std::weak_ptr<AdListener> listener) override;
    bool isLoaded(const std::string& placement) const override { return loaded_.count(placement) > 0; }
    void show(const std::string& placement, std::weak_ptr<AdListener> listener) override;
    void setScript(AdScript s) { script_ = s; }
    AdScript script() const { return script_; }

    // Called by the video on screen.
    void videoEarned(const std::string& placement, const std::weak_ptr<AdListener>& listener);
    void videoClosed(const std::string& placement, const std::weak_ptr<AdListener>& listener, bool watched);

private:
    std::string name_;
    AdScript script_;
    double videoSeconds_;
    std::set<std::string> loaded_;
};

// The video on screen: counts down, then lets the player close it with the reward.
class SimulatedAdVideo : public Component {
public:
    static constexpr const char* kObjectName = "SimulatedAdVideo";
    void fields(Fields& f) override;
    void onFrame() override;
    void Close();  // the close button

    // Builds the video over the scene, in the run's language.
    static SimulatedAdVideo* open(Scene& scene, SimulatedAdNetwork& network, const std::string& placement,
                                  std::weak_ptr<AdListener> listener, AdScript script, double seconds,
                                  const EngineTexts& texts);

private:
    void refresh();
    SimulatedAdNetwork* network_ = nullptr;
    std::string placement_;
    std::weak_ptr<AdListener> listener_;
    AdScript script_ = AdScript::Play;
    double seconds_ = 5, shownFor_ = 0;
    EngineTexts texts_;
    bool earned_ = false, closed_ = false;
    Ref<class Text> countdown_, closeLabel_;
};

// A network whose every answer the test chooses: the script of the next loads and
// shows, and a finished show reports at once (no video on screen).
class ScriptedAdNetwork : public QueuedAdNetwork {
public:
    explicit ScriptedAdNetwork(AdScript script = AdScript::Earn) : script_(script) {}
    void initialise(const std::string& gameId, bool testMode, std::weak_ptr<AdListener> listener) override;
    void load(const std::string& placement, std::weak_ptr<AdListener> listener) override;
    bool isLoaded(const std::string& placement) const override { return loaded_.count(placement) > 0; }
    void show(const std::string& placement, std::weak_ptr<AdListener> listener) override;
    void setScript(AdScript s) { script_ = s; }
    // As new: nothing loaded, nothing counted, no answer waiting.
    void reset();
    bool failInitialisation = false;

    int initialisations = 0, loads = 0, shows = 0;
    std::string gameId;
    bool testMode = false;

private:
    AdScript script_;
    std::set<std::string> loaded_;
};

// The ad networks of this run, none when the engine has none.
AdNetworks& adNetworks();

}  // namespace fh
