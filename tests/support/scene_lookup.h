#pragma once
// Finding a test scene's objects and components by path; a miss fails the test.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/scene.h"

namespace fh::testing {

inline GameObject* findObject(Scene& scene, const std::string& path) {
    GameObject* o = scene.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

template <class T>
T& findComponent(Scene& scene, const std::string& path) {
    GameObject* o = findObject(scene, path);
    T* c = o ? o->getComponent<T>() : nullptr;
    if (!c) throw std::runtime_error(path + " has no such component");
    return *c;
}

}  // namespace fh::testing
