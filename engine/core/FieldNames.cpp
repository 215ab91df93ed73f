/*
 * Collects field names by running a Fields declaration with a visitor that notes each name and
 * leaves the values alone. Both functions end in the same NameCollector, so the order is that of
 * the declaration and repeated names stay in the list.
 */
#include "engine/core/FieldNames.h"

#include "engine/core/Component.h"

namespace pincut {
namespace {
class NameCollector final : public FieldVisitor {
 public:
  std::vector<std::string> names;
  void Bool(const char* n, bool&) override { Add(n); }
  void Int(const char* n, int32_t&) override { Add(n); }
  void Int64(const char* n, int64_t&) override { Add(n); }
  void Float(const char* n, float&) override { Add(n); }
  void String(const char* n, std::string&) override { Add(n); }
  void Vec2(const char* n, vec2&) override { Add(n); }
  void Vec3(const char* n, vec3&) override { Add(n); }
  void Vec4(const char* n, vec4&) override { Add(n); }
  void Enum(const char* n, int32_t&, const EnumNames&) override { Add(n); }
  void ObjectRef(const char* n, RefBase&, RefTarget) override { Add(n); }
  void AssetRef(const char* n, AssetSlot&) override { Add(n); }
  // Records and lists count as one field each; their insides are not walked.
  void Struct(const char* n, const std::function<void(FieldVisitor&)>&) override { Add(n); }
  void Array(const char* n, ArraySlot&) override { Add(n); }

 private:
  void Add(const char* n) {
    // Array elements are visited with a null name, and a std::string can't be built from null.
    if (n) names.emplace_back(n);
  }
};
}  // namespace

std::vector<std::string> FieldNames(const std::function<void(FieldVisitor&)>& fields) {
  NameCollector c;
  fields(c);
  // A member of a local isn't moved on return by itself; without std::move the list would be
  // copied.
  return std::move(c.names);
}

std::vector<std::string> FieldNames(Component& component) {
  return FieldNames([&component](FieldVisitor& v) { component.Fields(v); });
}

}  // namespace pincut
