#include "platform/store_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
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

struct Words {
    const char* en;
    const char* ko;
};

const char* pick(const Words& w, bool korean) { return korean ? w.ko : w.en; }

Words bodyOf(StoreFault fault) {
    switch (fault) {
    case StoreFault::ReadOnly:
        return {"The save file or its folder is read-only. Make them writable again.",
                "저장 파일이나 그 폴더가 읽기 전용이에요. 다시 쓸 수 있게 바꿔 주세요."};
    case StoreFault::DiskFull:
        return {"The disk is full. Free some space on it.", "저장 공간이 가득 찼어요. 공간을 조금 비워 주세요."};
    case StoreFault::Locked:
        return {"Another program is using the save file. Close that program.",
                "다른 프로그램이 저장 파일을 쓰고 있어요. 그 프로그램을 닫아 주세요."};
    case StoreFault::Damaged:
        return {"The save file is damaged. To start over with a new save, move the file away.",
                "저장 파일이 손상되었어요. 새로 시작하려면 파일을 다른 곳으로 옮겨 주세요."};
    case StoreFault::Foreign:
        return {"Where the game saves there is another program's file, left as it is. Move it, or start the game "
                "with another data folder.",
                "게임이 저장하는 자리에 다른 프로그램의 파일이 있어 그대로 두었어요. 파일을 옮기거나 다른 데이터 "
                "폴더로 게임을 시작해 주세요."};
    case StoreFault::StrayWal:
        return {"Beside the save file lies a file that belongs to another save (its name ends in \"-wal\"). Both "
                "are left as they are: move that one file away, not the save file.",
                "저장 파일 옆에 다른 저장 데이터의 파일(이름이 \"-wal\"로 끝나는 파일)이 있어요. 두 파일 모두 그대로 "
                "두었어요. 저장 파일이 아니라 그 파일 하나만 다른 곳으로 옮겨 주세요."};
    case StoreFault::ReadOnlyDisk:
        return {"The disk that holds the save file is read-only (mounted read-only). Make it writable again.",
                "저장 파일이 있는 디스크가 읽기 전용으로 연결되어 있어요. 다시 쓸 수 있게 연결해 주세요."};
    case StoreFault::Replaced:
        return {"The save file was deleted or replaced while the game ran. Your progress is being written to a new "
                "save file in the same place.",
                "게임을 하는 동안 저장 파일이 지워지거나 바뀌었어요. 진행 상황을 같은 자리의 새 저장 파일에 다시 "
                "쓰고 있어요."};
    case StoreFault::Refused:
        return {"The save file refuses changes right now: the system reports an error writing it.",
                "지금은 저장 파일에 기록할 수 없어요. 파일에 쓰는 중에 시스템 오류가 났어요."};
    case StoreFault::None: break;
    }
    return {"The save file does not take changes right now.", "지금은 저장 파일에 기록할 수 없어요."};
}
}  // namespace

StoreFaultWords storeFaultWords(StoreFault fault, bool korean, bool inPlay) {
    StoreFaultWords w;
    w.title = inPlay ? pick({"Your progress cannot be saved", "진행 상황을 저장할 수 없어요"}, korean)
                     : pick({"The saved game cannot be opened", "저장된 게임을 열 수 없어요"}, korean);
    w.body = pick(bodyOf(fault), korean);
    const bool fixable =
        fault != StoreFault::Damaged && fault != StoreFault::Foreign && fault != StoreFault::StrayWal;
    if (inPlay && fixable)
        w.footer = pick({"Keep the game open: it tries again every second and goes on by itself once your progress "
                         "is saved.",
                         "게임을 켜 둔 채로 기다려 주세요. 1초마다 다시 저장해 보고, 저장되면 저절로 이어져요."},
                        korean);
    else if (fixable)
        w.footer = pick({"Then start the game again.", "그다음 게임을 다시 시작해 주세요."}, korean);
    return w;
}

std::string secondCopyWords(bool korean) {
    return pick({"The game is already open on this saved game. Close the other window first.",
                 "같은 저장 데이터로 게임이 이미 열려 있어요. 먼저 다른 창을 닫아 주세요."},
                korean);
}

bool speaksKorean(const std::string& language) {
    if (!language.empty()) return language == "ko";
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return std::string(v).rfind("ko", 0) == 0;
    return false;
}

void StoreGuard::watch(PrefsStore& store, const std::string& path) {
    store_ = &store;
    path_ = path;
    sinceRetry_ = 0;
    store.onWritesHeld([this] {
        if (Engine::exists() && engine().hasScene()) show(engine().scene(), engine().services().language);
    });
}

void StoreGuard::waitFrame(Engine& engine, double dt) {
    if (!store_ || !engine.hasScene()) return;
    Scene& scene = engine.scene();
    // What the player does meanwhile is not play.
    engine.input().beginFrame();
    sinceRetry_ += dt;
    if (sinceRetry_ >= kRetryEvery) {
        sinceRetry_ = 0;
        if (store_->retryHeld()) {
            hide(scene);
            engine.requestRender();
            return;
        }
    }
    if (store_->writeFault() == StoreFault::Damaged) return;
    show(scene, engine.services().language);
    if (Renderer* renderer = engine.services().renderer; renderer && renderer->render(scene, engine.screen()))
        renderer->present();
}

void StoreGuard::check() const {
    if (store_ && store_->writeFault() == StoreFault::Damaged)
        throw PrefsError(storeFaultMessage(StoreFault::Damaged, path_, store_->writeFaultDetail()), StoreFault::Damaged);
}

void StoreGuard::show(Scene& scene, const std::string& language) {
    const StoreFault fault = store_->writeFault();
    StoreFaultPanel* panel = nullptr;
    for (StoreFaultPanel* p : scene.findComponents<StoreFaultPanel>())
        if (!p->gameObject().isDestroyed()) panel = p;
    if (!panel) panel = build(scene);
    panel->gameObject().setActive(true);
    if (panel->shown == fault) return;
    panel->shown = fault;
    const StoreFaultWords words = storeFaultWords(fault, speaksKorean(language), true);
    panel->title->text = words.title;
    panel->message->text = words.body;
    panel->retry->text = words.footer;
}

StoreFaultPanel* StoreGuard::build(Scene& scene) const {
    GameObject* root = scene.createObject(StoreFaultPanel::kObjectName);
    root->addComponent<Canvas>()->sortingOrder = kAboveEverything;
    auto* panel = root->addComponent<StoreFaultPanel>();
    GameObject* backdrop = scene.createObject("Backdrop", root);
    backdrop->transform.size = {1080, 1920};
    backdrop->addComponent<Image>()->color = look_.backdrop;  // takes every press, hides the game

    GameObject* card = scene.createObject("Card", root);
    card->transform.size = kCardSize;
    auto* plate = card->addComponent<Image>();
    if (look_.cardSprite.empty()) {
        plate->color = look_.card;
        plate->cornerRadius = 48;
    } else {
        plate->sprite = Sprite{look_.cardSprite};
    }
    auto line = [&](const char* name, float y, float height, int size, Color color, bool bold) {
        GameObject* o = scene.createObject(name, card);
        o->transform.localPosition = {0, y, 0};
        o->transform.size = {kTextWidth, height};
        auto* t = o->addComponent<Text>();
        t->fontSize = size;
        t->color = color;
        t->bold = bold;
        return t;
    };
    panel->title = line("Title", 300, 110, 52, look_.ink, true);
    panel->message = line("Message", 90, 260, 44, look_.ink, false);
    panel->retry = line("Retry", -200, 200, 36, look_.quietInk, false);
    return panel;
}

void StoreGuard::hide(Scene& scene) {
    for (StoreFaultPanel* panel : scene.findComponents<StoreFaultPanel>())
        if (!panel->gameObject().isDestroyed()) panel->gameObject().setActive(false);
}

void DataFolderLock::retake(const std::string& folder) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    try {
        take(folder);
    } catch (const DataFolderInUse& e) {
        logf("data folder: {}", e.what());
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

void DataFolderLock::take(const std::string& folder) {
    if (fd_ >= 0) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string file = (std::filesystem::path(folder) / kFileName).string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        logf("data folder: cannot make the lock file {} ({}); not holding the folder", file, std::strerror(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
    if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.data(), pid.size()) < 0) {
        // Only a note; the lock is what counts.
    }
    fd_ = fd;
}

}  // namespace fh
