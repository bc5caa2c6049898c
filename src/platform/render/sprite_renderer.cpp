/*
 * Lists a sprite component's fields under their names and works out its size in world units, which
 * bounds() turns into a box through the object's world matrix.
 */
#include "platform/registry.h"
#include "platform/render/context.h"
#include "platform/render/ui_tree.h"
#include "platform/renderer.h"

namespace fh {

namespace {
constexpr float kPixelsPerUnit = 100;
}

void SpriteRenderer::fields(Fields& f) {
    f.field("sprite", sprite);
    f.field("color", color);
    f.field("sortingLayer", sortingLayer);
    f.field("orderInLayer", orderInLayer);
    f.field("size", size);
    f.field("flipX", flipX);
}

Vec2 SpriteRenderer::drawSize() const {
    // One nonzero side is enough: {2, 0} is returned as it stands.
    if (size.x != 0 || size.y != 0) return size;
    auto natural = render::spriteNaturalSize(sprite.name);
    if (!natural) return {0, 0};
    // Pixels to units: 250 x 100 becomes 2.5 x 1.
    return *natural * (1 / kPixelsPerUnit);
}

Rect SpriteRenderer::bounds() const {
    if (!owner()) return {};
    return render::boundsOf(gameObject().worldMatrix(), drawSize());
}

FH_COMPONENT(SpriteRenderer)

}  // namespace fh
