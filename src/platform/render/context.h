#pragma once
// What drawing and hit testing work against: the scene, screen and resources of the
// frame. The engine's own serve by default; the renderer (and tests) put their own in
// place for the span of a scope.
#include <optional>
#include <string>

#include "platform/math.h"

namespace fh {
class Scene;
struct Screen;
class Resources;
}  // namespace fh

namespace fh::render {

const Screen& activeScreen();
Scene* activeScene();  // none without an engine scene or a scope
const Resources* activeResources();

class FrameScope {
public:
    FrameScope(Scene* scene, const Screen* screen, const Resources* resources = nullptr);
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    Scene* prevScene_;
    const Screen* prevScreen_;
    const Resources* prevResources_;
};

// A sprite's natural size in pixels from its SVG, remembered per resource root.
std::optional<Vec2> spriteNaturalSize(const std::string& sprite);

}  // namespace fh::render
