/*
 * Copies a template into a pool and finds a free member by scanning from the front.
 */
#include "platform/pool.h"

#include "platform/scene.h"

namespace fh {

std::vector<Ref<GameObject>> makePool(GameObject& original, GameObject& parent, int count) {
    std::vector<Ref<GameObject>> pool;
    pool.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        GameObject* copy = parent.scene().copy(&original, &parent, false);
        copy->transform.localScale = {1, 1, 1};
        copy->setActive(false);
        pool.emplace_back(copy);
    }
    return pool;
}

// Empty references are skipped; until the caller shows the returned object, the next call returns
// the same one.
GameObject* firstHidden(const std::vector<Ref<GameObject>>& pool) {
    for (const Ref<GameObject>& obj : pool)
        if (obj && !obj->activeSelf()) return obj.get();
    return nullptr;
}

}  // namespace fh
