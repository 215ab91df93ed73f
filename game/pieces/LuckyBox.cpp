#include "game/pieces/LuckyBox.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SaturatingAdd.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/data/UserData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UIManager.h"

namespace pincut {

void LuckyBox::Fields(FieldVisitor& v) {
  LevelItem::Fields(v);
  Field(v, "isGet", isGet);
}

void LuckyBox::OnReset() { LevelItem::OnReset(); }

void LuckyBox::Start() {
  UIManager* ui = UIManager::Instance;
  // Without a UIManager the box counts as not carried and stays visible.
  const bool carried = ui && ui->isGetLuckBox;
  if (ui && ui->luckBoxICON) ui->luckBoxICON->gameObject()->SetActive(carried);
  gameObject()->SetActive(!carried);
}

void LuckyBox::Get() {
  if (isGet) return;
  isGet = true;
  Log::Game("获得宝箱==>  总计持有:" + std::to_string(UserData::LuckyBoxNumber()));
  if (Transform* t = transform()->Find("GetEffect"))
    if (auto* ps = t->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
  Tweens::Scale(transform(), vec3(0), 0.3f);
  // Counted with the level's pass (PassRecord), not here: a level left and
  // played again must not count its box twice.
  if (GameManager* gm = GameManager::Instance; gm && gm->levelManager)
    gm->levelManager->nowLevelGetLuckyBoxTemp = AddSaturated(gm->levelManager->nowLevelGetLuckyBoxTemp, 1);
  else  // no game around it (a piece on its own): no pass to wait for
    UserData::LuckyBoxNumber(AddSaturated(UserData::LuckyBoxNumber(), 1));
  if (UIManager* ui = UIManager::Instance) ui->GetLuckBox();
}

}  // namespace pincut
