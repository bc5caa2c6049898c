/*
 * Builds a short notice as an ordinary scene tree: a root with a canvas and the Toast component, a
 * dark rounded plate below it, and the words on the plate. The component holds no state of its
 * own; it marks the root so that the next call can find and destroy it, and it carries the delayed
 * call that ends the notice.
 */
#include "platform/toast.h"

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace fh {

FH_COMPONENT(Toast)

namespace {
constexpr int kAboveEverything = 10000;
// Low on the screen, clear of the panels' buttons.
constexpr Vec3 kNoticePlace{0, -640, 0};
constexpr Vec2 kNoticeSize{920, 170};
}  // namespace

GameObject* showToast(Scene& scene, const std::string& text, double seconds) {
    for (Toast* shown : scene.findComponents<Toast>())
        if (!shown->gameObject().isDestroyed()) shown->gameObject().destroy();

    GameObject* root = scene.createObject(Toast::kObjectName);
    root->addComponent<Canvas>()->sortingOrder = kAboveEverything;
    Toast* toast = root->addComponent<Toast>();

    GameObject* notice = scene.createObject("Notice", root);
    notice->transform.localPosition = kNoticePlace;
    notice->transform.size = kNoticeSize;
    auto* plate = notice->addComponent<Image>();
    plate->color = {0.1f, 0.08f, 0.06f, 0.85f};
    plate->cornerRadius = 40;
    plate->raycastTarget = false;  // taps go on to the game below

    GameObject* words = scene.createObject("Text", notice);
    words->transform.size = {kNoticeSize.x - 60, kNoticeSize.y - 30};
    auto* label = words->addComponent<Text>();
    label->text = text;
    label->fontSize = 40;
    label->color = {1, 1, 1, 1};

    // The root may be gone before the time is up, since a newer toast destroys it, so the delayed
    // call looks it up again.
    toast->delay(float(seconds), [shown = Ref<GameObject>(root)] {
        if (GameObject* o = shown.get(); o && !o->isDestroyed()) o->destroy();
    });
    return root;
}

}  // namespace fh
