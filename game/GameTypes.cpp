/*
 * Builds the lookup that links a type name in content to a C++ class. One function does it all in
 * a single pass: the engine areas register themselves through their own functions, then the game's
 * components go in one at a time, and the goods asset goes in last through Resources. The strings
 * are the contract with the content, so a class renamed in C++ must keep its old string or the
 * content must change with it.
 */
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
#include "game/flow/TestUI.h"
#include "game/pieces/Ball.h"
#include "game/pieces/BlockDy.h"
#include "game/pieces/Block_X.h"
#include "game/pieces/Bowling.h"
#include "game/pieces/Balloon.h"
#include "game/pieces/BlueCube.h"
#include "game/pieces/Car.h"
#include "game/pieces/Puncher.h"
#include "game/pieces/QAddForceMenu.h"
#include "game/pieces/Roller.h"
#include "game/pieces/Spring.h"
#include "game/pieces/SpringBox.h"
#include "game/pieces/TNT.h"
#include "game/pieces/Block.h"
#include "game/pieces/ChestKey.h"
#include "game/pieces/LuckyBox.h"
#include "game/pieces/WoodBox.h"
#include "game/platform/PlatformTypes.h"
#include "game/store/Goods.h"
#include "game/store/GoodsData.h"
#include "game/store/StoreUI.h"
#include "game/ui/BoxItem.h"
#include "game/ui/GiftUI.h"
#include "game/ui/LuckBoxUI.h"
#include "game/ui/Tootip.h"
#include "game/ui/UIManager.h"

namespace pincut {

// A new component needs its header included above and a line here. The header need not carry the
// component's name: ClipTimer comes in with AudioManager.h.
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
  // LevelItem is a base class that Rope3D extends and whose Fields it calls first, so it takes the
  // abstract form instead of Register.
  TypeRegistry::RegisterAbstract<LevelItem>("LevelItem");
  TypeRegistry::Register<Ball>("Ball");
  TypeRegistry::Register<Bowling>("Bowling");
  TypeRegistry::Register<Block_X>("Block_X");
  TypeRegistry::Register<BlockDy>("BlockDy");
  TypeRegistry::Register<TNT>("TNT");
  TypeRegistry::Register<Spring>("Spring");
  TypeRegistry::Register<Puncher>("Puncher");
  TypeRegistry::Register<Balloon>("Balloon");
  TypeRegistry::Register<Roller>("Roller");
  TypeRegistry::Register<Car>("Car");
  TypeRegistry::Register<BlueCube>("BlueCube");
  TypeRegistry::Register<SpringBox>("SpringBox");
  TypeRegistry::Register<QAddForceMenu>("QAddForceMenu");
  TypeRegistry::Register<WoodBox>("WoodBox");
  TypeRegistry::Register<Block>("Block");
  TypeRegistry::Register<ChestKey>("ChestKey");
  TypeRegistry::Register<LuckyBox>("LuckyBox");
  TypeRegistry::Register<Rope3D>("Rope3D");
  TypeRegistry::Register<Scissor>("Scissor");
  TypeRegistry::Register<AudioManager>("AudioManager");
  TypeRegistry::Register<ClipTimer>("ClipTimer");
  TypeRegistry::Register<UIManager>("UIManager");
  TypeRegistry::Register<LuckBoxUI>("LuckBoxUI");
  TypeRegistry::Register<BoxItem>("BoxItem");
  TypeRegistry::Register<GiftUI>("GiftUI");
  TypeRegistry::Register<Tootip>("Tootip");
  TypeRegistry::Register<Goods>("Goods");
  TypeRegistry::Register<StoreUI>("StoreUI");
  TypeRegistry::Register<TestUI>("TestUI");
  // GoodsData is a data asset, not a component, so it is registered with Resources and passes no
  // name string.
  Resources::RegisterDataAsset<GoodsData>();
}

}  // namespace pincut
