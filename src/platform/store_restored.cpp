#include "platform/store_restored.h"

#include <initializer_list>
#include <utility>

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

namespace {
// `text` with every "{NAME}" of `names` replaced by its value.
std::string fillIn(std::string text, std::initializer_list<std::pair<const char*, std::string>> names) {
    for (const auto& [name, value] : names) {
        const std::string mark = std::string("{") + name + "}";
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}
}  // namespace

RestoredWords restoredWords(const EngineTexts& texts, const StoreBackup& from, const std::string& asidePath) {
    return {texts.restoredTitle,
            fillIn(texts.restoredBody, {{"when", backupMomentText(from)}, {"aside", asidePath}}),
            texts.restoredFooter};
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
