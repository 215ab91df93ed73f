#pragma once
#include <string>
#include <string_view>

namespace pincut {

// What went wrong with a content file. Tests check the kind, never the text.
enum class ContentErrorKind {
  None,
  BadPath,               // a load path that is empty, absolute or leaves the asset root
  MissingFile,           // no such content file
  InvalidJson,           // the file is not JSON
  TooLarge,              // nesting, array or object counts past the loader's limits
  UnknownComponentType,  // "type" names no registered (creatable) component
  UnknownField,          // a key the component, record or object does not declare
  WrongType,             // a value of the wrong JSON type or out of range
  UnknownEnumName,       // an enumeration value by a name the enumeration lacks
  DanglingReference,     // "@path" (or an override path) names nothing
  WrongReferenceType,    // "@path" names something the field cannot hold
  NestingCycle,          // a template that nests itself, directly or not
  MissingAsset,          // {"asset": ...} that no loader could provide
  NoScene,               // instantiating with no scene (or a dead parent) to put it in
};

const char* ToString(ContentErrorKind kind);

// One error: which file, where in it (an RFC 6901 JSON pointer, "" = the whole
// document) and what was expected there.
struct ContentError {
  ContentErrorKind kind = ContentErrorKind::None;
  std::string file;
  std::string pointer;
  std::string message;

  explicit operator bool() const { return kind != ContentErrorKind::None; }
  // The line written to the error channel: "Pieces/TNT.json:/components/0/mass: expected a number, got "x"".
  std::string ToString() const;
};

// Appends one escaped reference token to a JSON pointer ("a/b" -> "/a~1b").
std::string JsonPointerAppend(std::string_view pointer, std::string_view token);
std::string JsonPointerAppend(std::string_view pointer, size_t index);

// The error of the content call in progress (or the last one). Each public
// Resources call starts by clearing it.
namespace content_error {
void Clear();
// Records `e` as the current error and writes it on the engine's error channel.
// Returns false so that callers can `return Raise(...)`.
bool Raise(ContentError e);
bool Raise(ContentErrorKind kind, std::string file, std::string pointer, std::string message);
const ContentError& Current();
}  // namespace content_error

}  // namespace pincut
