/*
 * Holds one description per C++ type, owned by the map keyed on type, while the name map only
 * points into it. Add never removes a type entry and fills placeholders in place, so pointers
 * returned earlier stay good. Both Find overloads give null for an unknown key.
 */
#include "engine/core/TypeRegistry.h"

#include <map>

#include "engine/core/Transform.h"

namespace pincut {
namespace {
struct Tables {
  std::map<std::string, ComponentType*> byName;
  std::map<std::type_index, std::unique_ptr<ComponentType>> byType;
};
Tables& T() {
  // Built on the first call, so types can be registered during static initialisation of other
  // files.
  static Tables t;
  return t;
}
}  // namespace

const ComponentType* TypeRegistry::Add(std::type_index type, ComponentType info) {
  Tables& t = T();
  auto it = t.byType.find(type);
  if (it != t.byType.end()) {
    // A later proper registration replaces the placeholder made by ComponentTypeOf.
    if (!it->second->create && info.create) {
      // Must come before the assignment, which overwrites the old key.
      t.byName.erase(it->second->name);
      *it->second = std::move(info);
      t.byName[it->second->name] = it->second.get();
    } else if (it->second->name != info.name && !info.name.empty() && info.create) {
      // A second name becomes an alias; the description keeps its first name.
      t.byName[info.name] = it->second.get();
    }
    return it->second.get();
  }
  auto owned = std::make_unique<ComponentType>(std::move(info));
  ComponentType* raw = owned.get();
  t.byType.emplace(type, std::move(owned));
  t.byName[raw->name] = raw;
  return raw;
}

const ComponentType* TypeRegistry::Find(const std::string& name) {
  auto it = T().byName.find(name);
  return it == T().byName.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) {
  auto it = T().byType.find(type);
  return it == T().byType.end() ? nullptr : it->second.get();
}

std::vector<const ComponentType*> TypeRegistry::All() {
  std::vector<const ComponentType*> out;
  // Abstract bases and placeholders have no create and are left out.
  for (auto& [type, info] : T().byType)
    if (info->create) out.push_back(info.get());
  return out;
}

void RegisterCoreTypes() { TypeRegistry::Register<Transform>("Transform"); }

}  // namespace pincut
