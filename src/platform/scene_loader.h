#pragma once
// Builds a scene from its file (format: docs/scene-format.md).
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace fh {

class Scene;
class Resources;

// Builds every object of the scene file into `scene`, resolves references and checks
// bindings, then runs the creation and activation hooks. Throws SceneError naming the
// object path and what is wrong.
void buildScene(Scene& scene, const nlohmann::json& doc, const Resources& res);

// Layers by name as the scene file declares them.
int layerIndex(const std::string& name);        // -1 when unknown
std::uint32_t layerMask(const std::string& name);  // 0 when unknown

}  // namespace fh
