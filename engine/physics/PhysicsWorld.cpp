/*
 * Keeps a Bullet world in step with the scene's components. Registering a component gives it a
 * record; shape and ownership changes mark records dirty, and Sync, run by a fixed step and by a
 * sphere query, turns them into Bullet shapes, objects, bodies and joints. FixedStep then lets
 * Bullet run its substeps, breaks overloaded joints, writes dynamic poses back to the transforms
 * and dispatches contacts. Transform versions tell outside moves from the world's own writes, and
 * generation counts tell which constraints must be remade. Records own their Bullet objects, so
 * these leave the Bullet world before a record is erased.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeBuilder.h"

namespace pincut {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::ObjectKind;
using detail::ObjectTag;

namespace {

// Bullet multiplies the frictions of a pair; this gives the usual 0.6 for two
// of our default surfaces.
constexpr float kFriction = 0.7746f;
// Metres per second, and radians per second for the angular one; a body must stay below both for a
// while before Bullet lets it sleep.
constexpr float kSleepLinear = 0.15f;
constexpr float kSleepAngular = 0.15f;
// A kinematic body that jumps further than this in one step was placed, not
// moved: it must not hit what it lands next to at hundreds of metres per second.
constexpr float kKinematicJump = 1.0f;
constexpr float kKinematicJumpAngle = 1.0f;  // radians

// Decides from the tags alone whether two objects may form a pair. The order matters: the trigger
// rule comes before the solid one, so a kinematic body still meets a static trigger.
bool PairAllowed(const ObjectTag& a, const ObjectTag& b) {
  // Parts of one body never meet each other. Id 0 means no owner, so two ownerless objects are not
  // taken for the same body.
  if (a.ownerBody != 0 && a.ownerBody == b.ownerBody) return false;
  const bool aBody = a.kind != ObjectKind::Static;
  const bool bBody = b.kind != ObjectKind::Static;
  // Triggers need a body (kinematic is fine) on one side; solid pairs need a
  // dynamic body, so kinematic-static and kinematic-kinematic pairs never form.
  if (a.isTrigger || b.isTrigger) return aBody || bBody;
  return a.kind == ObjectKind::Dynamic || b.kind == ObjectKind::Dynamic;
}

// Replaces Bullet's group and mask test for pairs. An object whose user pointer is not set gets no
// pairs at all, so whatever is put into this world must carry an ObjectTag there.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    auto* ta = a ? static_cast<const ObjectTag*>(a->getUserPointer()) : nullptr;
    auto* tb = b ? static_cast<const ObjectTag*>(b->getUserPointer()) : nullptr;
    return ta && tb && PairAllowed(*ta, *tb);
  }
};

// The tolerance grows with the size of a: around 1000 it is 0.01, while below 1 it stays at
// 0.00001. A fixed one would be finer than a float can resolve far from the origin.
bool Near(vec3 a, vec3 b, float eps = 1e-5f) {
  const vec3 d = glm::abs(a - b);
  return d.x <= eps * std::max(1.0f, std::abs(a.x)) && d.y <= eps * std::max(1.0f, std::abs(a.y)) &&
         d.z <= eps * std::max(1.0f, std::abs(a.z));
}

bool Near(const btTransform& a, const btTransform& b) {
  if (!Near(ToGlm(a.getOrigin()), ToGlm(b.getOrigin()))) return false;
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  // q and -q are the same rotation, hence the inner abs. The dot product is the cosine of half the
  // angle between them, so 1e-6 lets through differences of up to about 0.16 degrees.
  return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

int Depth(const Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent()) ++d;
  return d;
}

// Finds the surface of the collider behind one side of a contact. The wrapper's shape normally
// names its record; if it does not, the object's shape and the child index are tried, and with no
// record found the default surface applies.
const PhysicsMaterial& MaterialOf(const btCollisionObjectWrapper* w, int index) {
  static const PhysicsMaterial kDefault;
  auto* rec = static_cast<const ColliderRecord*>(w->getCollisionShape()->getUserPointer());
  if (!rec) rec = PhysicsWorld::RecordOf(w->getCollisionObject(), index);
  return rec && rec->collider ? rec->collider->material() : kDefault;
}

// Bullet asks this for contacts of objects flagged with a custom material (any
// of their colliders has one); the wrappers name the very child colliders that
// touch, so a compound can have a rubber tyre and a wooden frame.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  const PhysicsMaterial& a = MaterialOf(w0, index0);
  const PhysicsMaterial& b = MaterialOf(w1, index1);
  // Bullet has already filled in the product of the two objects' values; these lines replace it
  // with our own combining rules.
  cp.m_combinedFriction = CombinedFriction(a, b);
  cp.m_combinedRestitution = CombinedBounciness(a, b);
  return true;
}

bool AnyMaterial(const std::vector<ColliderRecord*>& solids) {
  for (const ColliderRecord* c : solids)
    if (!c->collider->material().IsDefault()) return true;
  return false;
}

// The flag makes Bullet call CombineMaterials for contacts of this object, and one flagged side is
// enough. Without it the plain product applies, 0.7746 * 0.7746 = 0.6, which is what two default
// surfaces need.
void FlagMaterial(btCollisionObject& o, bool custom) {
  const int flags = o.getCollisionFlags();
  o.setCollisionFlags(custom ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK
                             : flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

// Bullet places a body by its centre of mass, not by the object's origin, so the centre is rotated
// and added to the position. WriteBack does the reverse.
btTransform BodyPose(const Transform* t, vec3 com) {
  const quat r = t->rotation();
  return ToBt(t->position() + r * com, r);
}

}  // namespace

// Bullet fills pools of 4,096 contact manifolds and as many pair algorithms
// when a world is made, 4.4 MB that every start pays for and no level comes
// near; past these sizes it takes more from the heap, one at a time.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

// The world keeps pointers to the members above it, so it is declared last: it is built after them
// and destroyed before them.
struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

PhysicsWorld::PhysicsWorld(Scene&) : bt_(std::make_unique<Bullet>()), contacts_(std::make_unique<ContactTracker>()) {
  btDiscreteDynamicsWorld& w = bt_->world;
  w.setGravity(ToBt(gravity_));
  w.getSolverInfo().m_numIterations = 6;
  w.getPairCache()->setOverlapFilterCallback(&bt_->filter);
  // Sleeping statics keep their boxes; the few that move are updated by hand.
  w.setForceUpdateAllAabbs(false);
  // The last argument picks the moment: true runs the callback before a substep, false after it.
  // Both callbacks get this object back through the world's user info.
  w.setInternalTickCallback(&PhysicsWorld::PreTickCallback, this, true);
  w.setInternalTickCallback(&PhysicsWorld::PostTickCallback, this, false);
  // This hook is one global for all Bullet worlds. The callback takes what it needs from the
  // contact's wrappers, so a second world setting it again does no harm.
  gContactAddedCallback = &CombineMaterials;
}

// Constraints go first because they refer to the rigid bodies, which go last. The components'
// pointers are cleared so that a later OnDisable does not reach into a world that is gone.
PhysicsWorld::~PhysicsWorld() {
  // The scene removes its objects first; whatever is still registered (objects
  // kept outside the scene's tree) is cut loose here.
  for (auto& rec : joints_) {
    if (rec->inWorld) bt_->world.removeConstraint(rec->constraint.get());
    rec->joint->world_ = nullptr;
    rec->joint->record_ = nullptr;
  }
  for (auto& rec : colliders_) {
    if (rec->object && rec->object->getBroadphaseHandle()) bt_->world.removeCollisionObject(rec->object.get());
    rec->collider->world_ = nullptr;
    rec->collider->record_ = nullptr;
  }
  for (auto& rec : bodies_) {
    if (rec->inWorld) bt_->world.removeRigidBody(rec->rb.get());
    rec->body->world_ = nullptr;
    rec->body->record_ = nullptr;
  }
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return bt_->world; }

// Kinematic bodies are passed over here; ApplyBodyProps gives them the current gravity when they
// turn dynamic.
void PhysicsWorld::SetGravity(vec3 g) {
  gravity_ = g;
  bt_->world.setGravity(ToBt(g));
  // Bullet's own update skips sleeping bodies.
  for (auto& rec : bodies_)
    if (rec->rb && !rec->body->isKinematic())
      rec->rb->setGravity(rec->body->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
}

void PhysicsWorld::SetSubsteps(int n) { substeps_ = std::clamp(n, 1, 16); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(RigidBody* body) {
  // A second registration does nothing. No Bullet body exists yet; the flags make the next Sync
  // find the body's colliders and build it.
  if (body->record_) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->body = body;
  rec->id = nextId_++;
  body->record_ = rec.get();
  body->world_ = this;
  bodies_.push_back(std::move(rec));
  ownersDirty_ = anyDirty_ = true;
}

// Takes apart what refers to the record before erasing it: joints first, since their constraints
// hold the rigid body, then the Bullet body, then the colliders' owner pointers.
void PhysicsWorld::Remove(RigidBody* body) {
  BodyRecord* rec = body->record_;
  if (!rec) return;
  for (auto& j : joints_)
    if (j->a == rec || j->b == rec) {
      DropJoint(*j);
      // Back at the poses of the moment both sides return.
      j->framesValid = false;
    }
  RemoveBodyFromWorld(*rec);
  for (auto& c : colliders_)
    if (c->owner == rec) {
      if (c->object && c->object->getBroadphaseHandle()) RemoveObject(c->object.get());
      // The collider stays registered without an owner. The next Sync gives it to a body further
      // up the tree or makes it a static object.
      c->owner = nullptr;
      c->dirty = true;
    }
  body->record_ = nullptr;
  body->world_ = nullptr;
  // These fields hold speeds set before a Bullet body exists, and RebuildBody hands them over.
  // Clearing them makes the body start at rest when it returns.
  body->velocity_ = body->angularVelocity_ = vec3(0);
  bodies_.erase(std::find_if(bodies_.begin(), bodies_.end(), [rec](auto& r) { return r.get() == rec; }));
  ownersDirty_ = anyDirty_ = true;
}

void PhysicsWorld::Add(Collider* collider) {
  if (collider->record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = collider;
  rec->id = nextId_++;
  collider->record_ = rec.get();
  collider->world_ = this;
  colliders_.push_back(std::move(rec));
  ownersDirty_ = anyDirty_ = true;
}

void PhysicsWorld::Remove(Collider* collider) {
  ColliderRecord* rec = collider->record_;
  if (!rec) return;
  if (BodyRecord* owner = rec->owner) {
    // Its shape goes with it; the body must not meet Bullet again until rebuilt.
    RemoveBodyFromWorld(*owner);
    owner->dirty = true;
    // The body's lists hold plain pointers to collider records, and WriteBack walks them, so the
    // entry must go before the record does.
    std::erase(owner->solids, rec);
    std::erase(owner->triggers, rec);
  }
  if (rec->object && rec->object->getBroadphaseHandle()) RemoveObject(rec->object.get());
  collider->record_ = nullptr;
  collider->world_ = nullptr;
  colliders_.erase(std::find_if(colliders_.begin(), colliders_.end(), [rec](auto& r) { return r.get() == rec; }));
  anyDirty_ = true;
}

// Marks both the collider and its owner, because a new shape also changes the body's centre of
// mass and inertia. The work waits for the next Sync, so several changes in a row cost one
// rebuild.
void PhysicsWorld::ColliderChanged(Collider* collider) {
  ColliderRecord* rec = collider->record_;
  if (!rec) return;
  rec->dirty = true;
  if (rec->owner) rec->owner->dirty = true;
  anyDirty_ = true;
}

void PhysicsWorld::BodyChanged(RigidBody* body) {
  BodyRecord* rec = body->record_;
  // A dirty body is rebuilt at the next Sync, which applies its properties anyway, and until then
  // it may still point at a shape that has been replaced.
  if (!rec || !rec->rb || rec->dirty) return;
  const bool was = rec->inWorld;
  // The body is taken out and put back so that Bullet sorts it anew by its mass and flags, which
  // it looks at when a body is added.
  RemoveBodyFromWorld(*rec);
  ApplyBodyProps(*rec);
  if (was) AddBodyToWorld(*rec);
}

void PhysicsWorld::KinematicChanged(RigidBody* body) {
  BodyRecord* rec = body->record_;
  if (!rec || !rec->rb || rec->dirty) return;
  const bool was = rec->inWorld;
  RemoveBodyFromWorld(*rec);
  // Either way the body starts from where its transform says, at rest.
  btRigidBody* rb = rec->rb.get();
  const btTransform pose = BodyPose(body->transform(), rec->com);
  rb->setCenterOfMassTransform(pose);
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  rb->clearForces();
  ApplyBodyProps(*rec);
  if (was) AddBodyToWorld(*rec);
}

// Sets no dirty flag: SyncJoints looks at the registered joints whenever Sync runs.
void PhysicsWorld::Add(Joint* joint) {
  if (joint->record_) return;
  auto rec = std::make_unique<detail::JointRecord>();
  rec->joint = joint;
  joint->record_ = rec.get();
  joint->world_ = this;
  joints_.push_back(std::move(rec));
}

void PhysicsWorld::Remove(Joint* joint) {
  detail::JointRecord* rec = joint->record_;
  if (!rec) return;
  DropJoint(*rec);
  joint->record_ = nullptr;
  joint->world_ = nullptr;
  joints_.erase(std::find_if(joints_.begin(), joints_.end(), [rec](auto& r) { return r.get() == rec; }));
}

void PhysicsWorld::AddListener(PhysicsStepListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void PhysicsWorld::RemoveListener(PhysicsStepListener* listener) { std::erase(listeners_, listener); }

// The record's owner is trusted just while no ownership change is pending. Otherwise the tree is
// searched upwards from the collider's own object, and the nearest active and enabled body wins.
RigidBody* PhysicsWorld::OwnerOf(const Collider* collider) {
  if (collider->record_ && collider->world_ && !collider->world_->ownersDirty_)
    return collider->record_->owner ? collider->record_->owner->body : nullptr;
  // Not in a world (yet): the body it would join.
  for (const Transform* t = collider->transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* b = dynamic_cast<RigidBody*>(c.get()); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

// For a compound the index picks the child shape, and one out of range gives null. A plain shape
// ignores the index and answers with its own record.
ColliderRecord* PhysicsWorld::RecordOf(const btCollisionObject* object, int index) {
  const btCollisionShape* shape = object->getCollisionShape();
  if (!shape) return nullptr;
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
    shape = compound->getChildShape(index);
  }
  return static_cast<ColliderRecord*>(shape->getUserPointer());
}

// ---------------------------------------------------------------- Bullet objects

void PhysicsWorld::WakeTouching(btCollisionObject* object) {
  // Must run before the object leaves the world, because removal throws away the contact manifolds
  // this walks. Without it a sleeping crate would hang in the air after its floor is gone. Static
  // and kinematic neighbours are unaffected by an unforced activate().
  btDispatcher* d = &bt_->dispatcher;
  for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    if (m->getBody0() == object) const_cast<btCollisionObject*>(m->getBody1())->activate();
    if (m->getBody1() == object) const_cast<btCollisionObject*>(m->getBody0())->activate();
  }
}

void PhysicsWorld::RemoveObject(btCollisionObject* object) {
  WakeTouching(object);
  bt_->world.removeCollisionObject(object);
}

void PhysicsWorld::AddObject(ColliderRecord& rec) {
  btCollisionObject* o = rec.object.get();
  // With all groups and masks set, Bullet's own filter bits exclude nothing and the decision is
  // left to PairFilter.
  bt_->world.addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  // A static solid sleeps, so that pairs of it with sleeping bodies cost nothing;
  // a trigger stays awake to see sleeping bodies move in.
  if (!rec.tag.isTrigger && rec.tag.kind == ObjectKind::Static) o->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::RemoveBodyFromWorld(BodyRecord& rec) {
  // May be called for a body that is already out; each part checks for itself. The triggers go
  // too, as they would otherwise stay behind at the old pose.
  if (rec.inWorld) {
    WakeTouching(rec.rb.get());
    bt_->world.removeRigidBody(rec.rb.get());
    rec.inWorld = false;
  }
  for (ColliderRecord* t : rec.triggers)
    if (t->object && t->object->getBroadphaseHandle()) RemoveObject(t->object.get());
}

void PhysicsWorld::AddBodyToWorld(BodyRecord& rec) {
  if (!rec.inWorld) {
    bt_->world.addRigidBody(rec.rb.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    rec.inWorld = true;
  }
  // The triggers are placed before they are added, since Bullet computes their bounding boxes on
  // adding.
  PlaceTriggersOf(rec);
  for (ColliderRecord* t : rec.triggers) {
    if (!t->object) continue;
    // A body's trigger takes over the body's kind, so that PairAllowed counts it as a body and
    // lets it meet static colliders.
    t->tag.kind = rec.tag.kind;
    if (!t->object->getBroadphaseHandle()) AddObject(*t);
  }
}

void PhysicsWorld::ApplyBodyProps(BodyRecord& rec) {
  // The order follows what Bullet needs when a body changes between dynamic and
  // kinematic in a running world; each step left out gives its own bug.
  RigidBody* b = rec.body;
  btRigidBody* rb = rec.rb.get();
  btVector3 inertia(0, 0, 0);
  // Bullet takes a mass of zero to mean immovable, so a zero or negative mass becomes 0.0001 and
  // the body stays dynamic.
  const float mass = std::max(b->mass_, 1e-4f);
  if (b->isKinematic_) {
    rb->setMassProps(0, inertia);
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    // A kinematic body is moved from outside, so it must not fall asleep between moves.
    rb->forceActivationState(DISABLE_DEACTIVATION);
    rec.tag.kind = ObjectKind::Kinematic;
  } else {
    rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    inertia = CompoundInertia(rec.solids, mass);
    rb->setMassProps(mass, inertia);
    rb->updateInertiaTensor();
    // The forced call is needed to leave DISABLE_DEACTIVATION, which Bullet's ordinary setter does
    // not overwrite; without it a formerly kinematic body would never sleep.
    rb->forceActivationState(ACTIVE_TAG);
    rb->activate(true);
    rec.tag.kind = ObjectKind::Dynamic;
  }
  const int flags = rb->getFlags();
  if (b->useGravity_) {
    // The flag matters when the body is added: without it Bullet would hand the world's gravity to
    // a body that has gravity switched off.
    rb->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(ToBt(gravity_));
  } else {
    rb->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  // Drag as a per-second rate: Bullet keeps (1 - d)^dt of the velocity.
  rb->setDamping(1.0f - std::exp(-std::max(0.0f, b->drag_)), 1.0f - std::exp(-std::max(0.0f, b->angularDrag_)));
  rb->setFriction(kFriction);
  rb->setRestitution(0);
  FlagMaterial(*rb, AnyMaterial(rec.solids));
  rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
  // SyncJoints compares this with the count noted when a joint was made. A joint made at 3 is
  // dropped and made again once it finds 4 here.
  ++rec.generation;
  rec.tag.ownerBody = rec.id;
  rec.tag.isTrigger = false;
  rb->setUserPointer(&rec.tag);
}

// Gives each collider to the nearest registered body at or above its object, or to none, which
// makes it static. A changed owner dirties the old body, the collider and the new body, as all
// three need rebuilding.
void PhysicsWorld::RefreshOwners() {
  ownersDirty_ = false;
  for (auto& c : colliders_) {
    BodyRecord* owner = nullptr;
    for (const Transform* t = c->collider->transform(); t && !owner; t = t->parent())
      for (const auto& comp : t->gameObject()->components())
        if (auto* b = dynamic_cast<RigidBody*>(comp.get()); b && b->record_ && b->world_ == this) {
          owner = b->record_;
          break;
        }
    if (owner == c->owner) continue;
    if (c->owner) {
      // The old body's shape still contains this collider, so the body leaves the world until it
      // has been rebuilt without it.
      RemoveBodyFromWorld(*c->owner);
      c->owner->dirty = true;
    }
    if (c->object && c->object->getBroadphaseHandle()) RemoveObject(c->object.get());
    c->owner = owner;
    c->dirty = true;
    if (owner) owner->dirty = true;
    anyDirty_ = true;
  }
}

void PhysicsWorld::RebuildCollider(ColliderRecord& rec) {
  rec.dirty = false;
  Collider* c = rec.collider;
  const Transform* t = c->transform();
  // The object points at the old shape, which is freed below, so it has to leave the world first.
  if (rec.object && rec.object->getBroadphaseHandle()) RemoveObject(rec.object.get());
  if (rec.owner) {
    // The owner's rebuild will use the new shape; it must not touch the old one.
    RemoveBodyFromWorld(*rec.owner);
    rec.owner->dirty = true;
  }
  rec.shapeScale = t->lossyScale();
  const WorldShape scaled = ScaledShape(c->shape(), rec.shapeScale);
  rec.shape = MakeShape(scaled);
  // Contacts and queries find their way from a shape back to its collider through this pointer;
  // RecordOf relies on it.
  rec.shape->setUserPointer(&rec);
  rec.version = t->version();
  rec.tag.isTrigger = c->isTrigger();
  if (rec.owner) {
    rec.offset = OffsetIn(rec.owner->body->transform(), c, scaled);
    // A body's trigger gets an object of its own that pushes nothing and follows the body. It is
    // not added here: AddBodyToWorld does so once RebuildBody has settled the offset.
    if (rec.tag.isTrigger) {
      rec.object = std::make_unique<btCollisionObject>();
      rec.object->setCollisionShape(rec.shape.get());
      rec.object->setCollisionFlags(rec.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      rec.tag.ownerBody = rec.owner->id;
      rec.object->setUserPointer(&rec.tag);
    } else {
      // A solid of a body lives in that body's shape, so an object left from a time as a static or
      // trigger collider is dropped.
      rec.object.reset();
    }
    return;
  }
  // Static: its own fixed object in the world.
  rec.offset = btTransform(btQuaternion::getIdentity(), ToBt(scaled.position));
  rec.object = std::make_unique<btCollisionObject>();
  rec.object->setCollisionShape(rec.shape.get());
  if (rec.tag.isTrigger)
    rec.object->setCollisionFlags(rec.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  rec.object->setFriction(kFriction);
  rec.object->setRestitution(0);
  FlagMaterial(*rec.object, !rec.tag.isTrigger && !c->material().IsDefault());
  rec.tag.kind = ObjectKind::Static;
  rec.tag.ownerBody = 0;
  rec.object->setUserPointer(&rec.tag);
  rec.object->setWorldTransform(ToBt(t->position(), t->rotation()) * rec.offset);
  AddObject(rec);
}

// Gathers the body's colliders, finds the centre of mass, builds the shape around it and puts the
// body back into the world. The colliders' own shapes must be up to date, which is why Sync
// rebuilds colliders first.
void PhysicsWorld::RebuildBody(BodyRecord& rec) {
  rec.dirty = false;
  RemoveBodyFromWorld(rec);
  RigidBody* body = rec.body;
  const Transform* t = body->transform();
  rec.solids.clear();
  rec.triggers.clear();
  for (auto& c : colliders_)
    if (c->owner == &rec) (c->collider->isTrigger() ? rec.triggers : rec.solids).push_back(c.get());

  // Offsets from the object's frame, then moved to the centre of mass.
  vec3 com(0);
  float total = 0;
  for (ColliderRecord* c : rec.solids) {
    const WorldShape scaled = ScaledShape(c->collider->shape(), c->shapeScale);
    c->offset = OffsetIn(t, c->collider, scaled);
    const float v = scaled.Volume();
    // The centre of mass is the mean of the solids' centres weighted by volume: volumes 1 at x = 0
    // and 3 at x = 4 give x = 3, and the offsets then become -3 and 1. Triggers add nothing to it.
    com += v * ToGlm(c->offset.getOrigin());
    total += v;
  }
  if (total > 0)
    com /= total;
  else if (!rec.solids.empty())
    com = ToGlm(rec.solids[0]->offset.getOrigin());
  // When the volumes add up to zero the first solid's centre is used, and a body without solids
  // keeps the object's origin.
  rec.com = com;
  const btTransform shift(btQuaternion::getIdentity(), ToBt(-com));
  for (ColliderRecord* c : rec.solids) c->offset = shift * c->offset;
  for (ColliderRecord* c : rec.triggers)
    c->offset = shift * OffsetIn(t, c->collider, ScaledShape(c->collider->shape(), c->shapeScale));

  btCollisionShape* shape = nullptr;
  // One solid with volume is its own centre of mass, so its shifted offset has no translation
  // left. If it is not rotated either, its shape serves directly and the compound is saved.
  if (rec.solids.size() == 1 && Near(rec.solids[0]->offset, btTransform::getIdentity())) {
    shape = rec.solids[0]->shape.get();
    rec.compound.reset();
  } else {
    rec.compound = std::make_unique<btCompoundShape>(true, int(rec.solids.size()));
    for (ColliderRecord* c : rec.solids) rec.compound->addChildShape(c->offset, c->shape.get());
    shape = rec.compound.get();
  }

  const btTransform pose = BodyPose(t, com);
  if (!rec.rb) {
    // The mass here is a placeholder; ApplyBodyProps sets the real mass and inertia before the
    // body enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    rec.rb = std::make_unique<btRigidBody>(info);
    rec.rb->setCenterOfMassTransform(pose);
    ApplyBodyProps(rec);
    // Speeds set before the Bullet body existed take effect now. A kinematic body gets none of
    // them, and the stored values are cleared in both cases.
    if (!body->isKinematic_) {
      rec.rb->setLinearVelocity(ToBt(body->velocity_));
      rec.rb->setAngularVelocity(ToBt(body->angularVelocity_));
    }
    body->velocity_ = body->angularVelocity_ = vec3(0);
  } else {
    // The same Bullet body is kept, so a dynamic body carries its velocity through a change of
    // shape.
    rec.rb->setCollisionShape(shape);
    rec.rb->setCenterOfMassTransform(pose);
    ApplyBodyProps(rec);
  }
  rec.scale = t->lossyScale();
  rec.version = t->version();
  for (ColliderRecord* c : rec.solids) c->version = c->collider->transform()->version();
  for (ColliderRecord* c : rec.triggers) c->version = c->collider->transform()->version();
  AddBodyToWorld(rec);
}

// ---------------------------------------------------------------- sync and step

void PhysicsWorld::PlaceTriggersOf(BodyRecord& rec) {
  // The offset is relative to the centre-of-mass frame, which is also the frame of Bullet's body
  // pose, so multiplying the two gives the trigger's world pose.
  if (rec.triggers.empty()) return;
  const btTransform& pose = rec.rb->getWorldTransform();
  for (ColliderRecord* t : rec.triggers)
    if (t->object) t->object->setWorldTransform(pose * t->offset);
}

void PhysicsWorld::PlaceStatic(ColliderRecord& rec) {
  const Transform* t = rec.collider->transform();
  rec.version = t->version();
  // A new scale needs a new shape, so the collider is marked dirty. Sync rebuilds dirty records
  // after this call, within the same pass.
  if (!Near(t->lossyScale(), rec.shapeScale)) {
    rec.dirty = anyDirty_ = true;
    return;
  }
  rec.object->setWorldTransform(ToBt(t->position(), t->rotation()) * rec.offset);
  if (rec.object->getBroadphaseHandle()) {
    // What rested on it must notice that it moved.
    WakeTouching(rec.object.get());
    // The object sleeps and Bullet skips the boxes of sleeping objects, so without this the
    // broadphase would go on finding it at its old place.
    bt_->world.updateSingleAabb(rec.object.get());
  }
}

// Carries outside changes of the transform into Bullet. Changes of scale or of a collider's place
// on the body end in a rebuild; a plain move sets the pose directly.
void PhysicsWorld::SyncBodyFromTransform(BodyRecord& rec) {
  if (!rec.rb || rec.dirty) return;
  const Transform* t = rec.body->transform();
  // A collider that moved relative to its body changes the body's shape.
  for (auto* list : {&rec.solids, &rec.triggers})
    for (ColliderRecord* c : *list) {
      const Transform* ct = c->collider->transform();
      if (ct->version() == c->version) continue;
      c->version = ct->version();
      if (!Near(ct->lossyScale(), c->shapeScale)) {
        c->dirty = rec.dirty = anyDirty_ = true;
        continue;
      }
      // A collider on the body's own object cannot move relative to it.
      if (ct == t) continue;
      const btTransform offset = btTransform(btQuaternion::getIdentity(), ToBt(-rec.com)) *
                                 OffsetIn(t, c->collider, ScaledShape(c->collider->shape(), c->shapeScale));
      // Moving the body also changes the versions of its child colliders. Comparing the offsets
      // keeps such a shared move from causing a rebuild.
      if (!Near(offset, c->offset)) rec.dirty = anyDirty_ = true;
    }
  if (rec.dirty || t->version() == rec.version) return;
  rec.version = t->version();
  if (!Near(t->lossyScale(), rec.scale)) {
    rec.dirty = anyDirty_ = true;
    return;
  }
  btRigidBody* rb = rec.rb.get();
  const btTransform pose = BodyPose(t, rec.com);
  if (rec.body->isKinematic_) {
    // Bullet turns the move into the velocity it pushes with at the next step;
    // a placement is a jump and carries no velocity.
    const btTransform& before = rb->getWorldTransform();
    // The speed Bullet derives is the distance over the step: 0.2 m in a step of 0.02 s is 10 m/s
    // and pushes, while 5 m would be 250 m/s and counts as a jump.
    const bool jump = (pose.getOrigin() - before.getOrigin()).length() > kKinematicJump ||
                      before.getRotation().angleShortestPath(pose.getRotation()) > kKinematicJumpAngle;
    rb->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between this transform and
    // the current one, so making them equal leaves it zero.
    if (jump) rb->setInterpolationWorldTransform(pose);
  } else {
    // A teleport: the body keeps its velocity.
    rb->setCenterOfMassTransform(pose);
    rb->activate(true);
  }
  // The box is refreshed at once so that a query made before the next step finds the body at its
  // new place.
  if (rec.inWorld) bt_->world.updateSingleAabb(rb);
  PlaceTriggersOf(rec);
  for (ColliderRecord* c : rec.triggers)
    if (c->object && c->object->getBroadphaseHandle()) bt_->world.updateSingleAabb(c->object.get());
}

// The order matters. Owners are settled first, since they decide which colliders are static; moves
// come next, as they may mark records dirty; colliders are rebuilt before bodies, whose shapes are
// made of theirs and which they mark dirty; joints come last because they need finished bodies in
// the world.
void PhysicsWorld::Sync() {
  if (ownersDirty_) RefreshOwners();
  for (auto& rec : bodies_) SyncBodyFromTransform(*rec);
  for (auto& rec : colliders_)
    if (!rec->owner && !rec->dirty && rec->object && rec->collider->transform()->version() != rec->version)
      PlaceStatic(*rec);
  if (anyDirty_) {
    anyDirty_ = false;
    for (auto& rec : colliders_)
      if (rec->dirty) RebuildCollider(*rec);
    for (auto& rec : bodies_)
      if (rec->dirty) RebuildBody(*rec);
  }
  if (!joints_.empty()) SyncJoints();
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::DropJoint(detail::JointRecord& rec) {
  // Clears the constraint and both sides but leaves framesValid alone, so a joint made again later
  // holds the same relation unless the caller also resets the frames.
  if (rec.inWorld) {
    bt_->world.removeConstraint(rec.constraint.get());
    rec.inWorld = false;
    // What it held must notice that it is free.
    if (rec.a && rec.a->rb) rec.a->rb->activate(true);
    if (rec.b && rec.b->rb) rec.b->rb->activate(true);
  }
  rec.constraint.reset();
  rec.a = rec.b = nullptr;
}

// A joint to the world keeps its second frame in world coordinates, so that frame must move with
// the origin. With the anchor at x = 1002.5 and a shift of 1000 it becomes 2.5. Joints between two
// named bodies store relative frames and need no change.
void PhysicsWorld::OnOriginShift(Scene&, const glm::dvec3& by,
                                 const std::function<bool(const Transform& root)>& moved) {
  for (auto& r : joints_) {
    detail::JointRecord& rec = *r;
    if (!rec.framesValid || rec.named || !moved(*rec.joint->transform()->root())) continue;
    const btVector3 at = rec.objectFrameB.getOrigin();
    rec.objectFrameB.setOrigin(
        btVector3(btScalar(double(at.x()) - by.x), btScalar(double(at.y()) - by.y), btScalar(double(at.z()) - by.z)));
    // Made again at the next sync, on the moved frame, with the bodies' moved poses.
    if (rec.constraint) DropJoint(rec);
  }
}

// Records one joint frame as seen from both sides, so that the two coincide at the current poses.
// Without rotation or scale, a body at x = 5 with its anchor at 1 and a partner at x = 2 give 1
// and 4, both x = 6 in the world. For the world side the second frame is the world pose itself.
void PhysicsWorld::CaptureJointFrames(detail::JointRecord& rec) {
  const Transform* ta = rec.a->body->transform();
  const btTransform poseA = ToBt(ta->position(), ta->rotation());
  const btTransform poseB = rec.b ? ToBt(rec.b->body->transform()->position(), rec.b->body->transform()->rotation())
                                  : btTransform::getIdentity();
  rec.objectFrameA = ToBt(rec.joint->anchor * ta->lossyScale(), rec.joint->FrameRotation());
  rec.objectFrameB = poseB.inverse() * poseA * rec.objectFrameA;
  rec.framesValid = true;
}

void PhysicsWorld::MakeJoint(detail::JointRecord& rec) {
  Joint* j = rec.joint;
  BodyRecord* a = rec.a;
  BodyRecord* b = rec.b;
  // Bullet wants frames relative to the centre of mass. With the centre at x = 0.5, an anchor at x
  // = 1 in the object's frame becomes 0.5.
  const btTransform frameA = btTransform(btQuaternion::getIdentity(), ToBt(-a->com)) * rec.objectFrameA;
  const btTransform frameB =
      b ? btTransform(btQuaternion::getIdentity(), ToBt(-b->com)) * rec.objectFrameB : rec.objectFrameB;
  rec.constraint = j->MakeConstraint(*a->rb, b ? *b->rb : btTypedConstraint::getFixedBody(), frameA, frameB);
  // Bullet compares impulses per substep, so the force is multiplied by the tick: 300 N at 0.01 s
  // is a threshold of 3 N·s.
  if (j->breakForce > 0) rec.constraint->setBreakingImpulseThreshold(j->breakForce * tick_);
  j->Configure(*rec.constraint, tick_);
  // The second argument turns collisions between the two joined bodies off, hence the negation.
  bt_->world.addConstraint(rec.constraint.get(), !j->enableCollision);
  rec.inWorld = true;
  rec.generationA = a->generation;
  rec.generationB = b ? b->generation : 0;
  a->rb->activate(true);
  if (b) b->rb->activate(true);
}

// Looks up both sides of the joints afresh, drops constraints whose sides are missing or have
// changed, and makes those that can now be held. It runs on each Sync, so the joined bodies may
// come and go in whatever order.
void PhysicsWorld::SyncJoints() {
  for (auto& r : joints_) {
    detail::JointRecord& rec = *r;
    Joint* j = rec.joint;
    RigidBody* own = j->gameObject()->GetComponent<RigidBody>();
    BodyRecord* a = own && own->world_ == this ? own->record_ : nullptr;
    BodyRecord* b = nullptr;
    RigidBody* other = j->connectedBody.get();
    // Code may name the other body after adding the joint; once named, a joint
    // whose other body is destroyed is gone rather than joined to the world.
    if (other) rec.named = true;
    bool gone = false;
    if (rec.named) {
      gone = !other;
      b = other && other->world_ == this ? other->record_ : nullptr;
      // A joint with a named partner must not fall back to the world while that partner is away,
      // so clearing a stops it below.
      if (!b) a = nullptr;
    }
    if (!rec.warned && (!own || other == own)) {
      // Content that can never join: said once, and the joint holds nothing.
      rec.warned = true;
      Log::Error(j->TypeName() + " on '" + j->gameObject()->name +
                 "': " + (own ? "its connectedBody is its own body" : "needs a RigidBody on its object"));
    }
    if (gone || !a || !a->inWorld || (b && !b->inWorld) || a == b) {
      if (rec.constraint) DropJoint(rec);
      // A side that is no longer registered ends the old relation, and new frames are taken when
      // it returns. A registered body that is merely out of the world keeps them.
      if (!a || (!b && rec.named)) rec.framesValid = false;
      continue;
    }
    // The constraint was built for another body or for an earlier shape, centre of mass or kind.
    // It is made again below from the stored object frames, so the held pose does not change.
    if (rec.constraint &&
        (rec.a != a || rec.b != b || rec.generationA != a->generation || (b && rec.generationB != b->generation)))
      DropJoint(rec);
    const bool anyDynamic = a->tag.kind == ObjectKind::Dynamic || (b && b->tag.kind == ObjectKind::Dynamic);
    // Set after the drop above, because DropJoint clears both sides.
    rec.a = a;
    rec.b = b;
    // Two frozen sides are not joined yet, but their relation is taken now, so
    // that a later switch to dynamic holds the pose they were placed in.
    if (!rec.framesValid) CaptureJointFrames(rec);
    // Two immovable sides give the solver nothing to do, so the constraint waits until one of them
    // is dynamic.
    if (!rec.constraint && anyDynamic) MakeJoint(rec);
    if (!rec.constraint) continue;
    // A kinematic side that moved carries a sleeping partner along.
    const uint64_t va = a->body->transform()->version();
    const uint64_t vb = b ? b->body->transform()->version() : 0;
    if (a->tag.kind == ObjectKind::Kinematic && va != rec.versionA && b) b->rb->activate(true);
    if (b && b->tag.kind == ObjectKind::Kinematic && vb != rec.versionB) a->rb->activate(true);
    rec.versionA = va;
    rec.versionB = vb;
  }
}

// The solver disables a constraint whose impulse reaches its threshold, and this picks those up
// after the step. They are collected first because disabling a joint removes its record from
// joints_, which would upset a loop over that list.
void PhysicsWorld::BreakJoints() {
  std::vector<Joint*> broken;
  for (auto& rec : joints_)
    if (rec->inWorld && !rec->constraint->isEnabled()) broken.push_back(rec->joint);
  for (Joint* j : broken) {
    // Set before disabling, so that code run by the disabling already sees the joint as broken.
    j->broken_ = true;
    j->SetEnabled(false);
    // Disabling removes it; a joint disabled before it ever woke still must go.
    if (j->record_) Remove(j);
  }
}

void PhysicsWorld::PreTickCallback(btDynamicsWorld* world, float tick) {
  auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
  // Bodies move within a step, so their triggers are moved along before each substep instead of
  // once per fixed step.
  for (auto& rec : self->bodies_)
    if (rec->inWorld) self->PlaceTriggersOf(*rec);
  // This loop and the one in PostTickCallback run over the live list, so a listener must not add
  // or remove listeners from these two calls.
  for (PhysicsStepListener* l : self->listeners_) l->PreTick(tick);
}

void PhysicsWorld::PostTickCallback(btDynamicsWorld* world, float tick) {
  auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
  for (PhysicsStepListener* l : self->listeners_) l->PostTick(tick);
  // Contacts are looked at after each substep, but Dispatch waits until FixedStep has written the
  // transforms back.
  self->contacts_->Detect(self->bt_->dispatcher);
}

void PhysicsWorld::WriteBack() {
  // Parents first: writing a parent moves its children's transforms, and a
  // child body's own write must come after.
  std::vector<std::pair<int, BodyRecord*>> order;
  for (auto& rec : bodies_)
    if (rec->inWorld && !rec->body->isKinematic_) order.emplace_back(Depth(rec->body->transform()), rec.get());
  // Bodies of equal depth keep their registration order, so the order of writes does not vary from
  // run to run.
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [depth, rec] : order) {
    Transform* t = rec->body->transform();
    // A sleeping body has not moved, unless a body above it just carried its transform away.
    if (!rec->rb->isActive() && t->version() == rec->version) continue;
    const btTransform& pose = rec->rb->getWorldTransform();
    const quat r = ToGlm(pose.getRotation());
    // The reverse of BodyPose: an unrotated body with its centre of mass at (0, 1, 0) and a Bullet
    // pose at (3, 5, 0) puts the object at (3, 4, 0).
    t->SetPositionAndRotation(ToGlm(pose.getOrigin()) - r * rec->com, r);
  }
  for (auto& rec : bodies_) {
    // Our own writes have raised the versions. Noting them here keeps the next Sync from taking
    // those writes for moves made from outside.
    rec->version = rec->body->transform()->version();
    for (ColliderRecord* c : rec->solids) c->version = c->collider->transform()->version();
    for (ColliderRecord* c : rec->triggers) c->version = c->collider->transform()->version();
  }
}

void PhysicsWorld::FixedStep(Scene&, float stepSeconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(stepSeconds > 0)) return;
  const float tick = stepSeconds / float(substeps_);
  // Must be set before Sync, which may make joints: MakeJoint scales break forces and motor
  // impulses by it.
  tick_ = tick;
  Sync();
  // Runs over a copy, so a listener may add or remove listeners from within BeginStep.
  for (PhysicsStepListener* l : std::vector<PhysicsStepListener*>(listeners_)) l->BeginStep(stepSeconds, substeps_);
  // Bullet counts its substeps from a float accumulator; half a tick of headroom
  // keeps the count exact and maxSubSteps caps it.
  bt_->world.stepSimulation(stepSeconds + 0.5f * tick, substeps_, tick);
  // The order counts: broken joints are gone and transforms are current by the time contacts are
  // dispatched.
  if (!joints_.empty()) BreakJoints();
  WriteBack();
  ++stepCount_;
  contacts_->Dispatch();
}

// ---------------------------------------------------------------- queries

std::vector<Collider*> PhysicsWorld::OverlapSphere(vec3 center, float radius) {
  // Transforms and colliders changed since the last step are taken in first, so the answer fits
  // the scene as it stands now.
  Sync();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct Hits : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderRecord*> found;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Bullet also reports pairs that are close but apart, with a positive distance. Zero or less
      // means touching or overlapping.
      if (cp.getDistance() > 0) return 0;
      // The probe may come back as either side of the pair, so both the other object and its child
      // index have to be picked to match.
      const bool firstIsProbe = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
      auto* rec = static_cast<ColliderRecord*>(other->getCollisionShape()->getUserPointer());
      if (!rec) rec = RecordOf(other->getCollisionObject(), firstIsProbe ? i1 : i0);
      // One collider can yield several contact points, and the search keeps it in the list once.
      if (rec && std::find(found.begin(), found.end(), rec) == found.end()) found.push_back(rec);
      return 0;
    }
  } hits;
  hits.probe = &probe;
  // These bits let the probe test against all groups. It carries no ObjectTag, which is no
  // hindrance because contactTest does not ask PairFilter.
  hits.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
  hits.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  bt_->world.contactTest(&probe, hits);

  // Ids rise with registration, so the result comes in registration order rather than in that of
  // Bullet's internal tree.
  std::sort(hits.found.begin(), hits.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
  std::vector<Collider*> out;
  out.reserve(hits.found.size());
  for (ColliderRecord* rec : hits.found) out.push_back(rec->collider);
  return out;
}

}  // namespace pincut
