#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Fields.h"

namespace pincut {

class Component;

// The names a declaration visits, in order (top level only): the same list the
// content loader accepts, so tests can hold content and code to one truth.
std::vector<std::string> FieldNames(const std::function<void(FieldVisitor&)>& fields);
std::vector<std::string> FieldNames(Component& component);

template <class T>
  requires(HasFields<T> && !std::is_base_of_v<Component, T>)
std::vector<std::string> FieldNames(T& record) {
  return FieldNames([&record](FieldVisitor& v) { record.Fields(v); });
}

}  // namespace pincut
