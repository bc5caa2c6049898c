/*
 * Reads the ad settings and answers the game's video requests with two vendor-free networks. Both
 * networks turn each outcome into a closure queued by post, and poll runs it later on the listener
 * if that still exists, so a caller never hears back inside its own load or show. The simulated
 * network puts a video object over the scene, and that video reports back through videoEarned and
 * videoClosed. The scripted one queues the whole outcome at once. In both, a placement must be
 * loaded, and that answer polled, before show can succeed, and one load is good for one show.
 */
#include "platform/ads.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace fh {

// Matches the whole word, case included. An unknown word leaves out untouched, which
// adSettingsFrom relies on to keep a default.
bool parseAdScript(const std::string& word, AdScript& out) {
    static const std::pair<const char*, AdScript> kWords[] = {
        {"play", AdScript::Play}, {"earn", AdScript::Earn}, {"skip", AdScript::Skip},
        {"fail", AdScript::Fail}, {"none", AdScript::NotLoaded}};
    for (const auto& [w, s] : kWords)
        if (word == w) {
            out = s;
            return true;
        }
    return false;
}

AdSettings adSettingsFrom(const std::string& settingsJson) {
    AdSettings s;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the next check returns the defaults.
    auto doc = nlohmann::json::parse(settingsJson, nullptr, false);
    if (!doc.is_object() || !doc.contains("ads") || !doc["ads"].is_object()) return s;
    const auto& ads = doc["ads"];
    auto text = [&](const char* key, std::string& out) {
        // The contains test has to come first: ads is const, and indexing a const json object with
        // a missing key is undefined behaviour.
        if (ads.contains(key) && ads[key].is_string()) out = ads[key].get<std::string>();
    };
    auto script = [&](const char* key, AdScript& out) {
        std::string word;
        text(key, word);
        // A missing, non-string or empty setting keeps its default silently; a wrong word keeps it
        // too but is logged.
        if (!word.empty() && !parseAdScript(word, out)) logf("ads: setting {} takes play, earn, skip, fail or none", key);
    };
    text("androidVideoId", s.androidVideoId);
    text("androidBannerId", s.androidBannerId);
    text("androidInterstitialId", s.androidInterstitialId);
    text("androidGameId", s.androidGameId);
    text("iosGameId", s.iosGameId);
    text("androidPlacement", s.androidPlacement);
    text("iosPlacement", s.iosPlacement);
    if (ads.contains("testMode") && ads["testMode"].is_boolean()) s.testMode = ads["testMode"].get<bool>();
    script("primarySimulation", s.primaryScript);
    script("secondSimulation", s.secondScript);
    if (ads.contains("videoSeconds") && ads["videoSeconds"].is_number()) {
        double v = ads["videoSeconds"].get<double>();
        // Accepts 0 to 60 seconds, both ends included. A value of 90 or -1 is ignored and the
        // default of 5 stays.
        if (std::isfinite(v) && v >= 0 && v <= 60) s.videoSeconds = v;
    }
    return s;
}

AdSettings adSettings() {
    if (!Engine::exists()) return {};
    // Absent settings text is read as an empty object, which yields the defaults.
    return adSettingsFrom(resources().settings().value_or("{}"));
}

void QueuedAdNetwork::post(std::weak_ptr<AdListener> to, Delivery d) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.emplace_back(std::move(to), std::move(d));
}

// Forgets the answers still in queue_. A batch that poll has already swapped into due_ is not
// affected.
void QueuedAdNetwork::dropAnswers() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

void QueuedAdNetwork::poll() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return;  // the usual frame: nothing came, nothing is made
        // Swapping takes the batch out under the lock, so the deliveries below run without it. A
        // listener may then call load or show, which post again, without deadlocking; that new
        // answer lands in queue_ and waits for the next poll. The swap relies on due_ being empty,
        // which the clear at the end ensures.
        due_.swap(queue_);
    }
    for (auto& [to, d] : due_)
        if (auto listener = to.lock()) d(*listener);
    due_.clear();
}

// ---- the simulated network ---------------------------------------------------------


void SimulatedAdNetwork::initialise(const std::string& gameId, bool testMode, std::weak_ptr<AdListener> listener) {
    logf("ads: {} simulated, game {} (test mode {})", name_, gameId, testMode);
    post(std::move(listener), [](AdListener& l) { l.onAdsInitialised(); });
}

void SimulatedAdNetwork::load(const std::string& placement, std::weak_ptr<AdListener> listener) {
    if (script_ == AdScript::NotLoaded) {
        post(std::move(listener), [placement](AdListener& l) { l.onAdLoadFailed(placement, "NO_FILL", "no video to show"); });
        return;
    }
    // The placement is marked as loaded inside the delivery, so isLoaded turns true at the poll
    // that tells the listener, not at the call to load. The closure holds this, so the network
    // must outlive its queued answers.
    post(std::move(listener), [this, placement](AdListener& l) {
        loaded_.insert(placement);
        l.onAdLoaded(placement);
    });
}

void SimulatedAdNetwork::show(const std::string& placement, std::weak_ptr<AdListener> listener) {
    // The Fail script is caught here rather than in load, so its load succeeds first. The video
    // also needs an engine with a scene to be built in.
    if (!isLoaded(placement) || script_ == AdScript::Fail || !Engine::exists() || !engine().hasScene()) {
        post(std::move(listener), [placement](AdListener& l) { l.onAdShowFailed(placement, "NOT_READY", "no video loaded"); });
        return;
    }
    // Uses up the load: a second show of the placement fails until it is loaded again.
    loaded_.erase(placement);
    // Queued before the video exists, so the start is delivered ahead of its earned and complete
    // answers. The listener is copied here because the next line still needs it.
    post(listener, [placement](AdListener& l) { l.onAdShowStarted(placement); });
    SimulatedAdVideo::open(engine().scene(), *this, placement, std::move(listener), script_, videoSeconds_, engineTexts());
}

void SimulatedAdNetwork::videoEarned(const std::string& placement, const std::weak_ptr<AdListener>& listener) {
    post(listener, [placement](AdListener& l) { l.onAdEarned(placement); });
}

void SimulatedAdNetwork::videoClosed(const std::string& placement, const std::weak_ptr<AdListener>& listener,
                                     bool watched) {
    // The video passes its earned flag as watched, so closing it before the countdown has run out
    // counts as skipped.
    AdCompletion state = watched ? AdCompletion::Completed : AdCompletion::Skipped;
    post(listener, [placement, state](AdListener& l) { l.onAdShowComplete(placement, state); });
}

// ---- the video on screen -----------------------------------------------------------

void SimulatedAdVideo::fields(Fields& f) { f.operation("Close", this, &SimulatedAdVideo::Close); }

// Builds one root object with the canvas and this component, and hangs the screen, texts and
// button beneath it, so destroying the root in Close takes the whole video away.
SimulatedAdVideo* SimulatedAdVideo::open(Scene& scene, SimulatedAdNetwork& network, const std::string& placement,
                                         std::weak_ptr<AdListener> listener, AdScript script, double seconds,
                                         const EngineTexts& texts) {
    GameObject* root = scene.createObject(kObjectName);
    root->addComponent<Canvas>()->sortingOrder = 1000;  // over every panel
    GameObject* dim = scene.createObject("Screen", root);
    dim->transform.size = {1080, 1920};
    dim->addComponent<Image>()->color = {0.05f, 0.05f, 0.07f, 1};  // a video hides the game whole
    auto label = [&](const char* name, Vec3 pos, int size, const std::string& text) {
        GameObject* o = scene.createObject(name, root);
        o->transform.localPosition = pos;
        // The box height follows the font: size 64 gives 102.4 units.
        o->transform.size = {900, float(size) * 1.6f};
        auto* t = o->addComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->color = {1, 1, 1, 1};
        t->bold = true;
        return Ref<Text>(t);
    };
    label("Title", {0, 200, 0}, 64, texts.adTitle);
    auto* video = root->addComponent<SimulatedAdVideo>();
    video->network_ = &network;
    video->placement_ = placement;
    video->listener_ = std::move(listener);
    video->script_ = script;
    video->seconds_ = seconds;
    video->texts_ = texts;
    // Left empty here, since refresh below writes both the countdown and the button caption before
    // the first frame.
    video->countdown_ = label("Countdown", {0, 40, 0}, 48, "");
    GameObject* close = scene.createObject("Close", root);
    close->transform.localPosition = {0, -260, 0};
    close->transform.size = {420, 130};
    auto* face = close->addComponent<Image>();
    face->color = {0.85f, 0.45f, 0.2f, 1};
    face->cornerRadius = 40;
    auto* button = close->addComponent<Button>();
    // The click is bound by name, so these strings must match the component's registered name and
    // the operation declared in fields.
    button->onClick.push_back({Ref<GameObject>(root), "SimulatedAdVideo", "Close", nlohmann::json::array()});
    GameObject* caption = scene.createObject("Label", close);
    caption->transform.size = {400, 90};
    auto* t = caption->addComponent<Text>();
    t->fontSize = 46;
    t->color = {1, 1, 1, 1};
    t->bold = true;
    video->closeLabel_ = Ref<Text>(t);
    video->refresh();
    return video;
}

void SimulatedAdVideo::refresh() {
    // Rounds up so the count reaches 0 only when the time is over: 4.2 s into a 5 s video leaves
    // 0.8, shown as 1.
    int left = int(std::ceil(std::max(0.0, seconds_ - shownFor_)));
    if (countdown_)
        countdown_->text = earned_ ? texts_.adEarned : fmt::format(fmt::runtime(texts_.adRewardIn), left);
    if (closeLabel_) closeLabel_->text = earned_ ? texts_.adClose : texts_.adSkip;
}

void SimulatedAdVideo::onFrame() {
    if (closed_) return;
    shownFor_ += deltaTime();
    // The earned flag makes the reward report happen once, though this condition stays true on
    // later frames.
    if (!earned_ && shownFor_ >= seconds_) {
        earned_ = true;
        network_->videoEarned(placement_, listener_);
    }
    refresh();
    // Runs after the earning step above, so the video closes in the frame it is earned and reports
    // Completed. Play matches neither script test and waits for the button.
    if (script_ == AdScript::Earn && earned_) Close();
    // Closes after one second or half the video, whichever is shorter: 1 s for a 5 s video, 0.5 s
    // for a 1 s one.
    if (script_ == AdScript::Skip && shownFor_ >= std::min(1.0, seconds_ / 2)) Close();
}

void SimulatedAdVideo::Close() {
    // Both the button and onFrame can get here; the flag keeps completion from being reported
    // twice.
    if (closed_) return;
    closed_ = true;
    network_->videoClosed(placement_, listener_, earned_);
    gameObject().destroy();
}

FH_COMPONENT(SimulatedAdVideo)

// ---- the scripted network ----------------------------------------------------------

void ScriptedAdNetwork::initialise(const std::string& id, bool test, std::weak_ptr<AdListener> listener) {
    ++initialisations;
    gameId = id;
    testMode = test;
    // Copied now, so changing failInitialisation before the poll does not alter an answer already
    // queued.
    bool fail = failInitialisation;
    post(std::move(listener), [fail](AdListener& l) {
        if (fail)
            l.onAdsInitialisationFailed("INTERNAL_ERROR", "scripted failure");
        else
            l.onAdsInitialised();
    });
}

void ScriptedAdNetwork::load(const std::string& placement, std::weak_ptr<AdListener> listener) {
    ++loads;
    if (script_ == AdScript::NotLoaded) {
        post(std::move(listener), [placement](AdListener& l) { l.onAdLoadFailed(placement, "NO_FILL", "scripted"); });
        return;
    }
    post(std::move(listener), [this, placement](AdListener& l) {
        loaded_.insert(placement);
        l.onAdLoaded(placement);
    });
}

void ScriptedAdNetwork::show(const std::string& placement, std::weak_ptr<AdListener> listener) {
    ++shows;
    if (!isLoaded(placement) || script_ == AdScript::Fail) {
        post(std::move(listener), [placement](AdListener& l) { l.onAdShowFailed(placement, "NOT_READY", "scripted"); });
        return;
    }
    loaded_.erase(placement);
    // A Skip script, or NotLoaded set after a successful load, ends as Skipped without the earned
    // call.
    bool watched = script_ == AdScript::Earn || script_ == AdScript::Play;
    // One delivery makes all the calls, so a single poll takes the listener from start to
    // completion in order.
    post(std::move(listener), [placement, watched](AdListener& l) {
        l.onAdShowStarted(placement);
        if (watched) l.onAdEarned(placement);
        l.onAdShowComplete(placement, watched ? AdCompletion::Completed : AdCompletion::Skipped);
    });
}

void ScriptedAdNetwork::reset() {
    // Waiting answers must go as well as the loaded set: a queued load would otherwise mark its
    // placement as loaded at the next poll. The script, gameId and testMode keep their values.
    dropAnswers();
    loaded_.clear();
    initialisations = loads = shows = 0;
    failInitialisation = false;
}

// Goes straight to the engine without the exists check adSettings makes, so callers need a running
// one.
AdNetworks& adNetworks() { return engine().services().ads; }

}  // namespace fh
