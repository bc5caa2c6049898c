// A tool, not a check: writes the loaded game scene as text, one line per object (its
// flags and placement, its components in order with what the engine components show,
// and every field's name with the objects it refers to), so that two versions of the
// scene files can be compared after a rewrite:
//
//   FH_SCENE_DUMP=out.txt [FH_RESOURCES=dir] ./build/fh_tests
//       --gtest_also_run_disabled_tests --gtest_filter=SceneDump.*
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/ui.h"
#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

// Stream defaults give six significant digits: 0.1f prints as 0.1 and 1234567 as 1.23457e+06, so a
// difference past the sixth digit does not show in the dump.
std::string num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
std::string vec(Vec2 v) { return "[" + num(v.x) + "," + num(v.y) + "]"; }
std::string vec(Vec3 v) { return "[" + num(v.x) + "," + num(v.y) + "," + num(v.z) + "]"; }
std::string col(Color c) { return "[" + num(c.r) + "," + num(c.g) + "," + num(c.b) + "," + num(c.a) + "]"; }
// A reference that points at nothing still prints, as "null", so callers need no check of their
// own.
std::string pathOf(const GameObject* o) { return o ? o->path() : "null"; }

// List order is kept, so reordered bindings count as a difference. Each entry ends in a space, the
// last one too.
std::string bindings(const std::vector<OperationBinding>& list) {
    std::string out = "[";
    for (auto& b : list)
        out += pathOf(b.target.get()) + ":" + b.component + "." + b.operation + b.args.dump() + " ";
    return out + "]";
}

// What the engine's own components hold; game components show their references below.
std::string engineValues(Component& c) {
    std::ostringstream s;
    // The first cast that succeeds decides the output, so a type derived from another one listed
    // here has to be tested before its base. A component that matches none gives an empty string.
    if (auto* i = dynamic_cast<Image*>(&c))
        s << "sprite=" << i->sprite.name << " color=" << col(i->color) << " fill=" << int(i->fillMethod) << ","
          << i->fillAmount << " raycast=" << i->raycastTarget << " aspect=" << i->preserveAspect
          << " radius=" << i->cornerRadius;
    else if (auto* t = dynamic_cast<Text*>(&c))
        s << "text=\"" << t->text << "\" size=" << t->fontSize << " color=" << col(t->color)
          << " align=" << int(t->align) << " bold=" << t->bold << " wrap=" << t->wrap
          << " outline=" << col(t->outlineColor);
    else if (auto* b = dynamic_cast<Button*>(&c))
        s << "interactable=" << b->interactable << " onClick=" << bindings(b->onClick);
    else if (auto* sl = dynamic_cast<Slider*>(&c))
        s << "min=" << sl->minValue << " max=" << sl->maxValue << " value=" << sl->value()
          << " fill=" << pathOf(sl->fill.get());
    else if (auto* sa = dynamic_cast<ScrollArea*>(&c))
        s << "content=" << pathOf(sa->content.get()) << " v=" << sa->vertical << " h=" << sa->horizontal;
    else if (auto* sr = dynamic_cast<SpriteRenderer*>(&c))
        s << "sprite=" << sr->sprite.name << " color=" << col(sr->color) << " layer=" << sr->sortingLayer
          << " order=" << sr->orderInLayer << " size=" << vec(sr->size) << " flipX=" << sr->flipX;
    else if (auto* cam = dynamic_cast<Camera*>(&c))
        s << "ortho=" << cam->orthographicSize << " bg=" << col(cam->backgroundColor)
          << " clear=" << cam->clearBackground << " depth=" << cam->depth << " mask=" << cam->cullingMask;
    else if (auto* bx = dynamic_cast<BoxCollider2D*>(&c))
        s << "trigger=" << bx->isTrigger << " offset=" << vec(bx->offset) << " box=" << vec(bx->boxSize);
    else if (auto* ci = dynamic_cast<CircleCollider2D*>(&c))
        s << "trigger=" << ci->isTrigger << " offset=" << vec(ci->offset) << " radius=" << ci->radius;
    else if (auto* rb = dynamic_cast<Rigidbody2D*>(&c))
        s << "body=" << int(rb->bodyType) << " gravity=" << rb->gravityScale << " damping=" << rb->linearDamping
          << " fixed=" << rb->fixedRotation;
    else if (auto* an = dynamic_cast<Animator*>(&c)) {
        // Tracks and events appear only as counts: a clip reads name/length/loop/tracks/events,
        // and a changed key inside a track leaves the line the same.
        s << "play=" << an->playOnActivate << " speed=" << an->speed << " clips=";
        for (auto& clip : an->clips)
            s << clip.name << "/" << clip.length << "/" << clip.loop << "/" << clip.tracks.size() << "/"
              << clip.events.size() << " ";
    }
    return s.str();
}

// Every field by name, with the object(s) a reference field points at.
std::string fieldRefs(Component& c) {
    // The first pass through fields() only collects the names; each name is then looked up by a
    // further pass with a fresh Fields object.
    Fields names = Fields::forDescribe();
    c.fields(names);
    std::string out;
    for (auto& field : names.described().fields) {
        const std::string& name = field.name;
        out += " " + name;
        // Index -1 asks for the field itself, not for an entry of a list.
        Fields one = Fields::forLookup(name, -1);
        c.fields(one);
        // No result can mean a plain value, an empty reference or a list, so all three go on to
        // the probing below.
        if (one.lookupResult()) {
            out += "=" + pathOf(one.lookupResult());
            continue;
        }
        // a list: its entries up to the last one that refers to something
        std::string list, pending;
        // The list's length is not known here, so indexes 0 to 199 are all tried; later entries
        // would not be written.
        for (int i = 0; i < 200; ++i) {
            Fields at = Fields::forLookup(name, i);
            c.fields(at);
            pending += pathOf(at.lookupResult()) + ",";
            // Nulls wait in pending until a later entry refers to something. For A, null, B, null
            // the list becomes "A,null,B," and the final null is never moved over.
            if (at.lookupResult()) list += std::exchange(pending, "");
        }
        // A list holding only nulls prints as its bare name, just like a plain value.
        if (!list.empty()) out += "=[" + list + "]";
    }
    return out;
}

// Writes a parent before its children, in sibling order, so moving an object among its siblings
// moves its whole block of lines.
void dumpObject(const GameObject& o, std::ostream& out) {
    const Transform& t = o.transform;
    // The active flag is the object's own: a child can show 1 under a parent that is switched off.
    out << o.path() << " active=" << o.activeSelf() << " template=" << o.isTemplate() << " tag=" << o.tag
        << " layer=" << o.layer << " pos=" << vec(t.localPosition) << " scale=" << vec(t.localScale)
        << " rot=" << t.localRotation << " size=" << vec(t.size) << "\n";
    for (auto& c : o.components())
        out << "  " << c->typeName() << " enabled=" << c->enabled() << " " << engineValues(*c) << " |"
            << fieldRefs(*c) << "\n";
    for (auto& ch : o.children()) dumpObject(*ch, out);
}

class SceneDump : public SceneFixture {};

// The DISABLED_ prefix makes GoogleTest skip this in ordinary runs.
TEST_F(SceneDump, DISABLED_WritesTheLoadedScene) {
    const char* file = std::getenv("FH_SCENE_DUMP");
    ASSERT_NE(file, nullptr) << "set FH_SCENE_DUMP to the output file";
    // Has to come before startGame(), which hands the options to the App. Without the variable the
    // default stays.
    if (const char* res = std::getenv("FH_RESOURCES")) options.resources = res;
    startGame();
    std::ofstream dump(file);
    for (auto& root : scene().roots()) dumpObject(*root, dump);
    // A file that could not be opened leaves the stream failed through all the writes, so it is
    // reported here.
    ASSERT_TRUE(dump.good());
}

}  // namespace
}  // namespace fh::testing
