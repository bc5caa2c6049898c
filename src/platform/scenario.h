#pragma once
// Scenario scripts: one command a line, `#` starts a comment. They drive the real
// scene through the real input path (docs/scenarios.md).
#include <iosfwd>
#include <string>

namespace fh {

class App;
class GameObject;

class ScenarioRunner {
public:
    enum Status { Ok = 0, ExpectFailed = 1, ScriptError = 2 };

    ScenarioRunner(App& app, std::ostream& out, std::ostream& err) : app_(app), out_(out), err_(err) {}
    // Runs the whole script; stops at the first failed expect or script error.
    Status run(std::istream& script, const std::string& name = "script");
    // Runs one line (tests); `line` numbers the messages.
    Status runLine(const std::string& text, int line);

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
