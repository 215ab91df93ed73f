/*
 * Runs a key from its idle bob to its pickup. OnReset clears the picked-up flag and restarts the
 * bob, and Start plays the idle particles. The first ball to enter the trigger adds one to the
 * level manager's key count before the pickup effect plays.
 */
#include "game/pieces/ChestKey.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace pincut {
namespace {

void PlayParticles(Transform* root, const char* child) {
  if (Transform* t = root->Find(child))
    if (auto* ps = t->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
}

}  // namespace

void ChestKey::Fields(FieldVisitor& v) { LevelItem::Fields(v); }

void ChestKey::OnReset() {
  LevelItem::OnReset();
  isGet = false;
  // A second reset must not stack a second bob on the model.
  bob.Kill();
  // Yoyo with -1 loops goes to local y 1.3 and back without end, 0.5 s each way.
  if (Transform* model = transform()->Find("Model"))
    bob = Tweens::LocalMoveY(model, 1.3f, 0.5f).SetLoops(-1, LoopType::Yoyo);
}

void ChestKey::Start() { PlayParticles(transform(), "Particle System"); }

void ChestKey::OnTriggerEnter(Collider* other) {
  if (!other || isGet || !other->gameObject()->CompareTag("Ball")) return;
  // Set before anything else, so a second ball or another contact cannot count the key twice.
  isGet = true;
  GameManager* gm = GameManager::Instance;
  if (gm && gm->levelManager) gm->levelManager->nowLevelGetKeyTemp++;
  PlayGetEffect();
}

void ChestKey::PlayGetEffect() {
  for (auto* box : gameObject()->GetComponents<BoxCollider>()) box->SetEnabled(false);
  // GetEffect is left out because it must stay active to play below.
  for (const char* name : {"Particle System", "Model", "New Sprite", "New Sprite (1)"})
    if (Transform* t = transform()->Find(name)) t->gameObject()->SetActive(false);
  PlayParticles(transform(), "GetEffect");
}

}  // namespace pincut
