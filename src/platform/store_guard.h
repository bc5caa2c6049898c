#pragma once
// The saved game's keeper around the engine.
//
// While the store holds writes back (PrefsStore::writeFault), play waits behind a
// message over the whole screen that says what is wrong and what to do; the held
// writes are tried again each second, and play goes on by itself once they are in.
// Nothing of the game shows meanwhile, so the screen never shows progress that is
// not saved. A damaged file stops the run as it would at opening.
//
// The data folder is the game's own while it runs: a second copy on the same folder
// is told so instead of fighting the first over the file.
#include <stdexcept>
#include <string>

#include "platform/languages.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/services.h"

namespace fh {

class Engine;
class GameObject;
class Scene;
class Text;

// How the message looks, so that it matches the game's own panels.
struct PanelLook {
    std::string cardSprite;                   // "": a plain rounded card
    Color backdrop{0.10f, 0.07f, 0.04f, 1};   // opaque: nothing of the game shows through
    Color card{0.98f, 0.93f, 0.84f, 1};       // the plain card's colour
    Color ink{0.36f, 0.23f, 0.12f, 1};        // title and message
    Color quietInk{0.54f, 0.42f, 0.29f, 1};   // the line about retrying
};

// A message card of the engine's own in that look, under `root`: a backdrop over the
// whole screen in `backdrop`, and the card ("Card") of `size` in front of it.
GameObject* addMessageCard(Scene& scene, GameObject& root, const PanelLook& look, Vec2 size, Color backdrop);
// A line of text of `size` on such a card, its centre `y` above the card's.
Text* addCardLine(Scene& scene, GameObject& card, const char* name, float y, Vec2 size, int fontSize, Color color,
                  bool bold);

// What the player reads about a fault, in the run's language.
struct StoreFaultWords {
    std::string title, body, footer;
};
// `inPlay`: the game is running and waits; else it could not start.
StoreFaultWords storeFaultWords(StoreFault fault, const EngineTexts& texts, bool inPlay);

// The marker on the message's root object, "/StoreFault".
class StoreFaultPanel : public Component {
public:
    static constexpr const char* kObjectName = "StoreFault";
    StoreFault shown = StoreFault::None;
    Text* title = nullptr;    // Card/Title
    Text* message = nullptr;  // Card/Message: what is wrong, what to do
    Text* retry = nullptr;    // Card/Retry
};

class StoreGuard {
public:
    static constexpr double kRetryEvery = 1.0;
    explicit StoreGuard(PanelLook look = {}) : look_(std::move(look)) {}

    // Guards `store` (at `path`) from now on: a set that starts holding writes puts the
    // message up at once, before the frame it came in is drawn.
    void watch(PrefsStore& store, const std::string& path);
    // Whether play waits for the store.
    bool waiting() const { return store_ && store_->writeFault() != StoreFault::None; }
    // A frame while play waits: input is dropped, the message stays up, a retry each
    // second; the picture is drawn when the engine has a renderer. Game time stands.
    void waitFrame(Engine& engine, double dt);
    // Throws PrefsError when the store found its file damaged.
    void check() const;

private:
    void show(Scene& scene);
    StoreFaultPanel* build(Scene& scene) const;
    static void hide(Scene& scene);

    PanelLook look_;
    PrefsStore* store_ = nullptr;
    std::string path_;
    double sinceRetry_ = 0;
};

// A second copy of the game on the same data folder.
class DataFolderInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Holds the data folder for this process: an flock on a lock file in it, let go when
// the process ends however it ends. Child processes do not inherit it.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "instance.lock";
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes `folder` (creating it). Throws DataFolderInUse when another process holds
    // it. A folder where no lock file can be made is not held: opening the store there
    // reports what is wrong.
    void take(const std::string& folder);
    // Lets go and takes `folder` again: its lock file was deleted or replaced. Another
    // copy that took the folder meanwhile is logged, not fought.
    void retake(const std::string& folder);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace fh
