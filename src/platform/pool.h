#pragma once
// Pools of display objects (rain drops, reward boxes, flying icons): copies of a
// template made once, kept hidden, shown when used and hidden again to give them back.
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace fh {

// `count` copies of `original` under `parent`, each at local scale 1 and hidden, in
// creation order.
std::vector<Ref<GameObject>> makePool(GameObject& original, GameObject& parent, int count);
// The first hidden object of the pool, or none when all are in use.
GameObject* firstHidden(const std::vector<Ref<GameObject>>& pool);

}  // namespace fh
