/*
 * Fills the language's texts with the backup's moment and the damaged file's path, and builds the
 * card that shows them. restoredWords makes the words; showStoreRestored then puts a canvas, the
 * card and a clear button in front of it under one root object. A tap on the button reaches Close
 * by name, through the operation registered in fields(), and Close switches the root off.
 */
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
    // Names are filled one after another over the same text, so their order matters if a value
    // holds a later name's mark.
    for (const auto& [name, value] : names) {
        const std::string mark = std::string("{") + name + "}";
        // The search goes on behind the inserted value: a path that itself holds "{aside}" is not
        // filled again, and the loop ends.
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
    Color dim = look.backdrop;
    dim.a = 0.8f;
    GameObject* card = addMessageCard(scene, *root, look, kCardSize, dim);
    // The card takes no hits itself; the tap object made below does.
    card->getComponent<Image>()->raycastTarget = false;
    addCardLine(scene, *card, "Title", 330, {kTextWidth, 110}, 52, look.ink, true)->text = words.title;
    addCardLine(scene, *card, "Message", 20, {kTextWidth, 460}, 38, look.ink, false)->text = words.body;
    addCardLine(scene, *card, "Footer", -340, {kTextWidth, 80}, 36, look.quietInk, false)->text = words.footer;

    // in front of the card: one tap anywhere closes it
    GameObject* tap = scene.createObject("Tap", root);
    tap->transform.size = {1080, 1920};
    // Alpha 0 keeps it unseen. The hit test looks at raycastTarget and not at the colour, so being
    // clear does not keep taps out.
    tap->addComponent<Image>()->color = {0, 0, 0, 0};
    auto* button = tap->addComponent<Button>();
    OperationBinding close;
    // The binding finds its method by the two strings below, so renaming the component or its
    // operation means changing them here too.
    close.target = Ref<GameObject>(root);
    close.component = "StoreRestoredNotice";
    close.operation = "Close";
    button->onClick.push_back(close);
}

}  // namespace fh
