#include "game/GameTypes.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/AudioManager.h"
#include "game/cutting/Rope3D.h"
#include "game/cutting/Scissor.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/pieces/Ball.h"
#include "game/pieces/BlockDy.h"
#include "game/pieces/Block_X.h"
#include "game/pieces/Bowling.h"
#include "game/platform/PlatformTypes.h"
#include "game/store/Goods.h"
#include "game/store/GoodsData.h"
#include "game/store/StoreUI.h"
#include "game/ui/NextWaveScreens.h"
#include "game/ui/UIManager.h"

namespace pincut {

void RegisterGameTypes() {
  RegisterCoreTypes();
  RegisterAssetsTypes();
  RegisterRenderTypes();
  RegisterAudioTypes();
  RegisterUiTypes();
  RegisterInputTypes();
  RegisterPhysicsTypes();
  RegisterPlatformTypes();

  TypeRegistry::Register<GameManager>("GameManager");
  TypeRegistry::Register<LevelManager>("LevelManager");
  TypeRegistry::Register<Level>("Level");
  TypeRegistry::RegisterAbstract<LevelItem>("LevelItem");
  TypeRegistry::Register<Ball>("Ball");
  TypeRegistry::Register<Bowling>("Bowling");
  TypeRegistry::Register<Block_X>("Block_X");
  TypeRegistry::Register<BlockDy>("BlockDy");
  TypeRegistry::Register<Rope3D>("Rope3D");
  TypeRegistry::Register<Scissor>("Scissor");
  TypeRegistry::Register<AudioManager>("AudioManager");
  TypeRegistry::Register<ClipTimer>("ClipTimer");
  TypeRegistry::Register<UIManager>("UIManager");
  TypeRegistry::Register<LuckBoxUI>("LuckBoxUI");
  TypeRegistry::Register<GiftUI>("GiftUI");
  TypeRegistry::Register<Tootip>("Tootip");
  TypeRegistry::Register<Goods>("Goods");
  TypeRegistry::Register<StoreUI>("StoreUI");
  Resources::RegisterDataAsset<GoodsData>();
}

}  // namespace pincut
