/*
 * Ties the UI classes to the names and asset kinds by which content refers to them. Components go
 * to TypeRegistry, while Sprite and Font go to AssetLoaders with a function that loads them by
 * path.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace pincut {

void RegisterUiTypes() {
  TypeRegistry::Register<Canvas>("Canvas");
  TypeRegistry::Register<RectTransform>("RectTransform");
  TypeRegistry::Register<RectMask>("RectMask");
  // Graphic and Selectable are bases for other components, so they are registered as abstract.
  TypeRegistry::RegisterAbstract<Graphic>("Graphic");
  TypeRegistry::Register<Image>("Image");
  TypeRegistry::Register<Text>("Text");
  TypeRegistry::RegisterAbstract<Selectable>("Selectable");
  TypeRegistry::Register<Button>("Button");
  TypeRegistry::Register<Scrollbar>("Scrollbar");
  TypeRegistry::Register<ScrollRect>("ScrollRect");
  TypeRegistry::Register<Dropdown>("Dropdown");
  TypeRegistry::Register<InputField>("InputField");
  // Goes through Sprite::Load, so content naming the same path shares one cached sprite, and a
  // failed load gives null.
  AssetLoaders::Register(Sprite::kKind, [](const std::string& path) { return Sprite::Load(path); });
  AssetLoaders::Register(Font::kKind, [](const std::string& path) { return Font::Load(path); });
}

}  // namespace pincut
