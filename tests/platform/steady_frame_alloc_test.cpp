// A steady frame allocates nothing: the home screen, the open book and the garden,
// each stepped and drawn as the window does. The heap is counted by replacing the
// global operator new of this test binary; it counts only while armed, on the arming
// thread, so other tests and other threads are not affected.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "collection/plants_collection_ctrl.h"
#include "fern_hollow.h"
#include "core/data_controller.h"
#include "garden/garden_fixture.h"
#include "platform/renderer.h"

namespace {
thread_local bool armed = false;
std::atomic<std::size_t> counted{0};

void* allocate(std::size_t n) {
    if (armed) counted.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* allocateAligned(std::size_t n, std::align_val_t al) {
    if (armed) counted.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = std::max(sizeof(void*), std::size_t(al));
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(n, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t al) { return allocateAligned(n, al); }
void* operator new[](std::size_t n, std::align_val_t al) { return allocateAligned(n, al); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace fh::testing {
namespace {

class SteadyFrameAllocations : public GardenScene {
protected:
    void TearDown() override {
        if (app) app->engine().services().renderer = nullptr;
        GardenScene::TearDown();
    }
    // Draws every frame from now on, as a window showing a moving picture does.
    void drawFrames() {
        Engine& e = app->engine();
        renderer = makeOffscreenRenderer(e.screen().width, e.screen().height, e.services().resources, fernHollow().fonts);
        ASSERT_NE(renderer, nullptr);
        e.services().renderer = renderer.get();
        e.setRenderEveryFrame(true);
    }
    // Heap allocations made by `n` frames stepped and drawn.
    std::size_t allocationsOver(int n) {
        counted = 0;
        armed = true;
        for (int i = 0; i < n; ++i) app->step();
        armed = false;
        return counted.load();
    }
    std::unique_ptr<Renderer> renderer;
};

// Frames inside one second of game time: a countdown's tick or a timer's store write,
// once in a few seconds, is no steady frame.
constexpr int kSteadyFrames = 20;

int* volatile kept = nullptr;  // a store the compiler cannot leave out

TEST_F(SteadyFrameAllocations, CountsOnlyWhileArmed) {
    counted = 0;
    delete kept;
    kept = new int(1);
    armed = true;
    delete kept;
    kept = new int(2);
    armed = false;
    delete kept;
    kept = new int(3);
    EXPECT_EQ(counted.load(), 1u);
}

TEST_F(SteadyFrameAllocations, HomeScreen) {
    startGame();
    drawFrames();
    wait(3);
    EXPECT_EQ(allocationsOver(kSteadyFrames), 0u);
}

// Gold grows long in play; the counter shows it without reading it again each frame.
TEST_F(SteadyFrameAllocations, HomeScreenWithALongGold) {
    startGame();
    DataController::Instance().setGold(*BigNumber::parse("123456789012345678901234567890"));
    drawFrames();
    wait(3);
    EXPECT_EQ(allocationsOver(kSteadyFrames), 0u);
}

TEST_F(SteadyFrameAllocations, OpenBook) {
    startGame();
    drawFrames();
    wait(3);
    PlantsCollectionCtrl::instance->CollectionPanel_on();
    wait(2);  // past its opening tween
    EXPECT_EQ(allocationsOver(kSteadyFrames), 0u);
}

TEST_F(SteadyFrameAllocations, GardenWithPlants) {
    options.width = 540;
    options.height = 960;
    startGarden();
    plantMixed(24);
    showGarden();
    drawFrames();
    wait(5);  // the camera's move and the first rasters
    EXPECT_EQ(allocationsOver(kSteadyFrames), 0u);
}

}  // namespace
}  // namespace fh::testing
