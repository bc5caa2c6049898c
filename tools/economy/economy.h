#pragma once
// A week of a patient player on the real scene, headless: short sessions with the
// game closed between them, taps by hand, auto-grow, the cheapest purchase, every free
// refill, ad and daily claim. It measures how the game's economy carries such a player.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace fh::economy {

struct Plan {
    int days = 7;
    int sessionsPerDay = 6;
    double sessionSeconds = 600;
    double firstSessionHour = 8;     // local time of the day's first session
    double sessionGapHours = 2.5;    // from one session's start to the next one's
    double tapsPerSecond = 3;
    std::uint64_t seed = 1;
    std::string ads = "earn";  // what the simulated ad videos do (the game's --ads)
    std::string dataDir;   // a fresh folder: the run starts as a new install
    std::string program;   // argv[0]: the resources and the time server lie beside it
};

struct DayFigures {
    int day = 0;
    int diamonds = 0;
    std::string gold;
    int seeds = 0;
    int pearls = 0;
    int plants = 0;          // owned entries of the book, rare ones included
    int purchases = 0;       // upgrades and items bought that day
    std::string levels;      // each upgrade's and item's level at the day's end
    bool stuck = false;
    std::string stuckWhy;
};

struct Figures {
    // Seconds of play (sessions only, not the time closed) until each moment.
    std::optional<double> firstUpgrade, firstItem, tenthPlant, fullBasicBook, firstRare;
    std::vector<DayFigures> days;
    int upgradeButtons = 0, itemButtons = 0;  // what the scene offers to buy
    int adsWatched = 0, dailyClaims = 0, freeRefills = 0, draws = 0, spins = 0;
    double playedSeconds = 0;
    // The longest play between two purchases (from the first one on), and the day it ended.
    double longestWithoutPurchase = 0;
    int longestWithoutPurchaseDay = 0;
    bool anyStuck() const;
};

// Plays the plan on a fresh data folder; `log` hears one line per session.
Figures play(const Plan& plan, std::ostream& log);

// "1h 02m 03s", "4m 05s", "12s".
std::string playTime(double seconds);

// The report: milestones, then one line a day.
void report(const Figures& figures, std::ostream& out);

}  // namespace fh::economy
