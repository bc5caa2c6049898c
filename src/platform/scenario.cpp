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
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    switch (e) {
                    case 'n': s += '\n'; break;
                    case 't': s += '\t'; break;
                    case 'r': s += '\r'; break;
                    case '0': s += '\0'; break;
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
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// A whole number the store can hold as an int: digits with an optional sign.
bool parseStoredInt(const std::string& s, int& out) {
    std::size_t digits = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (s.size() == digits || s.find_first_not_of("0123456789", digits) != std::string::npos) return false;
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
    if (!parseNumber(s, v) || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return false;
    out = float(v);
    return true;
}

}  // namespace

std::string quoteText(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20)
                out += fmt::format("\\x{:02x}", c);
            else
                out += char(c);
        }
    }
    return out + "\"";
}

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

GameObject* ScenarioRunner::resolveTarget(const std::string& target, std::string& error) const {
    Scene& scene = app_.engine().scene();
    if (!target.empty() && target[0] == '/') {
        GameObject* o = scene.find(target);
        if (!o) error = "no object at " + target;
        return o;
    }
    auto dot = target.find('.');
    if (dot == std::string::npos) {
        error = "target '" + target + "' is neither a path nor Type.field";
        return nullptr;
    }
    std::string type = target.substr(0, dot);
    std::string field = target.substr(dot + 1);
    int index = -1;
    if (auto open = field.find('['); open != std::string::npos && field.back() == ']') {
        index = std::atoi(field.substr(open + 1).c_str());
        field = field.substr(0, open);
    }
    std::vector<Component*> found;
    scene.forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            if (c->typeName() == type) found.push_back(c.get());
    });
    if (found.empty()) {
        error = "no component " + type + " in the scene";
        return nullptr;
    }
    if (found.size() > 1) {
        error = "several " + type + " components:";
        for (auto* c : found) error += " " + c->owner()->path();
        return nullptr;
    }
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
    if (app_.engine().frameCount() == 0) frames(1);
}

void ScenarioRunner::frames(int n) {
    for (int i = 0; i < n; ++i) app_.step();
}

void ScenarioRunner::waitSeconds(double s) {
    int n = int(std::llround(s / App::kHeadlessStep));
    if (paused_) {
        if (app_.manualClock()) app_.manualClock()->advance(s);
        return;
    }
    frames(n);
}

std::string ScenarioRunner::describe(const std::string& what, const std::string& target, std::string& error) {
    if (what == "pref") {
        auto v = app_.store().stored(target);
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
    opened();
    while (std::getline(script, line)) {
        ++n;
        Status s = runLine(line, n);
        if (s != Ok) {
            err_ << name << ":" << n << ": stopped\n";
            return s;
        }
    }
    return Ok;
}

ScenarioRunner::Status ScenarioRunner::runLine(const std::string& text, int line) {
    std::vector<std::string> w;
    std::vector<bool> q;
    auto fail = [&](const std::string& msg) {
        err_ << "line " << line << ": " << msg << "\n";
        return ScriptError;
    };
    if (!tokenize(text, w, q)) return fail("unterminated quote");
    if (w.empty()) return Ok;
    const std::string& cmd = w[0];
    Engine& eng = app_.engine();
    auto needArgs = [&](std::size_t count) { return w.size() == count + 1; };
    auto number = [&](std::size_t i, double& out) { return i < w.size() && parseNumber(w[i], out); };

    if (cmd == "press") {
        if (!needArgs(1)) return fail("press TARGET");
        if (paused_) return fail("press while paused");
        std::string error;
        GameObject* o = resolveTarget(w[1], error);
        if (!o) return fail(error);
        if (!o->activeInHierarchy()) return fail(w[1] + " is inactive");
        Rect r = eng.ui().screenRect(*o);
        Vec2 c = r.center();
        Screen& sc = eng.screen();
        if (r.w <= 0 || r.h <= 0 || c.x < 0 || c.y < 0 || c.x >= float(sc.width) || c.y >= float(sc.height))
            return fail(w[1] + " is off screen");
        Vec2 ref = sc.screenToReference(c);
        pointerX_ = ref.x;
        pointerY_ = ref.y;
        eng.input().pointerPress(c);
        frames(1);
        eng.input().pointerRelease(c);
        frames(1);
        return Ok;
    }
    if (cmd == "down" || cmd == "move") {
        double x, y;
        if (!needArgs(2) || !number(1, x) || !number(2, y)) return fail(cmd + " X Y");
        if (paused_) return fail(cmd + " while paused");
        pointerX_ = float(x);
        pointerY_ = float(y);
        Vec2 s = eng.screen().referenceToScreen({pointerX_, pointerY_});
        if (cmd == "down")
            eng.input().pointerPress(s);
        else
            eng.input().pointerMove(s);
        frames(1);
        return Ok;
    }
    if (cmd == "up") {
        if (!needArgs(0)) return fail("up takes nothing");
        if (paused_) return fail("up while paused");
        eng.input().pointerRelease(eng.screen().referenceToScreen({pointerX_, pointerY_}));
        frames(1);
        return Ok;
    }
    if (cmd == "wheel") {
        double dy;
        if (!needArgs(1) || !number(1, dy)) return fail("wheel DY");
        eng.input().pointerMove(eng.screen().referenceToScreen({pointerX_, pointerY_}));
        eng.input().wheelStep(float(dy));
        frames(1);
        return Ok;
    }
    if (cmd == "key") {
        if (!needArgs(1) || w[1] != "escape") return fail("key escape");
        eng.input().backKey();
        frames(1);
        return Ok;
    }
    if (cmd == "frames") {
        double n;
        if (!needArgs(1) || !number(1, n) || n < 0) return fail("frames N");
        if (!paused_) frames(int(n));
        return Ok;
    }
    if (cmd == "wait") {
        double s;
        if (!needArgs(1) || !number(1, s) || s < 0) return fail("wait SECONDS");
        waitSeconds(s);
        return Ok;
    }
    if (cmd == "clock") {
        double s;
        if (!needArgs(1) || (w[1][0] != '+' && w[1][0] != '-') || !number(1, s)) return fail("clock +S | clock -S");
        if (app_.manualClock()) app_.manualClock()->advance(s);
        return Ok;
    }
    if (cmd == "pause") {
        if (!needArgs(0)) return fail("pause takes nothing");
        paused_ = true;
        eng.goToBackground();
        return Ok;
    }
    if (cmd == "resume") {
        if (!needArgs(0)) return fail("resume takes nothing");
        paused_ = false;
        eng.comeToForeground();
        return Ok;
    }
    if (cmd == "restart" || cmd == "away") {
        double s = 0;
        if (cmd == "away" && (!needArgs(1) || !number(1, s) || s < 0)) return fail("away SECONDS");
        if (cmd == "restart" && !needArgs(0)) return fail("restart takes nothing");
        paused_ = false;
        app_.restart(s);
        opened();
        return Ok;
    }
    if ((cmd == "print" || cmd == "expect") && w.size() >= 2 && w[1] == "clipboard") {
        bool expect = cmd == "expect";
        if (w.size() != (expect ? 3u : 2u)) return fail(cmd + " clipboard" + (expect ? " \"TEXT\"" : ""));
        std::string seen = quoteText(app_.clipboard());
        if (!expect) {
            out_ << "clipboard = " << seen << "\n";
            return Ok;
        }
        std::string want = q[2] ? quoteText(w[2]) : w[2];
        if (want != seen) {
            out_ << "clipboard = " << seen << "\n";
            err_ << "line " << line << ": expected clipboard = " << want << ", saw " << seen << "\n";
            return ExpectFailed;
        }
        return Ok;
    }
    if (cmd == "print" || cmd == "expect") {
        bool expect = cmd == "expect";
        if (w.size() < 3 || (expect && w.size() != 4) || (!expect && w.size() != 3))
            return fail(cmd + " text|active|pref TARGET" + (expect ? " VALUE" : ""));
        std::string error;
        std::string seen = describe(w[1], w[2], error);
        if (!error.empty()) return fail(error);
        std::string lhs = w[1] + " " + w[2] + " = ";
        if (!expect) {
            out_ << lhs << seen << "\n";
            return Ok;
        }
        std::string want = q[3] ? quoteText(w[3]) : w[3];
        double a, b;
        bool same = want == seen ||
                    (!q[3] && parseNumber(want, a) && parseNumber(seen, b) && std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)));
        if (!same) {
            out_ << lhs << seen << "\n";
            err_ << "line " << line << ": expected " << lhs << want << ", saw " << seen << "\n";
            return ExpectFailed;
        }
        return Ok;
    }
    if (cmd == "set") {
        if (!needArgs(4) || w[1] != "pref") return fail("set pref KEY int|float|text VALUE");
        const std::string& key = w[2];
        const std::string& kind = w[3];
        const std::string& value = w[4];
        PrefsStore& store = app_.store();
        if (kind == "int") {
            int n = 0;
            if (q[4] || !parseStoredInt(value, n)) return fail("set pref " + key + " int: '" + value + "' is not a whole number within int");
            store.setInt(key, n);
        } else if (kind == "float") {
            float x = 0;
            if (q[4] || !parseStoredFloat(value, x)) return fail("set pref " + key + " float: '" + value + "' is not a finite number");
            store.setFloat(key, x);
        } else if (kind == "text") {
            store.setString(key, value);
        } else {
            return fail("set pref " + key + ": kind '" + kind + "' is not int, float or text");
        }
        return Ok;
    }
    if (cmd == "screenshot") {
        if (!needArgs(1)) return fail("screenshot FILE.png");
        app_.saveScreenshot(w[1]);
        return Ok;
    }
    return fail("unknown command '" + cmd + "'");
}

}  // namespace fh
