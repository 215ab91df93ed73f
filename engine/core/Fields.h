#pragma once
// Serialised fields. Each component (and each plain record it holds) lists its
// fields once, in a `void Fields(FieldVisitor& v)` member:
//
//   void Fields(FieldVisitor& v) override {
//     Field(v, "mass", mass);
//     Field(v, "connctBalls", connctBalls);   // std::vector<Ref<Ball>>
//     Field(v, "throwData", throwData);       // a struct with its own Fields()
//   }
//
// The content loader fills them from JSON; tests walk the same list.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pincut {

class ComponentType;
class Transform;
class SceneObject;

// Names of an enumeration's values, for content that writes them by name.
struct EnumNames {
  std::vector<std::pair<int, const char*>> values;
};

template <class E>
struct EnumInfo;  // specialise with PINCUT_ENUM_NAMES

#define PINCUT_ENUM_NAMES(E, ...)                          \
  template <>                                              \
  struct pincut::EnumInfo<E> {                             \
    static const pincut::EnumNames& Names() {              \
      static const pincut::EnumNames names{{__VA_ARGS__}}; \
      return names;                                        \
    }                                                      \
  }

// What the loader needs to know of a reference field.
struct RefTarget {
  // Null: the field holds a scene object. Otherwise the component type it holds
  // (Transform included).
  const ComponentType* type = nullptr;
};

struct AssetSlot {
  const char* kind;
  std::function<bool(const std::shared_ptr<Asset>&)> assign;  // false: wrong kind
  std::function<std::shared_ptr<Asset>()> get;
};

struct ArraySlot {
  std::function<size_t()> size;
  std::function<void(size_t)> resize;
  std::function<void(class FieldVisitor&, size_t)> visitElement;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  // `name` is null for the elements of an array.
  virtual void Bool(const char* name, bool& v) = 0;
  virtual void Int(const char* name, int32_t& v) = 0;
  virtual void Int64(const char* name, int64_t& v) = 0;
  virtual void Float(const char* name, float& v) = 0;
  virtual void String(const char* name, std::string& v) = 0;
  virtual void Vec2(const char* name, vec2& v) = 0;
  virtual void Vec3(const char* name, vec3& v) = 0;
  virtual void Vec4(const char* name, vec4& v) = 0;  // colours too
  virtual void Enum(const char* name, int32_t& v, const EnumNames& names) = 0;
  virtual void ObjectRef(const char* name, RefBase& ref, RefTarget target) = 0;
  virtual void AssetRef(const char* name, AssetSlot& slot) = 0;
  virtual void Struct(const char* name, const std::function<void(FieldVisitor&)>& body) = 0;
  virtual void Array(const char* name, ArraySlot& slot) = 0;
  // A number whose value scales work (substeps, counts, particles, rates):
  // content must keep it within [min, max], or a file could stall the game.
  // A visitor that does not judge content takes it as a plain number.
  virtual void IntInRange(const char* name, int32_t& v, int32_t /*min*/, int32_t /*max*/) { Int(name, v); }
  virtual void FloatInRange(const char* name, float& v, float /*min*/, float /*max*/) { Float(name, v); }
};

// The range of a bounded field: Field(v, "substeps", substeps, FieldRange{1, 200}).
struct FieldRange {
  double min;
  double max;
};

// The component type behind a Ref<T> field; defined in TypeRegistry.h.
template <class T>
const ComponentType* ComponentTypeOf();

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
  t.Fields(v);
};

template <class T>
void Field(FieldVisitor& v, const char* name, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    v.Bool(name, value);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    v.Int(name, value);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    v.Int64(name, value);
  } else if constexpr (std::is_same_v<T, float>) {
    v.Float(name, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    v.String(name, value);
  } else if constexpr (std::is_same_v<T, vec2>) {
    v.Vec2(name, value);
  } else if constexpr (std::is_same_v<T, vec3>) {
    v.Vec3(name, value);
  } else if constexpr (std::is_same_v<T, vec4>) {
    v.Vec4(name, value);
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(sizeof(T) == sizeof(int32_t), "enumerations are 32-bit");
    int32_t raw = int32_t(value);
    v.Enum(name, raw, EnumInfo<T>::Names());
    value = T(raw);
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    RefTarget target;
    if constexpr (!std::is_same_v<Target, SceneObject>) target.type = ComponentTypeOf<Target>();
    v.ObjectRef(name, value, target);
  } else if constexpr (IsSharedPtr<T>::value) {
    using Target = typename IsSharedPtr<T>::Target;
    AssetSlot slot{Target::kKind,
                   [&value](const std::shared_ptr<Asset>& a) {
                     auto typed = std::dynamic_pointer_cast<Target>(a);
                     if (!typed && a) return false;
                     value = typed;
                     return true;
                   },
                   [&value]() -> std::shared_ptr<Asset> { return value; }};
    v.AssetRef(name, slot);
  } else if constexpr (IsVector<T>::value) {
    ArraySlot slot{[&value]() { return value.size(); }, [&value](size_t n) { value.resize(n); },
                   [&value](FieldVisitor& ev, size_t i) { Field(ev, nullptr, value[i]); }};
    v.Array(name, slot);
  } else if constexpr (HasFields<T>) {
    v.Struct(name, [&value](FieldVisitor& sv) { value.Fields(sv); });
  } else {
    static_assert(sizeof(T) == 0, "no serialisation for this field type");
  }
}

// A field whose value scales work, with the range content must keep it in.
template <class T>
void Field(FieldVisitor& v, const char* name, T& value, FieldRange bounds) {
  if constexpr (std::is_same_v<T, int32_t>) {
    v.IntInRange(name, value, int32_t(bounds.min), int32_t(bounds.max));
  } else if constexpr (std::is_same_v<T, float>) {
    v.FloatInRange(name, value, float(bounds.min), float(bounds.max));
  } else {
    static_assert(sizeof(T) == 0, "a range is for int32_t and float fields");
  }
}

}  // namespace pincut

// ComponentTypeOf<T>, which every Ref<T> field needs, is defined with the registry.
#include "engine/core/TypeRegistry.h"
