/*
 * Runs one level of the game without a player and answers questions about its state. Start sets up
 * the process-wide state (platform, screen, random seed, preferences), then builds the scene and
 * starts the game in it. Play attaches a swipe script, and Tick or TickUntil moves the scene on.
 * The queries read the live scene through GameManager::Instance, so their answers hold only for
 * the current frame. Since that state is shared by the whole process, two simulations alive at
 * once would disturb each other; the destructor clears much of it.
 */
#include "tools/levelcheck/LevelSim.h"

#include <cstdio>
#include <map>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/java/HostMessages.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SimulationHash.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "game/GameSession.h"
#include "game/cutting/Rope3D.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/pieces/ChestKey.h"
#include "game/platform/SDKManager.h"

namespace pincut::levelcheck {

std::string LevelId::path() const { return std::string(LevelTypeName(kind)) + "/" + std::to_string(number); }

std::optional<LevelId> LevelId::Parse(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string kind = text.substr(0, slash), number = text.substr(slash + 1);
  // At most six digits keeps std::stoi below within int, the largest value being 999999. Signs and
  // spaces are refused here, and zero by the test in the loop. "007" is accepted as 7, so path()
  // may differ from the text parsed.
  if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  for (LevelType k : {LevelType::Small, LevelType::Boss, LevelType::Reward})
    if (kind == LevelTypeName(k) && std::stoi(number) > 0) return LevelId{k, std::stoi(number)};
  return std::nullopt;
}

struct LevelSim::Impl {
  std::unique_ptr<LogCapture> log;
  std::unique_ptr<Scene> scene;
};

LevelSim::LevelSim() : impl_(std::make_unique<Impl>()) {}

LevelSim::~LevelSim() {
  // The scene goes first, while the preferences and the other globals its objects may use are
  // still there. The log capture outlives it, as impl_ is released only after this body.
  impl_->scene.reset();
  ScriptedInput::SetPressResolver(nullptr);
  HostMessages::Clear();
  SDKManager::Instance = nullptr;
  Preferences::Close();
}

std::unique_ptr<LevelSim> LevelSim::Start(const LevelId& id, uint64_t seed) {
  std::unique_ptr<LevelSim> sim(new LevelSim());
  Application::platform = RuntimePlatform::Desktop;
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  HostMessages::Clear();
  SDKManager::Instance = nullptr;
  // Seeded before the scene exists, so that whatever the start of the game draws is the same for
  // the same seed.
  Random::InitState(seed);
  Preferences::OpenInMemory();
  // In place before StartGame, so that errors logged while the level loads show up in Errors().
  sim->impl_->log = std::make_unique<LogCapture>();
  sim->impl_->scene = std::make_unique<Scene>();
  GameStart start;
  start.testKind = id.kind;
  start.testNumber = id.number;
  // A failed start still returns a simulation, not null, so that its errors can be read; callers
  // test level() instead.
  if (!StartGame(*sim->impl_->scene, start)) return sim;
  sim->Tick();
  return sim;
}

void LevelSim::Tick() { impl_->scene->Tick(kFrameSeconds); }

// Does nothing when the frame is already reached: time can't be turned back.
void LevelSim::TickUntil(int64_t frame) {
  while (this->frame() < frame) Tick();
}

int64_t LevelSim::frame() const { return impl_->scene->clock().frameCount; }

Level* LevelSim::level() const {
  GameManager* gm = GameManager::Instance;
  LevelManager* lm = gm ? gm->levelManager.get() : nullptr;
  return lm ? lm->nowLevel.get() : nullptr;
}

int LevelSim::keys() const {
  GameManager* gm = GameManager::Instance;
  return gm && gm->levelManager ? gm->levelManager->nowLevelGetKeyTemp : 0;
}

int LevelSim::keysHeld() const { return level() ? int(level()->GetItems<ChestKey>().size()) : 0; }

bool LevelSim::isPassed() const { return GameManager::Instance && GameManager::Instance->passCount > 0; }

bool LevelSim::isWon() const {
  if (!isPassed()) return false;
  // Outside reward levels the first pass is the win. A reward level also needs the second try,
  // seen by the first rope's twoRopeForReward being active, and the level itself marked as passed.
  if (GameManager::Instance->nowLevelData.NowLevelType() != LevelType::Reward) return true;
  Level* l = level();
  if (!l) return false;
  const std::vector<Rope3D*> ropes = l->GetItems<Rope3D>();
  const bool secondTry =
      !ropes.empty() && ropes.front()->twoRopeForReward && ropes.front()->twoRopeForReward->activeSelf();
  return secondTry && l->isPassed;
}

bool LevelSim::Play(const std::string& script, std::string* error) {
  ScriptParseResult parsed = ScriptedInput::Parse(script, "plan");
  // A script that doesn't parse is never attached, so the scene is left as it was.
  if (!parsed.ok()) {
    if (error) *error = parsed.error;
    return false;
  }
  ScriptedInput::Attach(*impl_->scene, std::move(parsed.script));
  return true;
}

namespace {
// Rope3D::Cut shifts the particles by the level's place on the track.
float TrackOffset() {
  const int total = GameManager::Instance ? GameManager::Instance->nowLevelData.TotalCount() : 1;
  // A total of 1 gives 0 and a total of 3 gives 100. Without a GameManager the total counts as 1,
  // so nothing is shifted.
  return float(total * 50 - 50);
}
}  // namespace

// Gives one entry for every Rope3D, in GetItems order, even when it has no solver. A rope's index
// is its number in a RopeSet and pairs it with its stroke from LastStrokes, so skipping dead ropes
// here would shift the numbers of those after them.
std::vector<RopeShape> LevelSim::Ropes() const {
  std::vector<RopeShape> out;
  Level* l = level();
  if (!l) return out;
  const float offset = TrackOffset();
  for (Rope3D* item : l->GetItems<Rope3D>()) {
    RopeShape shape;
    Rope* r = item->rope;
    const RopeSolver* solver = r ? r->solver() : nullptr;
    shape.isLive = item->isActiveAndEnabled() && solver;
    // The address tells ropes apart only within this process and its forked copies; it must not go
    // into output that has to repeat between runs.
    shape.id = uint64_t(reinterpret_cast<uintptr_t>(r));
    if (solver) {
      for (const RopeElement& e : r->elements()) {
        const vec4 p1 = solver->positions()[e.particle1];
        const vec4 p2 = solver->positions()[e.particle2];
        shape.elements.push_back({vec2(p1.x + offset, p1.y), vec2(p2.x + offset, p2.y)});
      }
    }
    out.push_back(std::move(shape));
  }
  return out;
}

std::vector<Segment> LevelSim::LastStrokes() const {
  std::vector<Segment> out;
  if (Level* l = level())
    for (Rope3D* item : l->GetItems<Rope3D>())
      out.push_back({vec2(item->cutData.stratPoint), vec2(item->cutData.endPoint)});
  return out;
}

// Tests each stroke against its own rope alone. For rope 1 of three, the list given to Crossed
// holds that rope's shape at index 1 and empty shapes at 0 and 2, so a stroke that also crosses a
// neighbour doesn't count for it. The indexes come out in ascending order, which lets cut sets be
// compared directly.
RopeSet LevelSim::CutByLastStrokes() const {
  const std::vector<RopeShape> now = Ropes();
  const std::vector<Segment> strokes = LastStrokes();
  RopeSet out;
  for (int i = 0; i < int(now.size()); ++i) {
    if (!now[i].isLive) continue;
    std::vector<RopeShape> one(now.size());
    one[i] = now[i];
    if (!Crossed(strokes[i], one).empty()) out.push_back(i);
  }
  return out;
}

bool LevelSim::IsSettled() const {
  Level* l = level();
  if (!l) return true;
  for (RigidBody* b : l->gameObject()->GetComponentsInChildren<RigidBody>()) {
    // Kinematic and disabled bodies are left out; of the others, a single one above either speed
    // limit keeps the level unsettled.
    if (b->isKinematic() || !b->isActiveAndEnabled()) continue;
    if (glm::length(b->velocity()) > 0.05f || glm::length(b->angularVelocity()) > 0.2f) return false;
  }
  return true;
}

std::string LevelSim::StateHash() const {
  // As the program's report makes it: the simulation, then the play fields
  // the game reports, in their order.
  nlohmann::ordered_json play = nlohmann::ordered_json::object();
  AddGameReport(play);
  const uint64_t hash = HashText(SimulationHash(*impl_->scene), play.dump());
  // Sixteen hex digits and the closing null; the zero padding keeps every hash the same length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

int LevelSim::pins() const { return level() ? level()->PassLevelNum : 0; }

std::vector<std::pair<std::string, int>> LevelSim::Pieces() const {
  // The map sorts by type name, so the order doesn't depend on how the level lists its items.
  std::map<std::string, int> count;
  if (Level* l = level())
    for (auto& item : l->levelItems)
      if (item) ++count[item->TypeName()];
  return {count.begin(), count.end()};
}

std::vector<std::string> LevelSim::Errors() const {
  return impl_->log ? impl_->log->Texts(LogChannel::Error) : std::vector<std::string>();
}

}  // namespace pincut::levelcheck
