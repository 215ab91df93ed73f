// Temporary: instantiates the component type descriptions that the game's
// field declarations name, until the game's sources include them themselves.
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "engine/ui/ScrollRect.h"
#include "game/flow/LevelManager.h"
#include "game/pieces/Ball.h"
#include "game/pieces/LevelItem.h"
#include "game/store/StoreUI.h"
#include "game/ui/NextWaveScreens.h"

namespace pincut {
// Emits the code of one ComponentTypeOf specialisation per line into this object file, so that
// other sources which only refer to these functions find a definition at link time. The lines call
// nothing and do not depend on each other, so their order is free.
template const ComponentType* ComponentTypeOf<Ball>();
template const ComponentType* ComponentTypeOf<GiftUI>();
template const ComponentType* ComponentTypeOf<LevelItem>();
template const ComponentType* ComponentTypeOf<LevelManager>();
template const ComponentType* ComponentTypeOf<LineRenderer>();
template const ComponentType* ComponentTypeOf<LuckBoxUI>();
// The template's definition must be visible here for a body to be emitted, so the includes above
// matter even though no object is created.
template const ComponentType* ComponentTypeOf<MeshFilter>();
template const ComponentType* ComponentTypeOf<MeshRenderer>();
template const ComponentType* ComponentTypeOf<RigidBody>();
template const ComponentType* ComponentTypeOf<Rope>();
template const ComponentType* ComponentTypeOf<ScrollRect>();
template const ComponentType* ComponentTypeOf<StoreUI>();
// A type may be explicitly instantiated like this only once in the whole program, so a line has to
// go when another source gains the same one.
template const ComponentType* ComponentTypeOf<Tootip>();
}  // namespace pincut
