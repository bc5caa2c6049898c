#pragma once

namespace fh {

// The kind of a plant, stored as its integer value.
enum class CollectType { Flower = 0, Leaf = 1, Cactus = 2, Rare = 3 };

}  // namespace fh
