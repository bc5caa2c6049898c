/*
 * Turns one line of text into a checked ScenarioCommand, turns a command back into text, and plays
 * commands against a running App. A line passes through the tokenizer and the parser before
 * runCommand acts on it, so syntax and number errors come up before the game is touched. Pointer
 * commands feed the engine's input and then step frames, which is how the scene gets to see them.
 * Between commands the runner remembers whether the game is paused and where the pointer last was,
 * in reference coordinates. Messages go to the error stream and printed values to the output
 * stream.
 */
#include "platform/scenario.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "platform/app.h"
#include "platform/fields.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace fh {

namespace {

// Splits off words; a word starting with a double quote runs to the closing quote
// (C escapes inside). Returns false on an unterminated quote.
bool tokenize(const std::string& line, std::vector<std::string>& words, std::vector<bool>& wasQuoted) {
    // The two vectors grow together, so wasQuoted[i] belongs to words[i]. A # or a quote has a
    // meaning only where a word starts: a#b is one plain word, and a closing quote ends its word
    // even when no space follows.
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        if (line[i] == '"') {
            std::string s;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash that ends the line has nothing to escape. It is kept as it is, and
                // the line then fails as unterminated.
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    switch (e) {
                    case 'n': s += '\n'; break;
                    case 't': s += '\t'; break;
                    case 'r': s += '\r'; break;
                    case '0': s += '\0'; break;
                    case 'x':
                        // Two hex digits, as quoteText writes a control character.
                        if (i + 1 < line.size() && std::isxdigit(static_cast<unsigned char>(line[i])) &&
                            std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
                            // The test above makes sure of two hex digits, so stoi cannot throw:
                            // \x1f gives the one byte 31.
                            s += char(std::stoi(line.substr(i, 2), nullptr, 16));
                            i += 2;
                        } else {
                            // Without two hex digits the x stands for itself, so \xg reads as xg.
                            s += e;
                        }
                        break;
                    default: s += e; break;
                    }
                    continue;
                }
                s += c;
            }
            if (!closed) return false;
            words.push_back(s);
            wasQuoted.push_back(true);
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        words.push_back(line.substr(i, j - i));
        wasQuoted.push_back(false);
        i = j;
    }
    return true;
}

bool parseNumber(const std::string& s, double& out) {
    // strtod consumes nothing of an empty string and leaves end on its terminator, which would
    // otherwise pass as the number 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be used up, so 12a fails. Words such as inf and nan still pass here, and
    // callers that need a finite value test for it themselves.
    return end && *end == '\0';
}

// A finite number from `least` to `most`: no infinity, NaN or value that overflows
// what the command does with it.
bool parseBoundedNumber(const std::string& s, double least, double most, double& out) {
    // Both ends are allowed. `out` may have been written even when the answer is false.
    return parseNumber(s, out) && std::isfinite(out) && out >= least && out <= most;
}

// Digits only, within int: a count or an index.
bool parseCount(const std::string& s, long long& out) {
    // Ten digits at most keep the value below 10^10, which fits a long long, so stoll cannot throw
    // and the comparison with int below is exact. 2147483647 passes and 2147483648 does not.
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoll(s);
    return out <= std::numeric_limits<int>::max();
}

// A whole number the store can hold as an int: digits with an optional sign.
bool parseStoredInt(const std::string& s, int& out) {
    // One leading sign is stepped over. A sign with nothing after it has a size equal to `digits`
    // and is refused.
    std::size_t digits = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (s.size() == digits || s.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    // strtoll reports overflow through errno but does not clear it on success, so an old ERANGE
    // would make a good number fail.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno == ERANGE || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = int(v);
    return true;
}

// A finite number the store can hold as a float.
bool parseStoredFloat(const std::string& s, float& out) {
    double v = 0;
    // The range is tested as a double, before the cast: 1e39 is finite as a double but beyond any
    // float, and converting it would be undefined.
    if (!parseNumber(s, v) || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return false;
    out = float(v);
    return true;
}

}  // namespace

std::string quoteText(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        // Where char is signed, a byte of 0x80 or more is negative and would be taken for a
        // control character below. As unsigned it goes through unchanged, so UTF-8 text stays
        // readable.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            // Two digits are written each time because the tokenizer reads exactly two. Byte 1
            // followed by the letter a becomes \x01a, which reads back as the same two characters.
            if (c < 0x20)
                out += fmt::format("\\x{:02x}", c);
            else
                out += char(c);
        }
    }
    return out + "\"";
}

// Searches depth first, the object itself before its children. `found` decides when to stop, not
// the string, so a Text with empty text ends the search as well. Callers must pass `found` as
// false, or the first child's result is returned whatever it holds.
std::string objectText(GameObject& obj, bool& found) {
    if (auto* t = obj.getComponent<Text>()) {
        found = true;
        return t->text;
    }
    for (auto& ch : obj.children()) {
        std::string s = objectText(*ch, found);
        if (found) return s;
    }
    return "";
}

// Gives the object that a path names or that a component's field refers to. Each null result comes
// with `error` filled in, which callers pass on as the message of a script error.
GameObject* ScenarioRunner::resolveTarget(const std::string& target, std::string& error) const {
    Scene& scene = app_.engine().scene();
    if (!target.empty() && target[0] == '/') {
        GameObject* o = scene.find(target);
        if (!o) error = "no object at " + target;
        return o;
    }
    // The first dot splits type from field, so any later dot belongs to the field name.
    auto dot = target.find('.');
    if (dot == std::string::npos) {
        error = "target '" + target + "' is neither a path nor Type.field";
        return nullptr;
    }
    std::string type = target.substr(0, dot);
    std::string field = target.substr(dot + 1);
    int index = -1;
    // -1 stands for no index. With Home.pots[2] the field is pots[2], the bracket is at 4 and the
    // size is 7, so one character from position 5 is read and the index is 2. An empty pots[] is
    // refused by parseCount. The search comes before back(), which must not be called on an empty
    // field.
    if (auto open = field.find('['); open != std::string::npos && field.back() == ']') {
        long long i = 0;
        if (!parseCount(field.substr(open + 1, field.size() - open - 2), i)) {
            error = "target '" + target + "': the index is not a whole number within int";
            return nullptr;
        }
        index = int(i);
        field = field.substr(0, open);
    }
    // Components on inactive objects are counted too, since the scene walk does not look at
    // activity.
    std::vector<Component*> found;
    scene.forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            if (c->typeName() == type) found.push_back(c.get());
    });
    if (found.empty()) {
        error = "no component " + type + " in the scene";
        return nullptr;
    }
    // With several matches the script has to name a path. Listing the candidates gives its writer
    // the paths to choose from.
    if (found.size() > 1) {
        error = "several " + type + " components:";
        for (auto* c : found) error += " " + c->owner()->path();
        return nullptr;
    }
    // The component describes its fields to a lookup that watches for this name and index. There
    // are two ways to fail: the field does not exist, or it exists and refers to nothing.
    Fields f = Fields::forLookup(field, index);
    found[0]->fields(f);
    if (!f.lookupFound()) {
        error = type + " has no field " + field;
        return nullptr;
    }
    if (!f.lookupResult()) error = target + " refers to no object";
    return f.lookupResult();
}

// The game counts as open once its first frame has run.
void ScenarioRunner::opened() {
    // Called at the start of a script and after each restart. A game that has already run a frame
    // gets no extra one.
    if (app_.engine().frameCount() == 0) frames(1);
}

void ScenarioRunner::frames(int n) {
    for (int i = 0; i < n; ++i) app_.step();
}

void ScenarioRunner::waitSeconds(double s) {
    // Rounds to the nearest whole number of steps, so a wait shorter than half a step runs no
    // frame. The parser's upper limit on waits is what keeps this count within int.
    int n = int(std::llround(s / App::kHeadlessStep));
    // A wait while paused runs no frames. It moves the manual clock if the app has one, so time
    // passes for the game without being played.
    if (paused_) {
        if (app_.manualClock()) app_.manualClock()->advance(s);
        return;
    }
    frames(n);
}

// Gives the value in the form that print shows and expect compares. Callers must look at `error`
// before using the result, because an empty string is also returned on failure.
std::string ScenarioRunner::describe(const std::string& what, const std::string& target, std::string& error) {
    // A pref is looked up by key in the store, so it needs no object in the scene.
    if (what == "pref") {
        auto v = app_.store().stored(target);
        // Unquoted on purpose of the format: a stored text of the same letters would come back in
        // quotes, so `expect pref KEY (missing)` matches only an absent key.
        if (!v) return "(missing)";
        switch (v->kind) {
        case StoredValue::Kind::Int: return std::to_string(v->i);
        case StoredValue::Kind::Float: return fmt::format("{}", v->f);
        case StoredValue::Kind::Text: return quoteText(v->s);
        }
        return "";
    }
    GameObject* o = resolveTarget(target, error);
    if (!o) return "";
    if (what == "text") {
        bool found = false;
        std::string s = objectText(*o, found);
        if (!found) error = target + " has no text";
        return quoteText(s);
    }
    if (what == "active") return o->activeInHierarchy() ? "1" : "0";
    error = "unknown print kind '" + what + "'";
    return "";
}

ScenarioRunner::Status ScenarioRunner::run(std::istream& script, const std::string& name) {
    std::string line;
    int n = 0;
    // The first frame must have run before the first command, or targets would be looked up in a
    // scene that has not started.
    opened();
    while (std::getline(script, line)) {
        // Blank and comment lines are counted as well, so the number matches the line in the
        // script.
        ++n;
        Status s = runLine(line, n);
        if (s != Ok) {
            err_ << name << ":" << n << ": stopped\n";
            return s;
        }
    }
    return Ok;
}

// Checks the word count first, then the numbers, and fills in only what the kind of command uses.
// Nothing here touches the game, so a line can be checked without running it.
std::optional<ScenarioCommand> parseScenarioLine(const std::string& text, std::string& error) {
    using Kind = ScenarioCommand::Kind;
    std::vector<std::string> w;
    std::vector<bool> q;
    auto fail = [&](const std::string& msg) -> std::optional<ScenarioCommand> {
        error = msg;
        return std::nullopt;
    };
    if (!tokenize(text, w, q)) return fail("unterminated quote");
    ScenarioCommand c;
    // An empty line or one with only a comment is a success: the command keeps its default kind,
    // Blank.
    if (w.empty()) return c;
    const std::string& cmd = w[0];
    auto needArgs = [&](std::size_t count) { return w.size() == count + 1; };
    // Checks the word's index itself, so a missing word gives false rather than a read past the
    // end.
    auto bounded = [&](std::size_t i, double least, double most, double& out) {
        return i < w.size() && parseBoundedNumber(w[i], least, most, out);
    };
    constexpr double kCoord = kScenarioMaxCoordinate;

    if (cmd == "press") {
        if (!needArgs(1)) return fail("press TARGET");
        c.kind = Kind::Press;
        c.target = w[1];
        return c;
    }
    if (cmd == "down" || cmd == "move") {
        if (!needArgs(2) || !bounded(1, -kCoord, kCoord, c.x) || !bounded(2, -kCoord, kCoord, c.y))
            return fail(cmd + " X Y, each a finite number within " + fmt::format("{:g}", kCoord));
        c.kind = cmd == "down" ? Kind::Down : Kind::Move;
        return c;
    }
    if (cmd == "up") {
        if (!needArgs(0)) return fail("up takes nothing");
        c.kind = Kind::Up;
        return c;
    }
    // The commands of one number, and the range each can use.
    struct OneNumber {
        const char* name;
        Kind kind;
        double least, most;
        const char* usage;
    };
    static constexpr OneNumber kOneNumber[] = {
        {"wheel", Kind::Wheel, -kScenarioMaxWheel, kScenarioMaxWheel, "wheel DY"},
        {"wait", Kind::Wait, 0, kScenarioMaxWait, "wait SECONDS"},
        {"clock", Kind::Clock, -kScenarioMaxClock, kScenarioMaxClock, "clock +S | clock -S"},
        {"away", Kind::Away, 0, kScenarioMaxClock, "away SECONDS"},
    };
    for (const auto& one : kOneNumber) {
        if (cmd != one.name) continue;
        // clock must carry a sign, so `clock +5` is accepted and `clock 5` is not; the other
        // commands pass this test. The size is tested first because this runs before the word
        // count is checked. For an empty quoted word, w[1][0] is the terminating null, which is no
        // sign.
        const bool signed_ = one.kind != Kind::Clock || (w.size() > 1 && (w[1][0] == '+' || w[1][0] == '-'));
        if (!needArgs(1) || !signed_ || !bounded(1, one.least, one.most, c.x))
            return fail(fmt::format("{}, a finite number from {:g} to {:g}", one.usage, one.least, one.most));
        c.kind = one.kind;
        return c;
    }
    if (cmd == "key") {
        if (!needArgs(1) || w[1] != "escape") return fail("key escape");
        c.kind = Kind::Key;
        c.target = w[1];
        return c;
    }
    if (cmd == "frames") {
        if (!needArgs(1) || !parseCount(w[1], c.whole))
            return fail(fmt::format("frames N, a whole number from 0 to {}", std::numeric_limits<int>::max()));
        c.kind = Kind::Frames;
        return c;
    }
    if (cmd == "pause" || cmd == "resume" || cmd == "restart") {
        if (!needArgs(0)) return fail(cmd + " takes nothing");
        c.kind = cmd == "pause" ? Kind::Pause : cmd == "resume" ? Kind::Resume : Kind::Restart;
        return c;
    }
    // The clipboard has no target and so takes one word fewer than the other kinds. It has to be
    // handled first, or the general branch below would reject `print clipboard` for its length.
    if ((cmd == "print" || cmd == "expect") && w.size() >= 2 && w[1] == "clipboard") {
        bool expect = cmd == "expect";
        if (w.size() != (expect ? 3u : 2u)) return fail(cmd + " clipboard" + (expect ? " \"TEXT\"" : ""));
        c.kind = expect ? Kind::Expect : Kind::Print;
        c.what = w[1];
        if (expect) {
            c.value = w[2];
            c.quoted = q[2];
        }
        return c;
    }
    if (cmd == "print" || cmd == "expect") {
        bool expect = cmd == "expect";
        if (w.size() < 3 || (expect && w.size() != 4) || (!expect && w.size() != 3))
            return fail(cmd + " text|active|pref TARGET" + (expect ? " VALUE" : ""));
        if (w[1] != "text" && w[1] != "active" && w[1] != "pref") return fail("unknown print kind '" + w[1] + "'");
        c.kind = expect ? Kind::Expect : Kind::Print;
        c.what = w[1];
        c.target = w[2];
        if (expect) {
            c.value = w[3];
            // Kept because the quotes change the comparison: 5 may match as a number within a
            // tolerance, while "5" matches only that exact text.
            c.quoted = q[3];
        }
        return c;
    }
    if (cmd == "set") {
        if (!needArgs(4) || w[1] != "pref") return fail("set pref KEY int|float|text VALUE");
        c.kind = Kind::SetPref;
        c.target = w[2];
        c.what = w[3];
        c.value = w[4];
        c.quoted = q[4];
        const std::string& key = c.target;
        // The number is checked and converted here, so that runCommand can hand it to the store
        // without a test. A quoted value is refused for int and float.
        if (c.what == "int") {
            int n = 0;
            if (c.quoted || !parseStoredInt(c.value, n))
                return fail("set pref " + key + " int: '" + c.value + "' is not a whole number within int");
            c.whole = n;
        } else if (c.what == "float") {
            float x = 0;
            if (c.quoted || !parseStoredFloat(c.value, x))
                return fail("set pref " + key + " float: '" + c.value + "' is not a finite number");
            // The value is kept after it was narrowed to float, so the cast back to float in
            // runCommand changes nothing. 0.1 is held here as about 0.10000000149, while c.value
            // keeps the word as written.
            c.x = x;
        } else if (c.what != "text") {
            return fail("set pref " + key + ": kind '" + c.what + "' is not int, float or text");
        }
        return c;
    }
    if (cmd == "screenshot") {
        if (!needArgs(1)) return fail("screenshot FILE.png");
        c.kind = Kind::Screenshot;
        c.target = w[1];
        return c;
    }
    return fail("unknown command '" + cmd + "'");
}

namespace {

// A word as the tokenizer reads it back: quoted when it would not stand alone.
std::string scriptWord(const std::string& s) {
    // An empty word would vanish from the line, and a leading quote or # would be read as syntax.
    // A backslash needs no quotes, since escapes are read only inside them.
    bool plain = !s.empty() && s[0] != '"' && s[0] != '#';
    for (char ch : s)
        plain = plain && ch != '#' && !std::isspace(static_cast<unsigned char>(ch)) && static_cast<unsigned char>(ch) >= 0x20;
    return plain ? s : quoteText(s);
}

}  // namespace

// Numbers are formatted with {}, which writes the shortest text that reads back to the same
// double, so parsing the line gives an equal command.
std::string scenarioLineText(const ScenarioCommand& c) {
    using Kind = ScenarioCommand::Kind;
    // An unquoted value was one word as read, so it reads back as it stands.
    auto value = [&] { return c.quoted ? quoteText(c.value) : c.value; };
    switch (c.kind) {
    case Kind::Blank: return "";
    case Kind::Press: return "press " + scriptWord(c.target);
    case Kind::Down: return fmt::format("down {} {}", c.x, c.y);
    case Kind::Move: return fmt::format("move {} {}", c.x, c.y);
    case Kind::Up: return "up";
    case Kind::Wheel: return fmt::format("wheel {}", c.x);
    case Kind::Key: return "key escape";
    case Kind::Frames: return fmt::format("frames {}", c.whole);
    case Kind::Wait: return fmt::format("wait {}", c.x);
    // The + forces a sign on positive numbers too, because the parser refuses clock without one: 5
    // is written as +5.
    case Kind::Clock: return fmt::format("clock {:+}", c.x);
    case Kind::Pause: return "pause";
    case Kind::Resume: return "resume";
    case Kind::Restart: return "restart";
    case Kind::Away: return fmt::format("away {}", c.x);
    case Kind::Print:
    case Kind::Expect: {
        std::string line = (c.kind == Kind::Print ? "print " : "expect ") + c.what;
        if (c.what != "clipboard") line += " " + scriptWord(c.target);
        if (c.kind == Kind::Expect) line += " " + value();
        return line;
    }
    // Writes the value as it was read, not the converted number, so +5 stays +5 and a float keeps
    // its original digits.
    case Kind::SetPref: return "set pref " + scriptWord(c.target) + " " + c.what + " " + value();
    case Kind::Screenshot: return "screenshot " + scriptWord(c.target);
    }
    return "";
}

ScenarioRunner::Status ScenarioRunner::runLine(const std::string& text, int line) {
    std::string error;
    auto command = parseScenarioLine(text, error);
    if (!command) {
        err_ << "line " << line << ": " << error << "\n";
        return ScriptError;
    }
    return runCommand(*command, line);
}

// The casts to int and float rely on the ranges the parser has checked. A command built by hand
// must keep within them too.
ScenarioRunner::Status ScenarioRunner::runCommand(const ScenarioCommand& c, int line) {
    using Kind = ScenarioCommand::Kind;
    auto fail = [&](const std::string& msg) {
        err_ << "line " << line << ": " << msg << "\n";
        return ScriptError;
    };
    Engine& eng = app_.engine();

    switch (c.kind) {
    case Kind::Blank: return Ok;
    case Kind::Press: {
        if (paused_) return fail("press while paused");
        std::string error;
        GameObject* o = resolveTarget(c.target, error);
        if (!o) return fail(error);
        if (!o->activeInHierarchy()) return fail(c.target + " is inactive");
        Rect r = eng.ui().screenRect(*o);
        Vec2 centre = r.center();
        Screen& sc = eng.screen();
        // The screen runs from 0 up to, but not including, its size: on a width of 1080 a centre
        // at 1079.5 is on screen and one at 1080 is not.
        if (r.w <= 0 || r.h <= 0 || centre.x < 0 || centre.y < 0 || centre.x >= float(sc.width) ||
            centre.y >= float(sc.height))
            return fail(c.target + " is off screen");
        // Remembered in reference coordinates, so a later up or wheel acts where this press was.
        Vec2 ref = sc.screenToReference(centre);
        pointerX_ = ref.x;
        pointerY_ = ref.y;
        // Press and release each get a frame of their own, so the game sees the pointer go down in
        // one and up in the next. Both use the centre measured before the press, even if the
        // object moves in between.
        eng.input().pointerPress(centre);
        frames(1);
        eng.input().pointerRelease(centre);
        frames(1);
        return Ok;
    }
    case Kind::Down:
    case Kind::Move: {
        if (paused_) return fail(std::string(c.kind == Kind::Down ? "down" : "move") + " while paused");
        pointerX_ = float(c.x);
        pointerY_ = float(c.y);
        // The stored position is converted at each use, with the screen as it is at that moment.
        Vec2 s = eng.screen().referenceToScreen({pointerX_, pointerY_});
        if (c.kind == Kind::Down)
            eng.input().pointerPress(s);
        else
            eng.input().pointerMove(s);
        frames(1);
        return Ok;
    }
    case Kind::Up:
        if (paused_) return fail("up while paused");
        eng.input().pointerRelease(eng.screen().referenceToScreen({pointerX_, pointerY_}));
        frames(1);
        return Ok;
    case Kind::Wheel:
        // The pointer is put at its last known position first, so that the wheel step is taken
        // there. Before any pointer command that position is 0, 0.
        eng.input().pointerMove(eng.screen().referenceToScreen({pointerX_, pointerY_}));
        eng.input().wheelStep(float(c.x));
        frames(1);
        return Ok;
    case Kind::Key:
        eng.input().backKey();
        frames(1);
        return Ok;
    case Kind::Frames:
        // Frames asked for while paused are skipped without an error.
        if (!paused_) frames(int(c.whole));
        return Ok;
    case Kind::Wait: waitSeconds(c.x); return Ok;
    case Kind::Clock:
        if (app_.manualClock()) app_.manualClock()->advance(c.x);
        return Ok;
    case Kind::Pause:
        paused_ = true;
        eng.goToBackground();
        return Ok;
    case Kind::Resume:
        paused_ = false;
        eng.comeToForeground();
        return Ok;
    case Kind::Restart:
    case Kind::Away:
        // A restart ends a pause as well, so the flag must be cleared together with it. Only away
        // passes its seconds on; a plain restart passes 0.
        paused_ = false;
        app_.restart(c.kind == Kind::Away ? c.x : 0);
        opened();
        return Ok;
    case Kind::Print:
    case Kind::Expect: {
        const bool expect = c.kind == Kind::Expect;
        std::string seen, lhs;
        if (c.what == "clipboard") {
            seen = quoteText(app_.clipboard());
            lhs = "clipboard = ";
        } else {
            std::string error;
            seen = describe(c.what, c.target, error);
            // A target that cannot be read is a script error, not a failed expectation, even for
            // expect.
            if (!error.empty()) return fail(error);
            lhs = c.what + " " + c.target + " = ";
        }
        if (!expect) {
            out_ << lhs << seen << "\n";
            return Ok;
        }
        // The wanted text is escaped the same way as the seen one, so the spelling in the script
        // does not matter: \x09 and \t both become \t here.
        std::string want = c.quoted ? quoteText(c.value) : c.value;
        double a, b;
        // Unquoted numbers may differ by a millionth, relative above 1 and absolute below: 0.5
        // allows 0.000001 and 2000000 allows 2. A seen text starts with a quote, so it does not
        // parse as a number and has to match exactly.
        bool same = want == seen || (c.what != "clipboard" && !c.quoted && parseNumber(want, a) && parseNumber(seen, b) &&
                                     std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)));
        if (!same) {
            out_ << lhs << seen << "\n";
            err_ << "line " << line << ": expected " << lhs << want << ", saw " << seen << "\n";
            return ExpectFailed;
        }
        return Ok;
    }
    case Kind::SetPref: {
        PrefsStore& store = app_.store();
        if (c.what == "int")
            store.setInt(c.target, int(c.whole));
        else if (c.what == "float")
            store.setFloat(c.target, float(c.x));
        else
            store.setString(c.target, c.value);
        return Ok;
    }
    case Kind::Screenshot: app_.saveScreenshot(c.target); return Ok;
    }
    return Ok;
}

}  // namespace fh
