#include "platform/physics.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include <box2d/box2d.h>

#include "platform/fault.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace fh {

// Body types by name or number in the scene file.
template <>
struct FieldCodec<BodyType> {
    static void load(const nlohmann::json& j, BodyType& v, LoadContext& ctx) {
        if (j.is_number_integer()) {
            int n = j.get<int>();
            if (n < 0 || n > 2) throw SceneError(ctx.where + ": bodyType " + std::to_string(n) + " is not 0, 1 or 2");
            v = BodyType(n);
            return;
        }
        std::string s = j.get<std::string>();
        if (s == "Dynamic") v = BodyType::Dynamic;
        else if (s == "Kinematic") v = BodyType::Kinematic;
        else if (s == "Static") v = BodyType::Static;
        else throw SceneError(ctx.where + ": unknown bodyType '" + s + "'");
    }
    static void copy(const BodyType& s, BodyType& d, CopyContext&) { d = s; }
    static GameObject* object(BodyType&, int) { return nullptr; }
    static std::string kind() { return "\"Dynamic\", \"Kinematic\" or \"Static\""; }
};

FH_COMPONENT(BoxCollider2D)
FH_COMPONENT(CircleCollider2D)
FH_COMPONENT(Rigidbody2D)

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinEdge = 0.01f;       // world units; Box2D welds shorter polygon edges
constexpr float kMoveEpsilon = 1e-4f;   // world units / degrees counted as "moved by code"
constexpr float kShapeEpsilon = 1e-4f;  // body-space change that rebuilds a fixture

// Every live physics world; colliders register with the newest one.
std::vector<Physics*>& livePhysics() {
    static std::vector<Physics*> all;
    return all;
}

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

Vec2 normalizedOr(Vec2 v, Vec2 fallback) {
    float len = v.length();
    return len > 1e-9f ? v * (1.f / len) : fallback;
}

// Position of an object in the hierarchy as sibling indices from its root: later in
// this order is drawn later, i.e. in front.
std::vector<int> hierarchyKey(const GameObject& o) {
    std::vector<int> key;
    for (const GameObject* p = &o; p; p = p->parent()) key.push_back(p->siblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

// ---- the world --------------------------------------------------------------------------

struct Physics::Impl {
    struct Shape {
        bool circle = false;
        std::array<b2Vec2, 4> v{};  // box corners, or v[0] the circle's centre (body space)
        float radius = 0;
        bool near(const Shape& o) const {
            if (circle != o.circle || std::abs(radius - o.radius) > kShapeEpsilon) return false;
            for (std::size_t i = 0; i < v.size(); ++i)
                if (std::abs(v[i].x - o.v[i].x) > kShapeEpsilon || std::abs(v[i].y - o.v[i].y) > kShapeEpsilon)
                    return false;
            return true;
        }
    };
    struct ColliderEntry {
        std::uint64_t id = 0;
        std::weak_ptr<Component> ref;
        Collider2D* raw = nullptr;
        GameObject* bodyObject = nullptr;  // the object whose body holds the fixture
        b2Fixture* fixture = nullptr;
        Shape shape;
        std::uint64_t stayAskedAt = 0;  // the dispatch that last asked whether its object hears stays
        bool hearsStay = false;
    };
    struct BodyEntry {
        std::weak_ptr<GameObject> ref;
        b2Body* body = nullptr;
        BodyType type = BodyType::Static;  // Static also for colliders without a Rigidbody2D
        bool fixedRotation = true;
        Vec2 pos;       // world placement as last pushed or written back
        float angle = 0;  // degrees
        Vec2 kinematicVelocity;
        int users = 0;  // colliders on this body in the current sync
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>;  // collider ids, smaller first
    struct PairState {
        bool enteredA = false, enteredB = false;  // which side has been told it entered
    };
    // A pair in touch at this step, and whether a side heard stays when the step's hooks began.
    struct Touch {
        Key key;
        bool stay = false;
        bool operator<(const Touch& o) const { return key < o.key; }
    };
    enum class Hook { Enter, Stay, Exit };
    // Trigger pairs in touch, in a sorted flat list: a step looks pairs up and walks
    // them, and keeps its room from step to step.
    class PairTable {
    public:
        using Row = std::pair<Key, PairState>;
        PairState* find(const Key& k) {
            auto it = lowerBound(k);
            return it != rows_.end() && it->first == k ? &it->second : nullptr;
        }
        // A hook's pair is asked about before every hook: while no row came or went, the
        // last pair found is still there.
        bool has(const Key& k) {
            if (k == found_ && foundAt_ == changes_) return true;
            if (!find(k)) return false;
            found_ = k;
            foundAt_ = changes_;
            return true;
        }
        PairState& add(const Key& k) {
            auto it = lowerBound(k);
            if (it != rows_.end() && it->first == k) return it->second;
            ++changes_;
            return rows_.insert(it, {k, PairState{}})->second;
        }
        void erase(const Key& k) {
            auto it = lowerBound(k);
            if (it == rows_.end() || it->first != k) return;
            ++changes_;
            rows_.erase(it);
        }
        template <class Pred>
        void eraseIf(Pred pred) {
            ++changes_;
            std::erase_if(rows_, pred);
        }
        void clear() {
            ++changes_;
            rows_.clear();
        }
        const std::vector<Row>& rows() const { return rows_; }

    private:
        std::vector<Row>::iterator lowerBound(const Key& k) {
            return std::lower_bound(rows_.begin(), rows_.end(), k, [](const Row& r, const Key& key) { return r.first < key; });
        }
        std::vector<Row> rows_;
        std::uint64_t changes_ = 0;  // rows added or taken away so far
        Key found_{};
        std::uint64_t foundAt_ = ~std::uint64_t(0);
    };

    Physics& owner;
    std::unique_ptr<b2World> world;
    std::map<std::uint64_t, ColliderEntry> colliders;  // by id: registration order
    std::unordered_map<std::uint64_t, ColliderEntry*> byId;  // the same entries, for look-ups by contact
    std::unordered_map<const Collider2D*, std::uint64_t> idOf;
    std::unordered_map<const GameObject*, BodyEntry> bodies;
    PairTable touching;  // trigger pairs announced with an enter
    // A step's working lists, kept for their room.
    std::vector<Touch> nowTouching;
    std::vector<Key> exits, enters, stays;
    std::vector<std::uint64_t> syncIds;
    std::uint64_t nextId = 1;
    std::uint64_t dispatches = 0;
    bool needScan = true;
    const Scene* lastScene = nullptr;

    explicit Impl(Physics& p) : owner(p), world(std::make_unique<b2World>(toB2(p.gravity))) {}

    ~Impl() { forgetHandles(); }

    void forgetHandles() {
        for (auto& [id, e] : colliders)
            if (auto alive = e.ref.lock()) e.raw->fixture = nullptr;
    }

    void reset() {
        forgetHandles();
        colliders.clear();
        byId.clear();
        idOf.clear();
        bodies.clear();
        touching.clear();
        world = std::make_unique<b2World>(toB2(owner.gravity));
        needScan = true;
        lastScene = nullptr;
    }

    // ---- registration -------------------------------------------------------------------

    ColliderEntry* entryWithId(std::uint64_t id) {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }

    ColliderEntry* entryOf(const Collider2D& c) {
        auto it = idOf.find(&c);
        if (it == idOf.end()) return nullptr;
        ColliderEntry* e = entryWithId(it->second);
        if (!e || e->ref.lock().get() != &c) return nullptr;  // a dead collider at a reused address
        return e;
    }

    void add(Collider2D& c) {
        if (entryOf(c)) return;
        if (auto it = idOf.find(&c); it != idOf.end()) drop(it->second, false);
        std::weak_ptr<Component> ref = c.weak_from_this();
        if (ref.expired()) return;  // not owned by a scene object
        ColliderEntry e;
        e.id = nextId++;
        e.ref = ref;
        e.raw = &c;
        idOf[&c] = e.id;
        std::uint64_t id = e.id;
        byId[id] = &colliders.emplace(id, std::move(e)).first->second;
    }

    // Takes a collider out of the world; partners still in contact are told it left.
    void remove(Collider2D& c) {
        ColliderEntry* e = entryOf(c);
        if (!e) return;
        drop(e->id, true);
    }

    void drop(std::uint64_t id, bool notify) {
        ColliderEntry* e = entryWithId(id);
        if (!e) return;
        std::vector<std::pair<std::uint64_t, bool>> partners;  // partner id, partner entered
        touching.eraseIf([&](const PairTable::Row& p) {
            if (p.first.first != id && p.first.second != id) return false;
            bool selfIsA = p.first.first == id;
            partners.emplace_back(selfIsA ? p.first.second : p.first.first, selfIsA ? p.second.enteredB : p.second.enteredA);
            return true;
        });
        destroyFixture(*e);
        auto self = e->ref.lock();
        Collider2D* raw = e->raw;
        if (notify && self)
            for (auto& [partner, entered] : partners)
                if (entered) send(Hook::Exit, partner, *raw, nullptr);
        // the hooks above may have changed the tables: look the entry up again
        ColliderEntry* again = entryWithId(id);
        if (!again) return;
        auto io = idOf.find(again->raw);
        if (io != idOf.end() && io->second == id) idOf.erase(io);
        byId.erase(id);
        colliders.erase(id);
    }

    void destroyFixture(ColliderEntry& e) {
        if (!e.fixture) return;
        auto b = bodies.find(e.bodyObject);
        if (b != bodies.end() && b->second.body) b->second.body->DestroyFixture(e.fixture);
        if (auto alive = e.ref.lock()) e.raw->fixture = nullptr;
        e.fixture = nullptr;
    }

    void scan(const Scene& scene) {
        scene.forEachObject([this](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& comp : o.components())
                if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->enabled()) add(*c);
        });
    }

    // ---- bodies -----------------------------------------------------------------------------

    // A collider belongs to the body of the nearest object, itself or above, that has an
    // enabled Rigidbody2D; without one it is a static body of its own.
    static GameObject* bodyObjectFor(Collider2D& c) {
        for (GameObject* o = c.owner(); o; o = o->parent()) {
            auto* rb = o->getComponent<Rigidbody2D>();
            if (rb && rb->enabled()) return o;
        }
        return c.owner();
    }

    static const Rigidbody2D* rigidbodyOf(const GameObject& o) {
        auto* rb = o.getComponent<Rigidbody2D>();
        return rb && rb->enabled() ? rb : nullptr;
    }

    BodyEntry& bodyFor(GameObject& o) {
        auto it = bodies.find(&o);
        if (it != bodies.end() && it->second.ref.lock().get() != &o) {
            destroyBody(it->second);
            bodies.erase(it);
            it = bodies.end();
        }
        if (it != bodies.end()) return it->second;
        BodyEntry be;
        be.ref = o.weak_from_this();
        Affine m = o.worldMatrix();
        be.pos = {m.tx, m.ty};
        be.angle = m.rotationDeg();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(be.pos);
        def.angle = be.angle * kPi / 180.f;
        def.allowSleep = false;  // a sleeping body misses contacts with bodies moved by code
        be.body = world->CreateBody(&def);
        return bodies.emplace(&o, std::move(be)).first->second;
    }

    void destroyBody(BodyEntry& be) {
        if (!be.body) return;
        for (auto& [id, e] : colliders)
            if (e.fixture && e.fixture->GetBody() == be.body) {
                if (auto alive = e.ref.lock()) e.raw->fixture = nullptr;
                e.fixture = nullptr;
            }
        world->DestroyBody(be.body);
        be.body = nullptr;
    }

    // Body settings from the object's Rigidbody2D. Kinematic bodies are Box2D dynamic
    // bodies without gravity placed by us each step: Box2D makes no contacts between
    // kinematic and static bodies, and the game's moved-by-code triggers need them.
    void configure(BodyEntry& be, GameObject& o) {
        const Rigidbody2D* rb = rigidbodyOf(o);
        BodyType type = rb ? rb->bodyType : BodyType::Static;
        b2Body* b = be.body;
        b2BodyType want = type == BodyType::Static ? b2_staticBody : b2_dynamicBody;
        if (b->GetType() != want) b->SetType(want);
        be.type = type;
        if (!rb) return;
        b->SetGravityScale(type == BodyType::Dynamic ? rb->gravityScale : 0.f);
        b->SetLinearDamping(rb->linearDamping);
        bool fixed = type != BodyType::Dynamic || rb->fixedRotation;
        if (b->IsFixedRotation() != fixed) b->SetFixedRotation(fixed);
        be.fixedRotation = fixed;
    }

    // Code may have moved the object since the last step: the body follows.
    void pushTransform(BodyEntry& be, GameObject& o, float dt) {
        if (be.type == BodyType::Kinematic && (be.kinematicVelocity.x != 0 || be.kinematicVelocity.y != 0) && dt > 0) {
            Vec3 p = o.worldPosition();
            o.setWorldPosition({p.x + be.kinematicVelocity.x * dt, p.y + be.kinematicVelocity.y * dt, p.z});
        }
        Affine m = o.worldMatrix();
        Vec2 pos{m.tx, m.ty};
        float angle = m.rotationDeg();
        bool moved = std::abs(pos.x - be.pos.x) > kMoveEpsilon || std::abs(pos.y - be.pos.y) > kMoveEpsilon ||
                     std::abs(std::remainder(angle - be.angle, 360.f)) > kMoveEpsilon;
        if (moved) {
            be.body->SetTransform(toB2(pos), angle * kPi / 180.f);
            be.pos = pos;
            be.angle = angle;
        }
        if (be.type == BodyType::Kinematic) {
            be.body->SetLinearVelocity({0, 0});
            be.body->SetAngularVelocity(0);
        }
    }

    void writeBack(BodyEntry& be, GameObject& o) {
        if (be.type != BodyType::Dynamic) return;
        b2Vec2 p = be.body->GetPosition();
        Vec3 cur = o.worldPosition();
        o.setWorldPosition({p.x, p.y, cur.z});
        if (!be.fixedRotation) {
            float bodyDeg = be.body->GetAngle() * 180.f / kPi;
            o.transform.localRotation += std::remainder(bodyDeg - o.worldRotation(), 360.f);
        }
        Affine m = o.worldMatrix();
        be.pos = {m.tx, m.ty};
        be.angle = m.rotationDeg();
    }

    // ---- fixtures ------------------------------------------------------------------------------

    // The collider's outline in body space, from the object's world matrix now.
    static Shape shapeOf(Collider2D& c, const b2Transform& bodyXf) {
        Shape s;
        Affine m = c.gameObject().worldMatrix();
        if (auto* circle = dynamic_cast<CircleCollider2D*>(&c)) {
            s.circle = true;
            Vec2 sc = m.scale();
            s.radius = std::max(std::abs(circle->radius) * std::max(sc.x, sc.y), kMinEdge / 2);
            s.v[0] = b2MulT(bodyXf, toB2(m.apply(c.offset)));
            return s;
        }
        Vec2 size{1, 1};
        if (auto* box = dynamic_cast<BoxCollider2D*>(&c)) {
            size = box->boxSize;
            if (size.x == 0 && size.y == 0) size = c.gameObject().transform.size;
        }
        Vec2 centre = m.apply(c.offset);
        Vec2 e1 = m.applyVector({std::abs(size.x), 0});
        Vec2 e2 = m.applyVector({0, std::abs(size.y)});
        // too thin for Box2D: widen to the smallest edge it keeps
        if (e1.length() < kMinEdge) e1 = normalizedOr(e1, normalizedOr({e2.y, -e2.x}, {1, 0})) * kMinEdge;
        if (e2.length() < kMinEdge) e2 = normalizedOr(e2, normalizedOr({-e1.y, e1.x}, {0, 1})) * kMinEdge;
        Vec2 p0 = centre - (e1 + e2) * 0.5f;
        std::array<Vec2, 4> world{p0, p0 + e1, p0 + e1 + e2, p0 + e2};
        for (std::size_t i = 0; i < 4; ++i) s.v[i] = b2MulT(bodyXf, toB2(world[i]));
        return s;
    }

    void buildFixture(ColliderEntry& e, b2Body* body, const Shape& s, bool sensor) {
        b2FixtureDef def;
        b2CircleShape circle;
        b2PolygonShape poly;
        if (s.circle) {
            circle.m_p = s.v[0];
            circle.m_radius = s.radius;
            def.shape = &circle;
        } else {
            poly.Set(s.v.data(), 4);
            def.shape = &poly;
        }
        def.isSensor = sensor;
        def.density = 1;
        def.friction = 0.2f;
        def.userData.pointer = uintptr_t(e.id);
        e.fixture = body->CreateFixture(&def);
        e.shape = s;
        e.raw->fixture = e.fixture;
    }

    // ---- a sync: the world catches up with the scene --------------------------------------------

    void sync(float dt) {
        // 1. which colliders are in, and on which body
        std::vector<std::uint64_t>& ids = syncIds;
        ids.clear();
        for (auto& [id, e] : colliders) ids.push_back(id);
        for (auto& [o, be] : bodies) be.users = 0;
        for (auto id : ids) {
            ColliderEntry* found = entryWithId(id);
            if (!found) continue;
            ColliderEntry& e = *found;
            auto alive = e.ref.lock();
            if (!alive || !e.raw->owner()) {
                drop(id, false);
                continue;
            }
            if (!e.raw->isActiveAndEnabled()) {
                drop(id, true);
                continue;
            }
            GameObject* bo = bodyObjectFor(*e.raw);
            if (e.fixture && e.bodyObject != bo) destroyFixture(e);
            e.bodyObject = bo;
            bodyFor(*bo).users++;
        }
        // 2. bodies: drop unused ones, settings, placement
        for (auto it = bodies.begin(); it != bodies.end();) {
            auto obj = it->second.ref.lock();
            if (!obj || it->second.users == 0) {
                destroyBody(it->second);
                it = bodies.erase(it);
                continue;
            }
            configure(it->second, *obj);
            pushTransform(it->second, *obj, dt);
            ++it;
        }
        // 3. fixtures: built, or rebuilt when the object's scale or size changed
        for (auto& [id, e] : colliders) {
            auto b = bodies.find(e.bodyObject);
            if (b == bodies.end()) continue;
            BodyEntry& be = b->second;
            bool sensor = e.raw->isTrigger || be.type == BodyType::Kinematic;
            Shape s = shapeOf(*e.raw, be.body->GetTransform());
            if (e.fixture && !s.near(e.shape)) destroyFixture(e);
            if (!e.fixture)
                buildFixture(e, be.body, s, sensor);
            else if (e.fixture->IsSensor() != sensor)
                e.fixture->SetSensor(sensor);
        }
    }

    // ---- trigger hooks --------------------------------------------------------------------------

    // The component flag that says it may have that hook of its own.
    static Component::Hook bitOf(Hook hook) {
        switch (hook) {
        case Hook::Enter: return Component::kTriggerEnterHook;
        case Hook::Stay: return Component::kTriggerStayHook;
        case Hook::Exit: break;
        }
        return Component::kTriggerExitHook;
    }

    // Runs one hook on the enabled components of collider `selfId`'s object, with `other`.
    // For enter and stay, stops as soon as the pair is no longer in contact. Components
    // without that hook of their own are passed over. The caller keeps `other` alive.
    void send(Hook hook, std::uint64_t selfId, Collider2D& other, const Key* pair) {
        ColliderEntry* self = entryWithId(selfId);
        if (!self || self->ref.expired() || !self->raw->owner()) return;
        // held here, the object keeps its components alive, its collider among them:
        // components are never taken off an object
        std::shared_ptr<GameObject> obj = self->raw->owner()->shared_from_this();
        Component::Hook bit = bitOf(hook);
        // the components as they are now; ones added by these hooks wait for the next step
        const std::size_t count = obj->components().size();
        for (std::size_t i = 0; i < count && i < obj->components().size(); ++i) {
            Component& comp = *obj->components()[i];
            if (!comp.mayHave(bit)) continue;
            if (pair && !touching.has(*pair)) return;
            if (!obj->activeInHierarchy()) return;
            if (!comp.enabled() || comp.owner() != obj.get()) continue;
            switch (hook) {
            case Hook::Enter: runNamed(comp, "onTriggerEnter", [&] { comp.onTriggerEnter(other); }); break;
            case Hook::Stay: runNamed(comp, "onTriggerStay", [&] { comp.onTriggerStay(other); }); break;
            case Hook::Exit: runNamed(comp, "onTriggerExit", [&] { comp.onTriggerExit(other); }); break;
            }
        }
    }

    // Whether a component of the collider's object may have that hook of its own.
    static bool listens(const Collider2D& c, Component::Hook bit) {
        if (!c.owner()) return false;
        for (auto& comp : c.owner()->components())
            if (comp->mayHave(bit)) return true;
        return false;
    }

    // The same for stays, asked once per dispatch: good only until the first hook runs.
    bool hearsStayAtStart(ColliderEntry& e) {
        if (e.stayAskedAt != dispatches) {
            e.stayAskedAt = dispatches;
            e.hearsStay = listens(*e.raw, Component::kTriggerStayHook);
        }
        return e.hearsStay;
    }

    ColliderEntry* liveEntry(std::uint64_t id) {
        ColliderEntry* e = entryWithId(id);
        return e && !e->ref.expired() ? e : nullptr;
    }

    Collider2D* colliderOf(std::uint64_t id) {
        ColliderEntry* e = liveEntry(id);
        return e ? e->raw : nullptr;
    }

    void dispatch() {
        nowTouching.clear();
        exits.clear();
        enters.clear();
        stays.clear();
        ++dispatches;
        for (b2Contact* ct = world->GetContactList(); ct; ct = ct->GetNext()) {
            if (!ct->IsTouching()) continue;
            b2Fixture* fa = ct->GetFixtureA();
            b2Fixture* fb = ct->GetFixtureB();
            if (!fa->IsSensor() && !fb->IsSensor()) continue;  // a trigger's fixture is a sensor
            std::uint64_t a = fa->GetUserData().pointer;
            std::uint64_t b = fb->GetUserData().pointer;
            ColliderEntry* ea = liveEntry(a);
            ColliderEntry* eb = liveEntry(b);
            if (!ea || !eb || a == b) continue;
            if (!ea->raw->isTrigger && !eb->raw->isTrigger) continue;
            // a pair nobody listens to for a stay costs nothing more
            bool stay = hearsStayAtStart(*ea) || hearsStayAtStart(*eb);
            nowTouching.push_back({{std::min(a, b), std::max(a, b)}, stay});
        }
        // a pair met twice is the same two colliders: both agree on `stay`
        std::sort(nowTouching.begin(), nowTouching.end());
        nowTouching.erase(std::unique(nowTouching.begin(), nowTouching.end(),
                                      [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                          nowTouching.end());
        for (auto& t : nowTouching)
            if (t.stay) stays.push_back(t.key);
        // both lists are sorted: one walk finds the pairs that left and the new ones
        const auto& held = touching.rows();
        std::size_t i = 0, j = 0;
        while (i < held.size() || j < nowTouching.size()) {
            if (j == nowTouching.size() || (i < held.size() && held[i].first < nowTouching[j].key)) {
                exits.push_back(held[i++].first);
            } else if (i == held.size() || nowTouching[j].key < held[i].first) {
                enters.push_back(nowTouching[j++].key);
            } else {
                ++i;
                ++j;
            }
        }
        for (auto& key : exits) {
            PairState* found = touching.find(key);
            if (!found) continue;
            PairState st = *found;
            touching.erase(key);
            Collider2D* a = colliderOf(key.first);
            Collider2D* b = colliderOf(key.second);
            if (!a || !b) continue;
            std::shared_ptr<Component> keepA = a->weak_from_this().lock(), keepB = b->weak_from_this().lock();
            if (st.enteredA) send(Hook::Exit, key.first, *b, nullptr);
            if (st.enteredB && colliderOf(key.first) && colliderOf(key.second)) send(Hook::Exit, key.second, *a, nullptr);
        }
        for (auto& key : enters) {
            Collider2D* a = colliderOf(key.first);
            Collider2D* b = colliderOf(key.second);
            if (!a || !b) continue;
            std::shared_ptr<Component> keepA = a->weak_from_this().lock(), keepB = b->weak_from_this().lock();
            touching.add(key) = PairState{true, false};
            send(Hook::Enter, key.first, *b, &key);
            PairState* st = touching.find(key);
            if (!st) continue;
            st->enteredB = true;
            send(Hook::Enter, key.second, *a, &key);
        }
        // most pairs in touch have nobody who listens to a stay: they cost a look-up
        for (auto& key : stays) {
            Collider2D* a = colliderOf(key.first);
            Collider2D* b = colliderOf(key.second);
            if (!a || !b) continue;
            bool toA = listens(*a, Component::kTriggerStayHook), toB = listens(*b, Component::kTriggerStayHook);
            if ((!toA && !toB) || !touching.has(key)) continue;
            // a side's collider lives through the hooks it is handed to; its own object
            // holds it through its own hooks
            std::shared_ptr<Component> keepA, keepB;
            if (toB) keepA = a->weak_from_this().lock();
            if (toA) keepB = b->weak_from_this().lock();
            if (toA) send(Hook::Stay, key.first, *b, &key);
            if (toB) send(Hook::Stay, key.second, *a, &key);
        }
    }

    void step(Scene& scene, float dt) {
        if (needScan || &scene != lastScene) scan(scene);
        needScan = false;
        lastScene = &scene;
        world->SetGravity(toB2(owner.gravity));
        sync(dt);
        world->Step(dt, 8, 3);
        for (auto& [o, be] : bodies)
            if (auto obj = be.ref.lock()) writeBack(be, *obj);
        dispatch();
    }

    // ---- queries -------------------------------------------------------------------------------

    std::vector<Collider2D*> pointCastAll(Vec2 p, std::uint32_t mask) {
        sync(0);
        struct Query : b2QueryCallback {
            b2Vec2 point;
            std::vector<std::uint64_t> hits;
            bool ReportFixture(b2Fixture* f) override {
                if (f->TestPoint(point)) hits.push_back(f->GetUserData().pointer);
                return true;
            }
        } query;
        query.point = toB2(p);
        b2AABB box;
        box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
        box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
        world->QueryAABB(&query, box);
        std::vector<std::pair<std::vector<int>, Collider2D*>> found;
        for (auto id : query.hits) {
            Collider2D* c = colliderOf(id);
            if (!c || !c->isActiveAndEnabled()) continue;
            int layer = c->gameObject().layer;
            if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) continue;
            if (std::any_of(found.begin(), found.end(), [c](auto& f) { return f.second == c; })) continue;
            found.emplace_back(hierarchyKey(c->gameObject()), c);
        }
        std::stable_sort(found.begin(), found.end(), [](auto& x, auto& y) { return x.first > y.first; });
        std::vector<Collider2D*> out;
        for (auto& f : found) out.push_back(f.second);
        return out;
    }

    BodyEntry* bodyEntryOf(const GameObject& o) {
        auto it = bodies.find(&o);
        if (it == bodies.end() || it->second.ref.lock().get() != &o) return nullptr;
        return &it->second;
    }

    // The body of an object, built now if its colliders have not been placed yet.
    BodyEntry* bodyOf(const GameObject& o) {
        if (auto* be = bodyEntryOf(o)) return be;
        sync(0);
        return bodyEntryOf(o);
    }
};

// ---- Physics ------------------------------------------------------------------------------------

Physics::Physics() : impl_(std::make_unique<Impl>(*this)) { livePhysics().push_back(this); }

Physics::~Physics() {
    auto& all = livePhysics();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Physics::step(Scene& scene, float dt) { impl_->step(scene, dt); }

void Physics::clear() { impl_->reset(); }

std::vector<Collider2D*> Physics::pointCastAll(Vec2 world, std::uint32_t layerMask) {
    return impl_->pointCastAll(world, layerMask);
}

Collider2D* Physics::pointCast(Vec2 world, std::uint32_t layerMask) {
    auto all = pointCastAll(world, layerMask);
    return all.empty() ? nullptr : all.front();
}

// ---- components -----------------------------------------------------------------------------------

void Collider2D::fields(Fields& f) {
    f.field("isTrigger", isTrigger);
    f.field("offset", offset);
}

void Collider2D::onActivate() {
    auto& all = livePhysics();
    if (!all.empty()) all.back()->impl().add(*this);
}

void Collider2D::onDeactivate() {
    // copy: an exit hook may build or drop a world
    auto all = livePhysics();
    for (auto* p : all) p->impl().remove(*this);
}

void BoxCollider2D::fields(Fields& f) {
    Collider2D::fields(f);
    f.field("boxSize", boxSize);
}

void CircleCollider2D::fields(Fields& f) {
    Collider2D::fields(f);
    f.field("radius", radius);
}

void Rigidbody2D::fields(Fields& f) {
    f.field("bodyType", bodyType);
    f.field("gravityScale", gravityScale);
    f.field("linearDamping", linearDamping);
    f.field("fixedRotation", fixedRotation);
}

// The body's type and settings are read from this component at every step.
void Rigidbody2D::onActivate() {}
void Rigidbody2D::onDeactivate() {}

namespace {
Physics::Impl::BodyEntry* bodyOfRigidbody(const Rigidbody2D& rb) {
    if (!rb.owner()) return nullptr;
    auto& all = livePhysics();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (auto* be = (*it)->impl().bodyOf(rb.gameObject())) return be;
    return nullptr;
}
}  // namespace

void Rigidbody2D::addForce(Vec2 force) {
    auto* be = bodyOfRigidbody(*this);
    if (!be || be->type != BodyType::Dynamic) return;
    be->body->ApplyForceToCenter(toB2(force), true);
}

void Rigidbody2D::setVelocity(Vec2 v) {
    auto* be = bodyOfRigidbody(*this);
    if (!be) return;
    if (be->type == BodyType::Kinematic)
        be->kinematicVelocity = v;
    else if (be->type == BodyType::Dynamic)
        be->body->SetLinearVelocity(toB2(v));
}

Vec2 Rigidbody2D::velocity() const {
    auto* be = bodyOfRigidbody(*this);
    if (!be) return {};
    if (be->type == BodyType::Kinematic) return be->kinematicVelocity;
    return fromB2(be->body->GetLinearVelocity());
}

}  // namespace fh
