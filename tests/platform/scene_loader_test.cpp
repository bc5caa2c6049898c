// The scene loader: `use` copies from anywhere in the files, broken files stop the load
// with the place, hostile files neither crash nor run away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/temp_folder.h"

namespace fh {
namespace {

// Both fields are optional, so an entry may leave either out and keep the default set here. The
// tests read value to tell whose entry won in a copy, and other to tell which object a path came
// to mean there.
class Marker : public Component {
public:
    int value = 0;
    Ref<GameObject> other;
    void fields(Fields& f) override {
        f.field("value", value);
        f.field("other", other);
    }
};
FH_COMPONENT(Marker)

// A component with a field every scene entry must give and operations with parameters.
class Needy : public Component {
public:
    // The loader has to be given this one: an entry without it fails with "needs field", and one
    // that says null fails with "is required and cannot be null". A template may lack it as long
    // as its copies supply it.
    Ref<GameObject> need;
    // Take adds to this instead of setting it, so an operation run twice shows: one Take(3) leaves
    // 3, two would leave 6.
    int taken = 0;
    std::string label;
    float scale = 0;
    void fields(Fields& f) override {
        f.required("need", need);
        f.field("label", label);
        // The names given here are what a scene writes after the dot, as in "Needy.Take". The
        // three signatures differ so that the argument checks meet an int with a text, a float and
        // a bool; the load errors print them as (int, text), (float) and (bool).
        f.operation("Take", this, &Needy::Take);
        f.operation("Scale", this, &Needy::Scale);
        f.operation("Flag", this, &Needy::Flag);
    }
    void Take(int n, std::string text) {
        taken += n;
        label = text;
    }
    void Scale(float s) { scale = s; }
    // Does nothing when called. It exists for its parameter type, so that bindings such as [1] or
    // [true, 2] can be refused against a bool.
    void Flag(bool) {}
};
FH_COMPONENT(Needy)

// A component that counts on every entry of its list.
class NeedyList : public Component {
public:
    // The required rule reaches into the list: [".", null] is refused with "entry 1", so entries
    // are counted from 0 in the message.
    std::vector<Ref<GameObject>> parts;
    void fields(Fields& f) override { f.required("parts", parts); }
};
FH_COMPONENT(NeedyList)

class LoaderTest : public ::testing::Test {
protected:
    // The scenes folder must exist before write() is used, because an ofstream does not create
    // missing directories. The engine is handed the addresses of audio and rnd, so both fixture
    // members have to outlive it.
    void SetUp() override {
        std::filesystem::create_directories(folder.path() / "scenes");
        EngineServices s;
        s.audio = &audio;
        s.random = &rnd;
        s.resources = Resources(folder.path().string());
        engine = std::make_unique<Engine>(std::move(s));
    }
    // Ends the engine while audio, rnd and the temporary folder are still there. The member order
    // gives the same guarantee: engine is declared last and so would be destroyed first.
    void TearDown() override { engine.reset(); }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a load that follows sees the whole text.
        std::ofstream(folder.path() / "scenes" / name) << text;
    }
    // The text is loaded under the scene name "Test". That is why the expected messages speak of
    // scenes/Test.json although no such file is written.
    void load(const std::string& json) { engine->loadSceneText("Test", json); }
    // The message of the load's SceneError; "" when it went through.
    std::string loadError(const std::string& json) {
        // Catches SceneError alone. An exception of another type escapes and fails the test, so
        // the cases that expect "[json.exception" also prove that the JSON library's errors arrive
        // wrapped in a SceneError.
        try {
            load(json);
        } catch (const SceneError& e) {
            // A load that stops midway must not leave a half-built scene behind.
            EXPECT_FALSE(engine->hasScene());
            return e.what();
        }
        return "";
    }
    GameObject* find(const std::string& p) { return engine->scene().find(p); }
    int value(const std::string& p) {
        // EXPECT is used because ASSERT needs a function returning void. The test therefore runs
        // on after a failure, which is why both pointers are checked again and -1 stands in for a
        // missing object or Marker.
        GameObject* o = find(p);
        EXPECT_NE(o, nullptr) << p;
        auto* m = o ? o->getComponent<Marker>() : nullptr;
        EXPECT_NE(m, nullptr) << p;
        return m ? m->value : -1;
    }

    testing::TempFolder folder;
    SilentAudio audio;
    Random rnd{1};
    std::unique_ptr<Engine> engine;
};

TEST_F(LoaderTest, UseOfANestedObjectCopiesItWithItsChildrenAndPatches) {
    // A chain of copies: Gold is Slot with value 2 and its Icon tagged "gold", B is Gold plus
    // Extra, C is B with its Icon tagged "c", and D copies just the Icon of C. Each entry comes
    // after the one it uses, since a copy can name only what is already defined.
    load(R"({"objects": [
        {"name": "Templates", "template": true, "children": [
            {"name": "Slot", "components": [{"type": "Marker", "value": 1, "other": "./Icon"}],
             "children": [{"name": "Icon", "tag": "icon"}]},
            {"name": "Gold", "use": "/Templates/Slot", "components": [{"type": "Marker", "value": 2}],
             "children": [{"patch": "Icon", "tag": "gold"}]}]},
        {"name": "Row", "children": [
            {"name": "A", "use": "/Templates/Slot"},
            {"name": "B", "use": "/Templates/Gold", "children": [{"name": "Extra"}]},
            {"name": "C", "use": "/Row/B", "children": [{"patch": "Icon", "tag": "c"}]},
            {"name": "D", "use": "/Row/C/Icon"}]}]})");
    EXPECT_EQ(value("/Row/A"), 1);
    EXPECT_EQ(value("/Row/B"), 2);
    EXPECT_EQ(find("/Row/B/Icon")->tag, "gold");
    // Slot writes the reference as "./Icon". In a copy it has to mean the copy's own child, not
    // the Icon under Templates.
    EXPECT_EQ(find("/Row/B")->getComponent<Marker>()->other.get(), find("/Row/B/Icon"));
    // a copy of a copy carries the patches and additions of the one it copies
    EXPECT_NE(find("/Row/C/Extra"), nullptr);
    EXPECT_EQ(find("/Row/C/Icon")->tag, "c");
    EXPECT_EQ(find("/Row/C")->getComponent<Marker>()->other.get(), find("/Row/C/Icon"));
    EXPECT_EQ(find("/Row/D")->tag, "c");
    // The original sits under a template, but that must not leave the copy inactive.
    EXPECT_TRUE(find("/Row/A")->activeInHierarchy());
    // Patches change the copy that carries them; the first Icon keeps the tag it was written with.
    EXPECT_EQ(find("/Templates/Slot/Icon")->tag, "icon");
}

TEST_F(LoaderTest, UseOfAnObjectFromAnIncludedFile) {
    write("parts.json", R"({"objects": [{"name": "Parts", "template": true, "children": [
        {"name": "Bar", "components": [{"type": "Marker", "value": 7}], "children": [{"name": "Fill"}]}]}]})");
    // This file uses /Parts/Bar without defining it. The path is looked up in the whole scene
    // built so far, so it works because the load includes parts.json first; with the two includes
    // swapped, the object would not be defined yet.
    write("row.json", R"({"objects": [{"name": "Row", "children": [{"name": "Second", "use": "/Parts/Bar"}]}]})");
    load(R"({"objects": [{"include": "parts.json"}, {"include": "row.json"},
                         {"name": "Top", "use": "/Parts/Bar", "components": [{"type": "Marker", "value": 8}]},
                         {"name": "Again", "use": "/Row/Second"}]})");
    EXPECT_EQ(value("/Row/Second"), 7);
    EXPECT_NE(find("/Row/Second/Fill"), nullptr);
    // Bar says 7 and the entry for Top says 8: the entry's own field wins over the copied one.
    // Second, which gives no components, keeps 7.
    EXPECT_EQ(value("/Top"), 8);
    EXPECT_NE(find("/Again/Fill"), nullptr);
}

TEST_F(LoaderTest, AFileNestedVeryDeepStopsWithAMessage) {
    std::string deep;
    // The brackets are closed again below, so the text is valid JSON and its depth is the one
    // thing to object to. The loader has to stop with a message instead of running out of stack.
    for (int i = 0; i < 20000; ++i) deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    EXPECT_NE(loadError(R"({"objects": [)" + deep + "]}").find("nested deeper than"), std::string::npos);
}

TEST_F(LoaderTest, NestingWithinTheBoundLoadsEveryLevel) {
    std::string deep;
    // The counterpart of the case above: 90 levels are allowed, both as written and when the whole
    // chain is copied.
    for (int i = 0; i < 90; ++i) deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 90; ++i) deep += "]}";
    load(R"({"objects": [)" + deep + R"(, {"name": "Copy", "use": "/n"}]})");
    std::string path = "/Copy";
    // Copy takes the place of the outermost "n", so 89 more steps lead to the innermost of the 90
    // levels.
    for (int i = 1; i < 90; ++i) path += "/n";
    EXPECT_NE(find(path), nullptr);
}

TEST_F(LoaderTest, CopiesOfCopiesThatMultiplyStopAtTheObjectBound) {
    // each level holds two copies of the one before: 2^40 objects if nothing stops it
    std::string objects = R"({"name": "L0"})";
    // With i = 1 this appends L1 with children a and b, each using /L0. L0 is 1 object, L1 is 3,
    // L2 is 7 and so on, while the text grows by one short entry per level. A bound on file size
    // or nesting would miss this, so the copied objects themselves must be counted.
    for (int i = 1; i <= 40; ++i) {
        std::string prev = "/L" + std::to_string(i - 1);
        objects += R"(, {"name": "L)" + std::to_string(i) + R"(", "children": [{"name": "a", "use": ")" + prev +
                   R"("}, {"name": "b", "use": ")" + prev + R"("}]})";
    }
    EXPECT_NE(loadError(R"({"objects": [)" + objects + "]}").find("more than"), std::string::npos);
}

struct Broken {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique and made of letters, digits or underscores.
    const char* name;
    const char* json;
    // Searched for anywhere in the message, so a row may give the full text with file and place or
    // just the part that matters to it.
    const char* mustSay;
};

// LoaderTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base. Each row gets its own
// engine and folder.
class BrokenFileTest : public LoaderTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenFileTest, StopsTheLoadWithTheFileAndThePlace) {
    // If the load goes through, the message is "" and the search below finds nothing, so a broken
    // file that is accepted fails here too.
    std::string message = loadError(GetParam().json);
    EXPECT_NE(message.find(GetParam().mustSay), std::string::npos) << "said: " << message;
}

// Some rows turn on their numbers. 4294967296 is 2^32, which cut to 32 bits would be 0, so as a
// path index or an int argument it must be refused, not wrapped. The longer index does not fit 64
// bits either. Two rows fix who is blamed for a required field missing from a template: with
// copies C, which fills it, and D, which does not, the message names D; with no copy in the file,
// it names the template's own part.
INSTANTIATE_TEST_SUITE_P(
    Loader, BrokenFileTest,
    ::testing::Values(
        Broken{"UseOfItself", R"({"objects": [{"name": "A", "children": [{"name": "B", "use": "/A"}]}]})",
               "scenes/Test.json: /A/B: 'use' names '/A', which contains it"},
        Broken{"UseOfItselfRelative", R"({"objects": [{"name": "A", "use": "."}]})", "/A: 'use' names '.', which contains it"},
        Broken{"UseOfALaterObject", R"({"objects": [{"name": "A", "use": "/B"}, {"name": "B"}]})",
               "/A: 'use' names '/B', which is not defined before it"},
        Broken{"UseNotText", R"({"objects": [{"name": "A", "use": 3}]})", "/A: 'use' must be text"},
        Broken{"TopLevelNotAnObject", R"([{"name": "A"}])", "scenes/Test.json: a scene file must be an object"},
        Broken{"TopLevelNumber", "5", "scenes/Test.json: a scene file must be an object"},
        Broken{"ObjectsNotAList", R"({"objects": {"name": "A"}})", "'objects' must be a list"},
        Broken{"NameNotText", R"({"objects": [{"name": "A", "children": [{"name": 5}]}]})",
               "scenes/Test.json: /A: 'name' must be text, not 5"},
        Broken{"EntryNotAnObject", R"({"objects": [{"name": "A", "children": [7]}]})", "/A: an object entry must be an object"},
        Broken{"IncludeNotText", R"({"objects": [{"include": 5}]})", "scenes/Test.json: /: 'include' must be text"},
        Broken{"LayerIndexText", R"({"layers": {"UI": "5"}, "objects": []})", "layer 'UI' must be a whole number from 0 to 31"},
        Broken{"LayerIndexTooLarge", R"({"layers": {"Far": 32}, "objects": []})", "layer 'Far' must be a whole number from 0 to 31"},
        Broken{"ObjectLayerTooLarge", R"({"objects": [{"name": "A", "layer": 40}]})", "/A: layer must be a whole number from 0 to 31"},
        Broken{"ObjectLayerNegative", R"({"objects": [{"name": "A", "layer": -1}]})", "/A: layer must be a whole number"},
        Broken{"ObjectLayerNotText", R"({"objects": [{"name": "A", "layer": true}]})", "/A: [json.exception.type_error"},
        Broken{"ComponentTypeNumber", R"({"objects": [{"name": "A", "components": [{"type": 5}]}]})",
               "/A: 'type' must be text, not 5"},
        Broken{"ComponentsNotAList", R"({"objects": [{"name": "A", "components": {"type": "Marker"}}]})",
               "/A: 'components' must be a list"},
        Broken{"ComponentNotAnObject", R"({"objects": [{"name": "A", "components": ["Marker"]}]})",
               "/A: a component entry must be an object"},
        Broken{"PathIndexTooLarge",
               R"({"objects": [{"name": "A", "components": [{"type": "Marker", "other": "/A[99999999999999999999]"}]}]})",
               "/A Marker: reference '/A[99999999999999999999]' does not resolve"},
        Broken{"UsePathIndexTooLarge", R"({"objects": [{"name": "A"}, {"name": "B", "use": "/A[4294967296]"}]})",
               "/B: 'use' names '/A[4294967296]', which is not defined before it"},
        Broken{"PatchOfNoChild", R"({"objects": [{"name": "A", "children": [{"patch": ".", "tag": "x"}]}]})",
               "/A: 'patch' names no child '.'"},
        Broken{"PlacementWrongKind", R"({"objects": [{"name": "A", "pos": "left"}]})", "scenes/Test.json: /A: [json.exception"},
        Broken{"RequiredFieldLeftOut", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Needy"}]}]}]})",
               "scenes/Test.json: /A/B Needy: needs field 'need'"},
        Broken{"RequiredFieldNull", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": null}]}]})",
               "/A Needy: field 'need' is required and cannot be null"},
        Broken{"RequiredListWithANullEntry", R"({"objects": [{"name": "A", "components": [{"type": "NeedyList", "parts": [".", null]}]}]})",
               "/A NeedyList: field 'parts' entry 1 is required and cannot be null"},
        Broken{"RequiredFieldLeftOutOfACopyOfAnIncompleteTemplate",
               R"({"objects": [{"name": "T", "template": true, "components": [{"type": "Needy"}]},
                               {"name": "C", "use": "/T", "components": [{"type": "Needy", "need": "/T"}]},
                               {"name": "D", "use": "/T"}]})",
               "/D Needy: needs field 'need'"},
        Broken{"RequiredFieldLeftOutOfATemplateCopiedOnlyInPlay",
               R"({"objects": [{"name": "T", "template": true, "children": [{"name": "Part", "components": [{"type": "Needy"}]}]}]})",
               "/T/Part Needy: needs field 'need'"},
        Broken{"MisspeltOperation", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
                   {"type": "Button", "onClick": [{"call": "Needy.Tke", "args": [1, "x"]}]}]}]})",
               "/A Button: Needy on '/A' has no operation Tke (--components lists them)"},
        Broken{"MisspeltField", R"({"objects": [{"name": "A", "components": [{"type": "Marker", "valu": 1}]}]})",
               "scenes/Test.json: /A: Marker has no field 'valu' (--components lists them)"},
        Broken{"OperationOfAMissingComponent", R"({"objects": [{"name": "A", "components": [
                   {"type": "Button", "onClick": [{"call": "Needy.Take", "args": [1, "x"]}]}]}]})",
               "/A Button: '/A' has no component Needy"},
        Broken{"OperationNotDotted", R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"call": "Take"}]}]}]})",
               "/A Button: operation 'Take' is not written as Component.Operation"},
        Broken{"TooFewArguments", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
                   {"type": "Button", "onClick": [{"call": "Needy.Take", "args": [1]}]}]}]})",
               "/A Button: Needy.Take takes (int, text), the binding gives [1]"},
        Broken{"NoArgumentsForAParameter", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
                   {"type": "Button", "onClick": [{"call": "Needy.Scale"}]}]}]})",
               "/A Button: Needy.Scale takes (float), the binding gives []"},
        Broken{"TooManyArguments", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
                   {"type": "Button", "onClick": [{"call": "Needy.Flag", "args": [true, 2]}]}]}]})",
               "Needy.Flag takes (bool), the binding gives [true,2]"},
        Broken{"TextForAnInt", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
                   {"type": "Button", "onClick": [{"call": "Needy.Take", "args": ["1", "x"]}]}]}]})",
               "Needy.Take takes (int, text), the binding gives [\"1\",\"x\"]"},
        Broken{"FractionForAnInt", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
                   {"type": "Button", "onClick": [{"call": "Needy.Take", "args": [1.5, "x"]}]}]}]})",
               "Needy.Take takes (int, text)"},
        Broken{"IntBeyondItsRange", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
                   {"type": "Button", "onClick": [{"call": "Needy.Take", "args": [4294967296, "x"]}]}]}]})",
               "Needy.Take takes (int, text)"},
        Broken{"NumberForABool", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
                   {"type": "Button", "onClick": [{"call": "Needy.Flag", "args": [1]}]}]}]})",
               "Needy.Flag takes (bool)"},
        Broken{"ArgumentsNotAList", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
                   {"type": "Button", "onClick": [{"call": "Needy.Scale", "args": 2}]}]}]})",
               "/A Button: the arguments of Needy.Scale must be a list"},
        Broken{"BindingTargetUnresolved", R"({"objects": [{"name": "A", "components": [
                   {"type": "Button", "onClick": [{"target": "/Nowhere", "call": "Needy.Scale", "args": [1]}]}]}]})",
               "/A Button: reference '/Nowhere' does not resolve"},
        Broken{"AnimationEventMismatch", R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
                   {"type": "Animator", "clips": [{"name": "Show", "events": [{"time": 1, "call": {"call": "Needy.Scale", "args": ["big"]}}]}]}]}]})",
               "/A Animator: Needy.Scale takes (float)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoaderTest, BindingsWhoseArgumentsFitTheOperationLoadAndCall) {
    // The bindings give no target, so the operations are looked up on the button's own object, A.
    // The arguments match the three signatures in order: (int, text), (float) and (bool).
    load(R"({"objects": [{"name": "A", "components": [{"type": "Needy", "need": "."},
        {"type": "Button", "onClick": [{"call": "Needy.Take", "args": [3, "seed"]}, {"call": "Needy.Scale", "args": [2]},
                                       {"call": "Needy.Flag", "args": [false]}]}]}]})");
    GameObject* a = find("/A");
    // Runs the bindings directly, in list order, without a click, so the result depends on the
    // loaded bindings alone.
    for (const OperationBinding& b : a->getComponent<Button>()->onClick) b.call();
    auto* needy = a->getComponent<Needy>();
    EXPECT_EQ(needy->taken, 3);
    EXPECT_EQ(needy->label, "seed");
    EXPECT_FLOAT_EQ(needy->scale, 2.f);  // a whole number fits a float parameter
}

TEST_F(LoaderTest, ARequiredFieldMayComeFromTheOriginalOfACopy) {
    // C lists Needy again with just a label. That entry is merged into the Needy copied from T, so
    // the need given by T still counts and the required check passes.
    load(R"({"objects": [
        {"name": "T", "template": true, "components": [{"type": "Needy", "need": "./Part"}], "children": [{"name": "Part"}]},
        {"name": "C", "use": "/T", "components": [{"type": "Needy", "label": "copy"}]}]})");
    auto* needy = find("/C")->getComponent<Needy>();
    // "./Part" was written on T but is resolved from C, so it gives C's own Part.
    EXPECT_EQ(needy->need.get(), find("/C/Part"));
    EXPECT_EQ(needy->label, "copy");
}

TEST_F(LoaderTest, ATemplateThatCopiesCompleteMayLeaveARequiredFieldOut) {
    // Slot never gives need, yet the load passes because both copies do. Left without copies, such
    // a template is an error, as the table above shows.
    load(R"({"objects": [
        {"name": "Slot", "template": true, "components": [{"type": "Needy", "label": "slot"}], "children": [{"name": "Part"}]},
        {"name": "A", "use": "/Slot", "components": [{"type": "Needy", "need": "./Part"}]},
        {"name": "B", "use": "/Slot", "components": [{"type": "Needy", "need": "/A"}]}]})");
    EXPECT_EQ(find("/A")->getComponent<Needy>()->need.get(), find("/A/Part"));
    // A path from the root means the same object wherever it is written, unlike "./Part" in A,
    // which starts at the object holding it.
    EXPECT_EQ(find("/B")->getComponent<Needy>()->need.get(), find("/A"));
    EXPECT_EQ(find("/B")->getComponent<Needy>()->label, "slot");
}

TEST_F(LoaderTest, BadJsonInTheSceneFileNamesTheFile) {
    write("Broken.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}");
    try {
        // Loads by name from the folder, so the file is read and parsed from disk. loadError()
        // cannot serve here because it passes text straight to the engine.
        engine->loadScene("Broken");
        // Without this, a load that wrongly succeeds would skip the checks in the handler and the
        // test would pass.
        FAIL() << "the load went through";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/Broken.json: [json.exception.parse_error"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
}

TEST_F(LoaderTest, BrokenIncludedFilesAreNamed) {
    // Three ways for an included file to fail: text cut off in the middle, a list at the top
    // level, and sound JSON that names a component nobody registered.
    write("bad.json", R"({"objects": [{"name": "X", )");
    write("list.json", R"([{"name": "X"}])");
    write("inner.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    EXPECT_NE(loadError(R"({"objects": [{"include": "bad.json"}]})").find("scenes/bad.json: [json.exception.parse_error"),
              std::string::npos);
    EXPECT_NE(loadError(R"({"objects": [{"include": "list.json"}]})").find("scenes/list.json: a scene file must be an object"),
              std::string::npos);
    // The include stands among the children of A, so the message joins two things: the file that
    // holds the mistake, inner.json, and the object's place in the whole scene, /A/X.
    EXPECT_NE(loadError(R"({"objects": [{"name": "A", "children": [{"include": "inner.json"}]}]})")
                  .find("scenes/inner.json: /A/X: unknown component 'Nope'"),
              std::string::npos);
}

}  // namespace
}  // namespace fh
