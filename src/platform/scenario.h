#pragma once
// Scenario scripts: one command a line, `#` starts a comment. They drive the real
// scene through the real input path (docs/scenarios.md).
#include <iosfwd>
#include <optional>
#include <string>

namespace fh {

class App;
class GameObject;

// One line of a script, read but not yet run. Numbers are checked as they are read,
// so a command that runs never meets a number it cannot use.
struct ScenarioCommand {
    enum class Kind { Blank, Press, Down, Move, Up, Wheel, Key, Frames, Wait, Clock, Pause, Resume, Restart, Away,
                      Print, Expect, SetPref, Screenshot };
    Kind kind = Kind::Blank;  // Blank: an empty or comment line
    std::string target;       // press; print/expect's TARGET or KEY; set pref's KEY; screenshot's file
    std::string what;         // print/expect: text, active, pref or clipboard; set pref: int, float or text
    std::string value;        // expect's and set pref's VALUE
    bool quoted = false;      // VALUE was written in double quotes
    double x = 0, y = 0;      // down/move X Y; wheel DY, wait, clock and away seconds in x
    long long whole = 0;      // frames N; set pref int
    bool operator==(const ScenarioCommand&) const = default;
};

// The limits of a script's numbers: coordinates and wheel steps within reason, and no
// span of time whose frames or wall-clock seconds overflow what runs them.
inline constexpr double kScenarioMaxCoordinate = 1e6;
inline constexpr double kScenarioMaxWheel = 1e3;
inline constexpr double kScenarioMaxWait = 1e7;   // seconds of frames (about 116 days)
inline constexpr double kScenarioMaxClock = 1e12;  // wall-clock seconds (about 31,700 years)

// Reads one line; none with `error` set when it is not a command as written in
// docs/scenarios.md.
std::optional<ScenarioCommand> parseScenarioLine(const std::string& text, std::string& error);
// The line that reads back as `command`.
std::string scenarioLineText(const ScenarioCommand& command);

class ScenarioRunner {
public:
    enum Status { Ok = 0, ExpectFailed = 1, ScriptError = 2 };

    ScenarioRunner(App& app, std::ostream& out, std::ostream& err) : app_(app), out_(out), err_(err) {}
    // Runs the whole script; stops at the first failed expect or script error.
    Status run(std::istream& script, const std::string& name = "script");
    // Runs one line (tests); `line` numbers the messages.
    Status runLine(const std::string& text, int line);
    // Runs one command read from line `line`.
    Status runCommand(const ScenarioCommand& command, int line);
    bool paused() const { return paused_; }

    // "/Canvas/Home/Pot", "Name[i]" steps, or "Type.field" / "Type.field[i]".
    GameObject* resolveTarget(const std::string& target, std::string& error) const;

private:
    void opened();
    void frames(int n);
    void waitSeconds(double s);
    std::string describe(const std::string& what, const std::string& target, std::string& error);

    App& app_;
    std::ostream& out_;
    std::ostream& err_;
    bool paused_ = false;
    float pointerX_ = 0, pointerY_ = 0;  // reference coordinates
};

// Text of an object: its own Text, else its first descendant's (in scene order).
std::string objectText(GameObject& obj, bool& found);
// A text with C escapes inside double quotes.
std::string quoteText(const std::string& s);

}  // namespace fh
