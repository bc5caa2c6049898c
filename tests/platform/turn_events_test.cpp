#include "platform/turn_events.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace fh {
namespace {

// Events by a short name: "d"/"u" the mouse's left button, "d1"/"u1"/"m1" finger 1,
// "td"/"tu" SDL's mouse made from a touch, "r" the right button's press, "k" a key.
SDL_Event eventNamed(const std::string& name) {
    SDL_Event e{};
    auto button = [&](Uint32 type, Uint8 which, SDL_TouchID mouse) {
        e.type = type;
        e.button.button = which;
        e.button.which = Uint32(mouse);
    };
    auto finger = [&](Uint32 type) {
        e.type = type;
        e.tfinger.fingerId = std::stoi(name.substr(1));
    };
    if (name == "d") button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0);
    else if (name == "u") button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0);
    else if (name == "td") button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    else if (name == "tu") button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    else if (name == "r") button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0);
    else if (name == "k") e.type = SDL_KEYDOWN;
    else if (name[0] == 'd') finger(SDL_FINGERDOWN);
    else if (name[0] == 'u') finger(SDL_FINGERUP);
    else finger(SDL_FINGERMOTION);
    return e;
}

std::string nameOf(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_RIGHT) return "r";
        return e.button.which == SDL_TOUCH_MOUSEID ? "td" : "d";
    case SDL_MOUSEBUTTONUP: return e.button.which == SDL_TOUCH_MOUSEID ? "tu" : "u";
    case SDL_KEYDOWN: return "k";
    case SDL_FINGERDOWN: return "d" + std::to_string(e.tfinger.fingerId);
    case SDL_FINGERUP: return "u" + std::to_string(e.tfinger.fingerId);
    case SDL_FINGERMOTION: return "m" + std::to_string(e.tfinger.fingerId);
    default: return "?";
    }
}

class TurnEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // All that came at once, then the turns that read it: each turn's events, space
    // apart, turns apart by " | ".
    std::string turnsOf(const std::vector<std::string>& came) {
        for (const auto& name : came) {
            SDL_Event e = eventNamed(name);
            EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        TurnEvents events;
        std::string turns;
        for (int turn = 0; turn < 20; ++turn) {
            events.beginTurn();
            std::string these;
            SDL_Event e;
            while (events.next(e)) these += (these.empty() ? "" : " ") + nameOf(e);
            if (these.empty()) break;
            turns += (turns.empty() ? "" : " | ") + these;
            EXPECT_EQ(events.holding(), SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) << turns;
        }
        return turns;
    }
};

TEST_F(TurnEventsTest, EachFrameSeesThePointerGoOneWay) {
    struct Case {
        std::vector<std::string> came;
        const char* turns;
    };
    const Case cases[] = {
        // a quick tap, then two of them, of the mouse and of a finger
        {{"d", "u"}, "d | u"},
        {{"d", "u", "d", "u"}, "d | u | d | u"},
        {{"d1", "u1", "d1", "u1"}, "d1 | u1 | d1 | u1"},
        // what moved before the release goes with the press
        {{"d1", "m1", "m1", "u1", "k"}, "d1 m1 m1 | u1 k"},
        // a press after a release waits as well
        {{"u1", "d1"}, "u1 | d1"},
        // two fingers down together, up together: a pinch's start and its end
        {{"d1", "d2", "m1", "m2", "u1", "u2"}, "d1 d2 m1 m2 | u1 u2"},
        // one finger up, the other lands: the pointer goes up first
        {{"u1", "d2", "u2"}, "u1 | d2 | u2"},
        // SDL's mouse made from touches and the right button change nothing
        {{"d1", "td", "u1", "tu"}, "d1 td | u1 tu"},
        {{"r", "u", "k"}, "r u k"},
        {{"k", "m1", "k"}, "k m1 k"},
    };
    for (const auto& c : cases) {
        std::string came;
        for (const auto& n : c.came) came += n + " ";
        EXPECT_EQ(turnsOf(c.came), c.turns) << "came: " << came;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

TEST_F(TurnEventsTest, WhatComesAfterATurnBeganIsReadInOrder) {
    TurnEvents events;
    SDL_Event down = eventNamed("d1"), up = eventNamed("u1"), got;
    SDL_PushEvent(&down);
    events.beginTurn();
    ASSERT_TRUE(events.next(got));
    EXPECT_EQ(nameOf(got), "d1");
    SDL_PushEvent(&up);  // while the turn runs
    EXPECT_FALSE(events.next(got));
    EXPECT_TRUE(events.holding());
    events.beginTurn();
    ASSERT_TRUE(events.next(got));
    EXPECT_EQ(nameOf(got), "u1");
    EXPECT_FALSE(events.next(got));
    EXPECT_FALSE(events.holding());
}

}  // namespace
}  // namespace fh
