/*
 * Answers which scene, screen and resources drawing works against, and holds the order of the
 * sorting layers. Each lookup takes the innermost FrameScope's pointer, else the engine's, else
 * none or a default screen. FrameScope swaps three file-level pointers and puts them back when
 * destroyed, so scopes must end in the reverse order of their making.
 */
#include "platform/render/context.h"

#include <map>
#include <vector>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/screen.h"

namespace fh::render {

namespace {
Scene* scopeScene = nullptr;
const Screen* scopeScreen = nullptr;
const Resources* scopeResources = nullptr;

std::vector<std::string>& sortingLayerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

const Screen& activeScreen() {
    static const Screen fallback;
    if (scopeScreen) return *scopeScreen;
    if (Engine::exists()) return Engine::current().screen();
    return fallback;
}

Scene* activeScene() {
    if (scopeScene) return scopeScene;
    if (Engine::exists() && Engine::current().hasScene()) return &Engine::current().scene();
    return nullptr;
}

const Resources* activeResources() {
    if (scopeResources) return scopeResources;
    if (Engine::exists()) return &Engine::current().services().resources;
    return nullptr;
}

FrameScope::FrameScope(Scene* scene, const Screen* screen, const Resources* resources)
    : prevScene_(scopeScene), prevScreen_(scopeScreen), prevResources_(scopeResources) {
    // A null argument leaves the outer scope's value in force.
    if (scene) scopeScene = scene;
    if (screen) scopeScreen = screen;
    if (resources) scopeResources = resources;
}

FrameScope::~FrameScope() {
    scopeScene = prevScene_;
    scopeScreen = prevScreen_;
    scopeResources = prevResources_;
}

std::optional<Vec2> spriteNaturalSize(const std::string& sprite) {
    const Resources* res = activeResources();
    if (!res || sprite.empty()) return std::nullopt;
    // A failed lookup is remembered too, so a sprite without a size is asked for once per root;
    // entries stay until the program ends.
    static std::map<std::string, std::optional<Vec2>> known;
    std::string key = res->root() + '\n' + sprite;
    auto it = known.find(key);
    if (it != known.end()) return it->second;
    auto size = res->spriteSize(sprite);
    known.emplace(key, size);
    return size;
}

}  // namespace fh::render

namespace fh {

void setSortingLayers(const std::vector<std::string>& names) {
    render::sortingLayerNames() = names;
}

int sortingLayerIndex(const std::string& name) {
    const auto& names = render::sortingLayerNames();
    int fallback = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return int(i);
        // "Default" need not come first: in Back, Default, Front an unknown name gets 1. Without
        // it in the list the answer is 0.
        if (names[i] == "Default") fallback = int(i);
    }
    return fallback;  // an unknown layer draws with "Default"
}

}  // namespace fh
