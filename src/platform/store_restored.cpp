#include "platform/store_restored.h"

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace fh {

FH_COMPONENT(StoreRestoredNotice)

namespace {
constexpr int kAboveEverything = 9000;  // below the store's own fault message
constexpr Vec2 kCardSize{900, 900};
constexpr float kTextWidth = 780;
}  // namespace

RestoredWords restoredWords(bool korean, const StoreBackup& from, const std::string& asidePath) {
    const std::string when = backupMomentText(from);
    if (korean)
        return {"저장된 게임을 복원했습니다",
                "저장된 게임이 손상되어 " + when + "의 백업에서 진행 상황을 되살렸습니다.\n손상된 파일은 그대로 보관됩니다:\n" + asidePath,
                "아무 곳이나 눌러 닫기"};
    return {"Saved game restored",
            "The saved game was damaged, so your progress comes back from the backup of " + when +
                ".\nThe damaged file is kept as it was:\n" + asidePath,
            "Tap anywhere to close"};
}

void StoreRestoredNotice::fields(Fields& f) { f.operation("Close", this, &StoreRestoredNotice::Close); }

void StoreRestoredNotice::Close() {
    // the press sounds as the game's buttons do, unless effects are muted
    if (Engine::exists() && !audio().isEffectsMuted()) audio().playEffect("button");
    gameObject().setActive(false);
}

void showStoreRestored(Scene& scene, const PanelLook& look, const RestoredWords& words) {
    GameObject* root = scene.createObject(StoreRestoredNotice::kObjectName);
    root->addComponent<Canvas>()->sortingOrder = kAboveEverything;
    root->addComponent<StoreRestoredNotice>();
    GameObject* backdrop = scene.createObject("Backdrop", root);
    backdrop->transform.size = {1080, 1920};
    Color dim = look.backdrop;
    dim.a = 0.8f;
    backdrop->addComponent<Image>()->color = dim;

    GameObject* card = scene.createObject("Card", root);
    card->transform.size = kCardSize;
    auto* plate = card->addComponent<Image>();
    if (look.cardSprite.empty()) {
        plate->color = look.card;
        plate->cornerRadius = 48;
    } else {
        plate->sprite = Sprite{look.cardSprite};
    }
    plate->raycastTarget = false;
    auto line = [&](const char* name, float y, float height, int size, Color color, bool bold, const std::string& text) {
        GameObject* o = scene.createObject(name, card);
        o->transform.localPosition = {0, y, 0};
        o->transform.size = {kTextWidth, height};
        auto* t = o->addComponent<Text>();
        t->fontSize = size;
        t->color = color;
        t->bold = bold;
        t->text = text;
    };
    line("Title", 330, 110, 52, look.ink, true, words.title);
    line("Message", 20, 460, 38, look.ink, false, words.body);
    line("Footer", -340, 80, 36, look.quietInk, false, words.footer);

    // in front of the card: one tap anywhere closes it
    GameObject* tap = scene.createObject("Tap", root);
    tap->transform.size = {1080, 1920};
    tap->addComponent<Image>()->color = {0, 0, 0, 0};
    auto* button = tap->addComponent<Button>();
    OperationBinding close;
    close.target = Ref<GameObject>(root);
    close.component = "StoreRestoredNotice";
    close.operation = "Close";
    button->onClick.push_back(close);
}

}  // namespace fh
