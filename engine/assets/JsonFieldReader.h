#pragma once
#include <deque>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/core/Fields.h"

namespace pincut {

struct TemplateValue;
struct ContentSource;

// Fills the fields a component or record declares (Fields.h) from JSON.
// Every declared field is optional (a missing one keeps its C++ default);
// every key must be a declared field. The first error is raised on the error
// channel and the rest of the read is skipped.
class JsonFieldReader final : public FieldVisitor {
 public:
  // Longest array a field may take: content never needs more, and a fuzzed
  // file must not make us allocate without bound.
  static constexpr size_t kMaxArrayLength = 65536;

  // A value being read and where it was written.
  struct Value {
    const nlohmann::json* json = nullptr;
    const std::string* file = nullptr;
    const std::vector<int>* base = nullptr;
    std::string_view prefix;     // pointer of the enclosing container (or of the value itself)
    const char* key = nullptr;   // member name below the prefix, if any
    long index = -1;             // element index below the prefix, if any
    std::string Pointer() const;
  };

  // References and asset fields mean different things to the reader's users:
  // the template loader checks and resolves them, instantiation looks the
  // results up. Hooks return false after raising an error.
  class Hooks {
   public:
    virtual ~Hooks() = default;
    // `text` is what follows the '@'.
    virtual bool Reference(JsonFieldReader& reader, const Value& value, std::string_view text, RefBase& ref,
                           RefTarget target) = 0;
    virtual bool AssetField(JsonFieldReader& reader, const Value& value, const std::string& path,
                            AssetSlot& slot) = 0;
  };

  explicit JsonFieldReader(Hooks& hooks) : hooks_(hooks) {}

  // Reads a component's values (they may come from several files). With
  // `only`, values written elsewhere are left out (they were checked when their
  // own file loaded). `owner` names the component type in messages.
  bool ReadValues(const std::vector<TemplateValue>& values, const ContentSource* only, std::string_view owner,
                  const std::function<void(FieldVisitor&)>& fields);
  // Reads a JSON object whose keys are fields (a data asset).
  bool ReadObject(const nlohmann::json& object, const std::string& file, const std::string& pointer,
                  std::string_view owner, const std::function<void(FieldVisitor&)>& fields);

  bool failed() const { return failed_; }
  // Raises an error at `at` and stops the read.
  bool Fail(ContentErrorKind kind, const Value& at, std::string message);

  // A short description of a JSON value for messages ("a string \"x\"", "an array").
  static std::string Describe(const nlohmann::json& value);

  void Bool(const char* name, bool& v) override;
  void Int(const char* name, int32_t& v) override;
  void Int64(const char* name, int64_t& v) override;
  void Float(const char* name, float& v) override;
  void IntInRange(const char* name, int32_t& v, int32_t min, int32_t max) override;
  void FloatInRange(const char* name, float& v, float min, float max) override;
  void String(const char* name, std::string& v) override;
  void Vec2(const char* name, vec2& v) override;
  void Vec3(const char* name, vec3& v) override;
  void Vec4(const char* name, vec4& v) override;
  void Enum(const char* name, int32_t& v, const EnumNames& names) override;
  void ObjectRef(const char* name, RefBase& ref, RefTarget target) override;
  void AssetRef(const char* name, AssetSlot& slot) override;
  void Struct(const char* name, const std::function<void(FieldVisitor&)>& body) override;
  void Array(const char* name, ArraySlot& slot) override;

 private:
  struct Frame {
    enum class Kind { Values, Object, Element } kind;
    const std::vector<TemplateValue>* values = nullptr;
    const ContentSource* only = nullptr;
    const nlohmann::json* json = nullptr;  // the object, or the current element
    const std::string* file = nullptr;
    const std::vector<int>* base = nullptr;
    std::string pointer;  // of the object, or of the array for elements
    long index = -1;
    std::string_view owner;
    std::vector<std::string_view> asked;  // field names the declaration visited
  };

  bool Locate(const char* name, Value& out);
  bool Integer(const Value& at, int64_t lo, int64_t hi, int64_t& out);
  bool Number(const Value& at, const nlohmann::json& j, float& out);
  template <int N>
  bool Vector(const char* name, float* out);
  // Raises for keys the declaration never visited.
  void CheckUnknown(const Frame& frame);

  Hooks& hooks_;
  std::deque<Frame> frames_;
  bool failed_ = false;
};

}  // namespace pincut
