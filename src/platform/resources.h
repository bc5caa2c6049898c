#pragma once
// Resources by path under the resources folder: sprites (SVG), texts, sounds, scenes.
#include <optional>
#include <string>

#include "platform/math.h"

namespace fh {

class Resources {
public:
    explicit Resources(std::string root = "", std::string settingsFile = "")
        : root_(std::move(root)), settingsFile_(std::move(settingsFile)) {}
    const std::string& root() const { return root_; }
    // "Flower/flower_0" -> <root>/sprites/Flower/flower_0.svg
    std::string spriteFile(const std::string& sprite) const;
    bool hasSprite(const std::string& sprite) const;
    // Natural size of a sprite from its SVG width and height (pixels); none if missing.
    std::optional<Vec2> spriteSize(const std::string& sprite) const;
    // A text resource (a table, a scene) by path below the root; none when missing.
    std::optional<std::string> text(const std::string& path) const;
    std::string soundFile(const std::string& sound) const;  // <root>/sounds/<sound>.wav
    // The program's deployment settings (store links, server addresses); none when the
    // program names no settings file or it is missing.
    std::optional<std::string> settings() const;

    // The folder the environment variable `envVar` names; else, for a binary in
    // `programDir`, the installed layout's <programDir>/../share/<appFolder>, else a
    // build folder's <programDir>/resources; else "". No other path is tried, so an
    // installed game never reads the tree it was built from.
    static std::string locateDefault(const std::string& programDir, const std::string& envVar,
                                     const std::string& appFolder);

private:
    std::string root_;
    std::string settingsFile_;
};

}  // namespace fh
