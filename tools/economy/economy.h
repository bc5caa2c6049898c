#pragma once
// A patient player's days on the real scene, headless: short sessions with the game
// closed between them, taps by hand, auto-grow, the cheapest purchase, every free
// refill, ad and daily claim, a visit to the garden, and diamonds spent on seeds,
// boosts, skips and the seed maximum while a reserve stays. It measures how the game's
// economy carries such a player, day by day, and judges it by fixed thresholds.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fh::economy {

struct Plan {
    int days = 14;
    int sessionsPerDay = 6;
    double sessionSeconds = 600;
    double firstSessionHour = 8;     // local time of the day's first session
    double sessionGapHours = 2.5;    // from one session's start to the next one's
    double tapsPerSecond = 3;
    int diamondReserve = 10;         // what the player keeps back from every spend
    std::uint64_t seed = 1;
    std::string ads = "earn";  // what the simulated ad videos do (the game's --ads)
    std::string dataDir;   // a fresh folder: the run starts as a new install
    std::string program;   // argv[0]: the resources and the time server lie beside it
};

// The sources that pay gold, as the player met them.
inline const char* const kGoldSources[] = {"tap", "ad", "other"};
// What diamonds are spent on.
inline const char* const kDiamondSpends[] = {"seeds", "boost", "skip", "maximum", "energy", "other"};

struct DayFigures {
    int day = 0;
    int diamonds = 0;
    std::string gold = "0";
    std::string perTap = "1";  // the gold of a tap at the day's end
    int seeds = 0, seedMaximum = 5;
    int pearls = 0;
    int plants = 0;          // owned entries of the book, rare ones included
    int purchases = 0;       // upgrades and items bought that day
    double longestGap = 0;   // the longest play between two purchases ending that day, or still open at its end
    std::map<std::string, std::string> goldBySource;  // decimal texts
    std::string goldSpent = "0";
    int diamondsEarned = 0, diamondsSpent = 0;
    std::map<std::string, int> diamondsSpentOn;
    int pearlsEarned = 0, pearlsSpent = 0;
    int draws = 0, newBasic = 0, newRare = 0;
    int rares = 0;           // rare plants owned at the day's end
    double bookPercent = 0;  // owned entries of the whole book
    double playedSeconds = 0;  // by the day's end
    std::string levels;      // each upgrade's and item's level at the day's end
    bool stuck = false;
    std::string stuckWhy;
    // The largest share one source had of the day's gold (0 with no gold), and which.
    double topSourceShare() const;
    std::string topSource() const;
};

struct Figures {
    std::uint64_t seed = 0;
    // Seconds of play (sessions only, not the time closed) until each moment.
    std::optional<double> firstUpgrade, firstItem, tenthPlant, fullBasicBook, firstRare;
    std::vector<DayFigures> days;
    int upgradeButtons = 0, itemButtons = 0;  // what the scene offers to buy
    int adsWatched = 0, dailyClaims = 0, freeRefills = 0, draws = 0, spins = 0, gardenVisits = 0;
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

// One run's figures as lines of text and back, for runs made in other processes.
std::string serialise(const Figures& figures);
std::optional<Figures> deserialise(const std::string& text);

// The thresholds a run of several seeds is judged by, over days 1 to `judgedDays`.
struct Verdict {
    bool passed = true;
    std::vector<std::string> failures;
};
Verdict judge(const std::vector<Figures>& runs, int judgedDays = 14);

// The report of one run: milestones, then one line a day.
void report(const Figures& figures, std::ostream& out);
// The report of several seeds: a line per day and seed, a min/median line a day, the
// milestones by seed and the verdict.
void reportSeeds(const std::vector<Figures>& runs, const Verdict& verdict, std::ostream& out);

}  // namespace fh::economy
