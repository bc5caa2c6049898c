/*
 * On first activation, copies the layer name and order to the sprite renderer on the same object;
 * later changes to these fields do not reach it.
 */
#include "garden/sorting_layer_in_mesh_renderer.h"

#include "platform/registry.h"
#include "platform/renderer.h"

namespace fh {

FH_COMPONENT(SortingLayerInMeshRenderer)

void SortingLayerInMeshRenderer::fields(Fields& f) {
    f.required("sortingLayerName", sortingLayerName);
    f.field("sortingOrder", sortingOrder);
}

void SortingLayerInMeshRenderer::onFirstActive() {
    // the engine's world renderer is the sprite renderer
    auto* renderer = gameObject().getComponent<SpriteRenderer>();
    // An object without a sprite renderer is left as it is.
    if (!renderer) return;
    renderer->sortingLayer = sortingLayerName;
    renderer->orderInLayer = sortingOrder;
}

}  // namespace fh
