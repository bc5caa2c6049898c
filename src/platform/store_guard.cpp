/*
 * Halts play behind a full-screen message while the store cannot write, and separately keeps a
 * second process off the data folder. watch hooks the store's callback, which puts the message up;
 * waitFrame then retries the held writes and redraws, and check turns damage into an exception.
 * The panel is looked up in the scene each time and built only when missing. The folder lock's
 * whole state is one descriptor, set by take and closed by retake or the destructor.
 */
#include "platform/store_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs_sqlite.h"
#include "platform/registry.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace fh {

FH_COMPONENT(StoreFaultPanel)

namespace {
// In front of everything, toasts included.
constexpr int kAboveEverything = 20000;
constexpr Vec2 kCardSize{900, 860};
constexpr float kTextWidth = 760;

// Returns a reference into `t`, which must outlive it. With no default case a compiler can warn of
// a fault left out; such a value, like None, gets the general text.
const std::string& bodyOf(StoreFault fault, const EngineTexts& t) {
    switch (fault) {
    case StoreFault::ReadOnly: return t.readOnly;
    case StoreFault::DiskFull: return t.diskFull;
    case StoreFault::Locked: return t.locked;
    case StoreFault::Damaged: return t.damaged;
    case StoreFault::Foreign: return t.foreign;
    case StoreFault::StrayWal: return t.strayWal;
    case StoreFault::ReadOnlyDisk: return t.readOnlyDisk;
    case StoreFault::Replaced: return t.replaced;
    case StoreFault::Refused: return t.refused;
    case StoreFault::None: break;
    }
    return t.refused;
}
}  // namespace

StoreFaultWords storeFaultWords(StoreFault fault, const EngineTexts& texts, bool inPlay) {
    StoreFaultWords w;
    w.title = inPlay ? texts.cannotSave : texts.cannotOpen;
    w.body = bodyOf(fault, texts);
    // Waiting or starting again does not mend these three, so their footer stays empty. DiskFull,
    // by contrast, gets waitInPlay during play and startAgain at opening.
    const bool fixable = fault != StoreFault::Damaged && fault != StoreFault::Foreign && fault != StoreFault::StrayWal;
    if (inPlay && fixable) w.footer = texts.waitInPlay;
    else if (fixable) w.footer = texts.startAgain;
    return w;
}

// The callback captures this guard's address and the guard keeps the store's, so neither may move
// or go away while the other still uses it.
void StoreGuard::watch(PrefsStore& store, const std::string& path) {
    store_ = &store;
    path_ = path;
    sinceRetry_ = 0;
    store.onWritesHeld([this] {
        if (Engine::exists() && engine().hasScene()) show(engine().scene());
    });
}

void StoreGuard::waitFrame(Engine& engine, double dt) {
    if (!store_ || !engine.hasScene()) return;
    Scene& scene = engine.scene();
    // What the player does meanwhile is not play.
    engine.input().beginFrame();
    sinceRetry_ += dt;
    // Reset to zero rather than reduced, so a frame of 3.5 seconds brings one retry, not three.
    if (sinceRetry_ >= kRetryEvery) {
        sinceRetry_ = 0;
        if (store_->retryHeld()) {
            hide(scene);
            engine.requestRender();
            return;
        }
    }
    // Read after the retry, which may have changed the fault. Damage draws nothing here; check
    // throws for it.
    if (store_->writeFault() == StoreFault::Damaged) return;
    // Cheap on each frame, as show returns early for an unchanged fault, yet a changed one still
    // gets its new words.
    show(scene);
    if (Renderer* renderer = engine.services().renderer; renderer && renderer->render(scene, engine.screen()))
        renderer->present();
}

void StoreGuard::check() const {
    if (store_ && store_->writeFault() == StoreFault::Damaged)
        throw PrefsError(storeFaultMessage(StoreFault::Damaged, path_, store_->writeFaultDetail()), StoreFault::Damaged);
}

void StoreGuard::show(Scene& scene) {
    const StoreFault fault = store_->writeFault();
    StoreFaultPanel* panel = nullptr;
    for (StoreFaultPanel* p : scene.findComponents<StoreFaultPanel>())
        if (!p->gameObject().isDestroyed()) panel = p;
    // Also reached when the only panel found sits on a destroyed object.
    if (!panel) panel = build(scene);
    panel->gameObject().setActive(true);
    // A new panel holds None, which no real fault equals, so its texts are filled the first time.
    if (panel->shown == fault) return;
    panel->shown = fault;
    const StoreFaultWords words = storeFaultWords(fault, engineTexts(), true);
    panel->title->text = words.title;
    panel->message->text = words.body;
    panel->retry->text = words.footer;
}

GameObject* addMessageCard(Scene& scene, GameObject& root, const PanelLook& look, Vec2 size, Color backdrop) {
    GameObject* under = scene.createObject("Backdrop", &root);
    under->transform.size = {1080, 1920};
    under->addComponent<Image>()->color = backdrop;

    GameObject* card = scene.createObject("Card", &root);
    card->transform.size = size;
    auto* plate = card->addComponent<Image>();
    // The card colour and the rounding serve the plain card only; a sprite is used without them.
    if (look.cardSprite.empty()) {
        plate->color = look.card;
        plate->cornerRadius = 48;
    } else {
        plate->sprite = Sprite{look.cardSprite};
    }
    return card;
}

Text* addCardLine(Scene& scene, GameObject& card, const char* name, float y, Vec2 size, int fontSize, Color color,
                  bool bold) {
    GameObject* o = scene.createObject(name, &card);
    o->transform.localPosition = {0, y, 0};
    o->transform.size = size;
    auto* t = o->addComponent<Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    return t;
}

// Sets all three text pointers, which show writes through without a null test.
StoreFaultPanel* StoreGuard::build(Scene& scene) const {
    GameObject* root = scene.createObject(StoreFaultPanel::kObjectName);
    root->addComponent<Canvas>()->sortingOrder = kAboveEverything;
    auto* panel = root->addComponent<StoreFaultPanel>();
    // the opaque backdrop takes every press and hides the game
    GameObject* card = addMessageCard(scene, *root, look_, kCardSize, look_.backdrop);
    // Offsets run from the card's centre, up being positive. The title covers 245 to 355, the
    // message -40 to 220 and the last line -300 to -100, so none overlap within the card's -430 to
    // 430.
    panel->title = addCardLine(scene, *card, "Title", 300, {kTextWidth, 110}, 52, look_.ink, true);
    panel->message = addCardLine(scene, *card, "Message", 90, {kTextWidth, 260}, 44, look_.ink, false);
    panel->retry = addCardLine(scene, *card, "Retry", -200, {kTextWidth, 200}, 36, look_.quietInk, false);
    return panel;
}

// Panels are switched off, not destroyed, so the next fault reuses one; if it is the same fault,
// the words are still right.
void StoreGuard::hide(Scene& scene) {
    for (StoreFaultPanel* panel : scene.findComponents<StoreFaultPanel>())
        if (!panel->gameObject().isDestroyed()) panel->gameObject().setActive(false);
}

void DataFolderLock::retake(const std::string& folder) {
    // Closing drops the old lock, and take would return at once if fd_ were still set.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    try {
        // Another process may take the folder between the close and this call; fd_ then stays -1
        // and held() is false.
        take(folder);
    } catch (const DataFolderInUse& e) {
        logf("data folder: {}", e.what());
    }
}

DataFolderLock::~DataFolderLock() {
    // Closing releases the lock but leaves the file, so finding that file does not mean the folder
    // is in use.
    if (fd_ >= 0) ::close(fd_);
}

void DataFolderLock::take(const std::string& folder) {
    // A second call while held does nothing, even for a different folder.
    if (fd_ >= 0) return;
    std::error_code ec;
    // The error is not examined, because the open below then fails and logs why.
    std::filesystem::create_directories(folder, ec);
    const std::string file = (std::filesystem::path(folder) / kFileName).string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        logf("data folder: cannot make the lock file {} ({}); not holding the folder", file, std::strerror(errno));
        return;
    }
    // LOCK_NB makes this answer at once instead of waiting for the holder to exit.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw DataFolderInUse("another copy of the game is already running on the saved game in '" + folder +
                                  "'; close it first, or give --data-dir another folder");
        logf("data folder: cannot lock {} ({}); not holding the folder", file, std::strerror(error));
        return;
    }
    // Who holds it, for a person looking into the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Written only under the lock, so a losing copy cannot overwrite the holder's note. Without
    // the truncation, 123 over an older 98765 would leave a stray 5 on a second line.
    if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.data(), pid.size()) < 0) {
        // Only a note; the lock is what counts.
    }
    fd_ = fd;
}

}  // namespace fh
