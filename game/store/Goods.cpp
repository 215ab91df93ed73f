/*
 * Runs one store cell, whose goods id is its position among its siblings, so the order of the
 * cells must match the catalogue. SetStyle redraws the cell from UserData and the store's
 * catalogue; a press, or the store's lottery on a win, selects the goods and has the cells
 * redrawn.
 */
#include "game/store/Goods.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/UserData.h"
#include "game/store/StoreUI.h"
#include "game/ui/UIManager.h"

namespace pincut {
namespace {
Image* IconAt(Transform* cell, const char* path) {
  Transform* t = cell->Find(path);
  return t ? t->gameObject()->GetComponent<Image>() : nullptr;
}
void ShowChild(Transform* cell, const char* path, bool shown) {
  if (Transform* t = cell->Find(path)) t->gameObject()->SetActive(shown);
}
}  // namespace

void Goods::Fields(FieldVisitor& v) { Field(v, "isSetDefaultSize", isSetDefaultSize); }

void Goods::Awake() {
  // Replaces whatever value goodsId had before.
  goodsId = transform()->GetSiblingIndex();
  if (auto* button = GetComponent<Button>()) button->onClick.AddListener([this] { OncilkGoods(); });
}

void Goods::Start() {
  SetStyle();
  SetHighlighting(goodsId == UserData::CollectBall_Id() || goodsId == UserData::CollectBowling_Id());
  // Must follow SetStyle, which assigns the sprite whose size is taken here.
  if (isSetDefaultSize) {
    if (Image* i = IconAt(transform(), "UnLocked/ICON")) i->SetNativeSize();
    if (Image* i = IconAt(transform(), "Locked/ICON")) i->SetNativeSize();
  }
}

void Goods::SetStyle() {
  const bool owned = UserData::isUnLockedGoods(goodsId);
  ShowChild(transform(), "UnLocked", owned);
  ShowChild(transform(), "Locked", !owned);
  StoreUI* store = UIManager::Instance ? UIManager::Instance->storeUI.get() : nullptr;
  if (store && store->goodsData && goodsId >= 0 && goodsId < int(store->goodsData->goodsElements.size())) {
    const auto& icon = store->goodsData->goodsElements[goodsId].ICON;
    if (Image* i = IconAt(transform(), "UnLocked/ICON")) i->sprite = icon;
    if (Image* i = IconAt(transform(), "Locked/ICON")) i->sprite = icon;
  }
  // A ball and a bowling choice are held separately, so two cells can be highlighted at once.
  if (goodsId == UserData::CollectBall_Id())
    SetHighlighting(true);
  else
    SetHighlighting(goodsId == UserData::CollectBowling_Id());
}

void Goods::SetHighlighting(bool isActive) { ShowChild(transform(), "Highlighting", isActive); }

void Goods::OncilkGoods() {
  Log::GameWarning(std::to_string(transform()->GetSiblingIndex()));
  // Locked goods cannot be selected, so the lottery must unlock before it calls this.
  if (!UserData::isUnLockedGoods(goodsId)) return;
  UserData::SetCollect(goodsId);
  // Redrawing the cells also clears the highlight of the earlier choice.
  if (UIManager::Instance && UIManager::Instance->storeUI) UIManager::Instance->storeUI->UpdateStoreUIByData();
  SetStyle();
}

}  // namespace pincut
