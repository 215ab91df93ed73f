#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Fields.h"

namespace pincut {

class Component;

// A component type known by name to content files.
class ComponentType {
 public:
  std::string name;
  std::function<std::shared_ptr<Component>()> create;  // null for abstract bases
  std::function<bool(const Component*)> isInstance;
};

// Every component type that content can name. Each engine area and the game
// register their own types through one function each (RegisterPhysicsTypes(),
// RegisterGameTypes(), ...); registering twice is harmless.
class TypeRegistry {
 public:
  template <class T>
  static const ComponentType* Register(const std::string& name);
  // A base class that content never creates but references may name (LevelItem).
  template <class T>
  static const ComponentType* RegisterAbstract(const std::string& name);

  static const ComponentType* Find(const std::string& name);
  static const ComponentType* Find(std::type_index type);
  static std::vector<const ComponentType*> All();

 private:
  static const ComponentType* Add(std::type_index type, ComponentType info);
};

template <class T>
const ComponentType* TypeRegistry::Register(const std::string& name) {
  ComponentType info;
  info.name = name;
  info.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
  info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  return Add(std::type_index(typeid(T)), std::move(info));
}

template <class T>
const ComponentType* TypeRegistry::RegisterAbstract(const std::string& name) {
  ComponentType info;
  info.name = name;
  info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  return Add(std::type_index(typeid(T)), std::move(info));
}

// Types that were never registered still get a description, so that a Ref<T>
// field can be declared before (or without) registering T.
template <class T>
const ComponentType* ComponentTypeOf() {
  if (const ComponentType* t = TypeRegistry::Find(std::type_index(typeid(T)))) return t;
  return TypeRegistry::RegisterAbstract<T>(typeid(T).name());
}

// Registers the core's own component types (Transform).
void RegisterCoreTypes();

}  // namespace pincut
