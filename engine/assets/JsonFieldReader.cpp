/*
 * Fills a record's fields from parsed JSON: the record's own visitor callback names its fields,
 * and each name is looked up in the frame on top of a stack. ReadValues and ReadObject push the
 * outermost frame, while Struct and Array push one for each nested value and pop it when done.
 * Locate notes every name asked for, so that once the callback returns, CheckUnknown can reject
 * keys nobody asked about. The first failure is raised and sets a flag that turns all later
 * lookups into no-ops. A field that is absent or fails its type check keeps the value it had.
 */
#include "engine/assets/JsonFieldReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"

namespace pincut {
namespace {
using nlohmann::json;

std::string JoinNames(const std::vector<std::string_view>& names) {
  if (names.empty()) return "none";
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += names[i];
  }
  return out;
}

bool Asked(const std::vector<std::string_view>& asked, std::string_view key) {
  return std::find(asked.begin(), asked.end(), key) != asked.end();
}
}  // namespace

// A key wins over an index, and with neither the value is the prefix itself. Prefix
// "/components/0" with key "mass" gives "/components/0/mass"; prefix "/points" with index 2 gives
// "/points/2".
std::string JsonFieldReader::Value::Pointer() const {
  if (key) return JsonPointerAppend(prefix, key);
  if (index >= 0) return JsonPointerAppend(prefix, size_t(index));
  return std::string(prefix);
}

std::string JsonFieldReader::Describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "the number " + value.dump();
    case json::value_t::string: {
      const auto& s = value.get_ref<const std::string&>();
      // Only the first 40 bytes of a long string are quoted, so that a huge value cannot swamp the
      // message.
      return "the string \"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
    }
    case json::value_t::array:
      return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " value" : " values");
    case json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

bool JsonFieldReader::Fail(ContentErrorKind kind, const Value& at, std::string message) {
  // Only the first error of a read is raised; later ones would mostly be consequences of it, and
  // would replace it as the current error.
  if (failed_) return false;
  failed_ = true;
  return content_error::Raise(kind, at.file ? *at.file : std::string(), at.Pointer(), std::move(message));
}

bool JsonFieldReader::ReadValues(const std::vector<TemplateValue>& values, const ContentSource* only,
                                 std::string_view owner, const std::function<void(FieldVisitor&)>& fields) {
  // The flag belongs to one read, so a reader can be used again after a failed one.
  failed_ = false;
  Frame& f = frames_.emplace_back();
  f.kind = Frame::Kind::Values;
  f.values = &values;
  f.only = only;
  f.owner = owner;
  fields(*this);
  // After a failure Locate stops noting names, so the asked list is incomplete and would make
  // valid keys look unknown.
  if (!failed_) CheckUnknown(f);
  frames_.pop_back();
  return !failed_;
}

bool JsonFieldReader::ReadObject(const json& object, const std::string& file, const std::string& pointer,
                                 std::string_view owner, const std::function<void(FieldVisitor&)>& fields) {
  failed_ = false;
  Value at{&object, &file, nullptr, pointer};
  // This return comes before the frame is pushed, so there is nothing to pop.
  if (!object.is_object()) return Fail(ContentErrorKind::WrongType, at, "expected an object, got " + Describe(object));
  Frame& f = frames_.emplace_back();
  f.kind = Frame::Kind::Object;
  f.json = &object;
  f.file = &file;
  f.pointer = pointer;
  f.owner = owner;
  fields(*this);
  if (!failed_) CheckUnknown(f);
  frames_.pop_back();
  return !failed_;
}

// Compares the frame's keys with the names asked for and reports the first stranger. A record must
// therefore ask for each of its fields on every pass, even one it has no use for just then, or a
// file that sets that field is rejected.
void JsonFieldReader::CheckUnknown(const Frame& f) {
  const std::string owner = f.owner.empty() ? std::string("this record") : std::string(f.owner);
  if (f.kind == Frame::Kind::Values) {
    for (const TemplateValue& v : *f.values) {
      // Values from other sources than the chosen one are passed over here just as in Locate,
      // since this read never offered them to the record.
      if ((f.only && v.source.get() != f.only) || Asked(f.asked, v.name)) continue;
      Fail(ContentErrorKind::UnknownField, Value{v.json, &v.source->file, &v.base, v.pointer},
           owner + " has no field \"" + v.name + "\"; expected one of: " + JoinNames(f.asked));
      return;
    }
  } else if (f.kind == Frame::Kind::Object) {
    for (auto it = f.json->begin(); it != f.json->end(); ++it) {
      if (Asked(f.asked, it.key())) continue;
      Fail(ContentErrorKind::UnknownField, Value{&*it, f.file, f.base, f.pointer, it.key().c_str()},
           owner + " has no field \"" + it.key() + "\"; expected one of: " + JoinNames(f.asked));
      return;
    }
  }
}

// Finds the value for a field in the innermost frame. False means absent, or that the read has
// already failed; neither raises anything here, so callers simply leave their field alone.
bool JsonFieldReader::Locate(const char* name, Value& out) {
  if (failed_ || frames_.empty()) return false;
  Frame& f = frames_.back();
  switch (f.kind) {
    case Frame::Kind::Values: {
      if (!name) return false;
      // Noted before the search, so that absent fields also appear in the "expected one of" list.
      // The list holds views, so the name's text must outlive the frame.
      f.asked.push_back(name);
      for (const TemplateValue& v : *f.values) {
        if (v.name != name || (f.only && v.source.get() != f.only)) continue;
        out = Value{v.json, &v.source->file, &v.base, v.pointer};
        return true;
      }
      return false;
    }
    case Frame::Kind::Object: {
      if (!name) return false;
      f.asked.push_back(name);
      auto it = f.json->find(name);
      if (it == f.json->end()) return false;
      out = Value{&*it, f.file, f.base, f.pointer, name};
      return true;
    }
    // An array element has no key, so the name is ignored and the frame's current element is the
    // answer.
    case Frame::Kind::Element:
      out = Value{f.json, f.file, f.base, f.pointer, nullptr, f.index};
      return true;
  }
  return false;
}

// Accepts a whole number in [lo, hi], both ends included, and writes out only on success.
bool JsonFieldReader::Integer(const Value& at, int64_t lo, int64_t hi, int64_t& out) {
  const json& j = *at.json;
  // Every integer of every instantiation passes here: the message is only
  // put together for a value that fails.
  const auto fail = [&] {
    return Fail(ContentErrorKind::WrongType, at,
                "expected an integer in [" + std::to_string(lo) + ", " + std::to_string(hi) + "], got " + Describe(j));
  };
  // Must come before the signed test: the library also counts unsigned numbers as integers, and
  // reading one above INT64_MAX as signed would wrap it to a negative.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    // An unsigned value meets any lo of zero or less, and casting a negative lo to unsigned would
    // turn it into a huge bound, so lo is compared only when positive.
    if (u > uint64_t(hi) || (lo > 0 && u < uint64_t(lo))) return fail();
    out = int64_t(u);
    return true;
  }
  if (j.is_number_integer()) {
    const int64_t s = j.get<int64_t>();
    if (s < lo || s > hi) return fail();
    out = s;
    return true;
  }
  if (j.is_number_float()) {
    // Tools that write every number as a double still mean whole numbers.
    const double d = j.get<double>();
    // The upper bound is exclusive: for INT32_MAX it is 2147483648. INT64_MAX has no exact double
    // and rounds up to 2^63, so that is written out as the bound; a d equal to it would overflow
    // the cast below.
    const double dlo = double(lo), dhi = hi == INT64_MAX ? 0x1p63 : double(hi) + 1;
    // 3.0 passes as 3, while 3.5 fails because its floor is 3.
    if (std::floor(d) == d && d >= dlo && d < dhi) {
      out = int64_t(d);
      return true;
    }
  }
  return fail();
}

// The value comes apart from its place because Vector checks single elements but reports the whole
// array: for [1, "x", 3] the pointer names the array and the text describes "x".
bool JsonFieldReader::Number(const Value& at, const json& j, float& out) {
  if (!j.is_number()) return Fail(ContentErrorKind::WrongType, at, "expected a number, got " + Describe(j));
  const double d = j.get<double>();
  // Checked as a double, before narrowing: 1e39 is a fine double but beyond any float.
  if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
    return Fail(ContentErrorKind::WrongType, at, "expected a number in the range of a float, got " + Describe(j));
  out = float(d);
  return true;
}

void JsonFieldReader::Bool(const char* name, bool& v) {
  Value x;
  if (!Locate(name, x)) return;
  if (!x.json->is_boolean()) {
    Fail(ContentErrorKind::WrongType, x, "expected true or false, got " + Describe(*x.json));
    return;
  }
  v = x.json->get<bool>();
}

void JsonFieldReader::Int(const char* name, int32_t& v) {
  Value x;
  int64_t out;
  if (Locate(name, x) && Integer(x, INT32_MIN, INT32_MAX, out)) v = int32_t(out);
}

void JsonFieldReader::Int64(const char* name, int64_t& v) {
  Value x;
  int64_t out;
  if (Locate(name, x) && Integer(x, INT64_MIN, INT64_MAX, out)) v = out;
}

void JsonFieldReader::Float(const char* name, float& v) {
  Value x;
  float out;
  if (Locate(name, x) && Number(x, *x.json, out)) v = out;
}

void JsonFieldReader::IntInRange(const char* name, int32_t& v, int32_t min, int32_t max) {
  Value x;
  int64_t out;
  if (Locate(name, x) && Integer(x, min, max, out)) v = int32_t(out);
}

void JsonFieldReader::FloatInRange(const char* name, float& v, float min, float max) {
  Value x;
  float out;
  if (!Locate(name, x) || !Number(x, *x.json, out)) return;
  if (!(out >= min && out <= max)) {
    const auto shown = [](float f) {
      // Trims the six decimals of to_string: "0.500000" becomes "0.5" and "10.000000" becomes
      // "10". Trimming ends once the point is gone, so the zero of 10 stays.
      std::string t = std::to_string(f);
      while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) t.pop_back();
      return t;
    };
    Fail(ContentErrorKind::WrongType, x,
         "expected a number in [" + shown(min) + ", " + shown(max) + "], got " + Describe(*x.json));
    return;
  }
  v = out;
}

void JsonFieldReader::String(const char* name, std::string& v) {
  Value x;
  if (!Locate(name, x)) return;
  if (!x.json->is_string()) {
    Fail(ContentErrorKind::WrongType, x, "expected a string, got " + Describe(*x.json));
    return;
  }
  v = x.json->get_ref<const std::string&>();
}

template <int N>
bool JsonFieldReader::Vector(const char* name, float* out) {
  Value x;
  if (!Locate(name, x)) return false;
  const json& j = *x.json;
  if (!j.is_array() || j.size() != size_t(N))
    return Fail(ContentErrorKind::WrongType, x,
                "expected an array of " + std::to_string(N) + " numbers, got " + Describe(j));
  // Read into a temporary first, so that a bad third element does not leave the first two already
  // overwritten.
  float tmp[N];
  for (int i = 0; i < N; ++i)
    if (!Number(x, j[size_t(i)], tmp[i])) return false;
  std::copy(tmp, tmp + N, out);
  return true;
}

// These write N floats starting at x, which relies on the components lying next to each other in
// memory.
void JsonFieldReader::Vec2(const char* name, vec2& v) { Vector<2>(name, &v.x); }
void JsonFieldReader::Vec3(const char* name, vec3& v) { Vector<3>(name, &v.x); }
void JsonFieldReader::Vec4(const char* name, vec4& v) { Vector<4>(name, &v.x); }

void JsonFieldReader::Enum(const char* name, int32_t& v, const EnumNames& names) {
  Value x;
  if (!Locate(name, x)) return;
  // The list of names is only written out for a value that fails.
  const auto expected = [&] {
    std::string list;
    for (auto& [value, valueName] : names.values) list += (list.empty() ? "" : ", ") + std::string(valueName);
    return list;
  };
  if (!x.json->is_string()) {
    Fail(ContentErrorKind::WrongType, x, "expected one of: " + expected() + "; got " + Describe(*x.json));
    return;
  }
  const std::string& s = x.json->get_ref<const std::string&>();
  // Names must match exactly, case included. A string outside the table is UnknownEnumName,
  // whereas a value that is no string at all is WrongType.
  for (auto& [value, valueName] : names.values)
    if (s == valueName) {
      v = value;
      return;
    }
  Fail(ContentErrorKind::UnknownEnumName, x, "expected one of: " + expected() + "; got " + Describe(*x.json));
}

void JsonFieldReader::ObjectRef(const char* name, RefBase& ref, RefTarget target) {
  Value x;
  if (!Locate(name, x)) return;
  // An explicit null clears the reference, unlike an absent field, which leaves it as it was.
  if (x.json->is_null()) {
    ref.Reset();
    return;
  }
  if (x.json->is_string()) {
    const std::string& s = x.json->get_ref<const std::string&>();
    if (!s.empty() && s[0] == '@') {
      // The hook gets the text after the "@", with any "#Type" still in it; a lone "@" arrives as
      // an empty path.
      hooks_.Reference(*this, x, std::string_view(s).substr(1), ref, target);
      return;
    }
  }
  Fail(ContentErrorKind::WrongType, x,
       "expected a reference (\"@Path/To/Object\", \"@Path#Type\", \"@\" for the root) or null, got " +
           Describe(*x.json));
}

void JsonFieldReader::AssetRef(const char* name, AssetSlot& slot) {
  Value x;
  if (!Locate(name, x)) return;
  const json& j = *x.json;
  if (j.is_null()) {
    slot.assign(nullptr);
    return;
  }
  // Exactly one key is allowed, so an extra key beside "asset" is an error rather than ignored.
  // The contains test has to precede the lookup, because indexing a const object by a missing key
  // is undefined.
  if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
    hooks_.AssetField(*this, x, j["asset"].get_ref<const std::string&>(), slot);
    return;
  }
  Fail(ContentErrorKind::WrongType, x,
       std::string("expected {\"asset\": \"path\"} naming a ") + slot.kind + " or null, got " + Describe(j));
}

void JsonFieldReader::Struct(const char* name, const std::function<void(FieldVisitor&)>& body) {
  Value x;
  if (!Locate(name, x)) return;
  if (!x.json->is_object()) {
    Fail(ContentErrorKind::WrongType, x, "expected an object of fields, got " + Describe(*x.json));
    return;
  }
  Frame f;
  f.kind = Frame::Kind::Object;
  f.json = x.json;
  f.file = x.file;
  f.base = x.base;
  // The full pointer becomes the prefix for the fields inside, so errors at any depth give the
  // whole path from the document's root.
  f.pointer = x.Pointer();
  f.owner = name ? std::string_view(name) : std::string_view();
  frames_.push_back(std::move(f));
  body(*this);
  // Runs while the nested frame is still on top, so the inner keys are held against the names the
  // body asked for, not those of the enclosing record.
  if (!failed_) CheckUnknown(frames_.back());
  frames_.pop_back();
}

void JsonFieldReader::Array(const char* name, ArraySlot& slot) {
  Value x;
  if (!Locate(name, x)) return;
  const json& j = *x.json;
  if (!j.is_array()) {
    Fail(ContentErrorKind::WrongType, x, "expected an array, got " + Describe(j));
    return;
  }
  // Tested before the resize, so that an oversized array is refused without allocating for it.
  if (j.size() > kMaxArrayLength) {
    Fail(ContentErrorKind::TooLarge, x,
         "an array of " + std::to_string(j.size()) + " elements; at most " + std::to_string(kMaxArrayLength));
    return;
  }
  slot.resize(j.size());
  Frame f;
  f.kind = Frame::Kind::Element;
  f.file = x.file;
  f.base = x.base;
  f.pointer = x.Pointer();
  // One frame serves the whole array; the loop points it at each element in turn. It needs no
  // unknown-key check, since an element that is an object gets its own frame through Struct.
  frames_.push_back(std::move(f));
  // A failure ends the loop with the slot already at its new length, so the elements after the bad
  // one are not read.
  for (size_t i = 0; i < j.size() && !failed_; ++i) {
    frames_.back().json = &j[i];
    frames_.back().index = long(i);
    slot.visitElement(*this, i);
  }
  frames_.pop_back();
}

}  // namespace pincut
