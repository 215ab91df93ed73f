/*
 * Turns content errors into one-line text, builds the JSON pointers that locate them, and keeps
 * the latest error in one slot shared by the whole process. The four-argument Raise packs its
 * values and hands them to the other, which logs the line and then stores the error. A second
 * Raise replaces what Current returns, while the log keeps both lines.
 */
#include "engine/assets/ContentError.h"

#include "engine/core/Log.h"

namespace pincut {

const char* ToString(ContentErrorKind kind) {
  switch (kind) {
    case ContentErrorKind::None: return "None";
    case ContentErrorKind::BadPath: return "BadPath";
    case ContentErrorKind::MissingFile: return "MissingFile";
    case ContentErrorKind::InvalidJson: return "InvalidJson";
    case ContentErrorKind::TooLarge: return "TooLarge";
    case ContentErrorKind::UnknownComponentType: return "UnknownComponentType";
    case ContentErrorKind::UnknownField: return "UnknownField";
    case ContentErrorKind::WrongType: return "WrongType";
    case ContentErrorKind::UnknownEnumName: return "UnknownEnumName";
    case ContentErrorKind::DanglingReference: return "DanglingReference";
    case ContentErrorKind::WrongReferenceType: return "WrongReferenceType";
    case ContentErrorKind::NestingCycle: return "NestingCycle";
    case ContentErrorKind::MissingAsset: return "MissingAsset";
    case ContentErrorKind::NoScene: return "NoScene";
  }
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a new kind lacks its name here.
  return "?";
}

std::string ContentError::ToString() const {
  std::string line = file.empty() ? std::string("content") : file;
  if (!pointer.empty()) line += ":" + pointer;
  line += ": ";
  line += message;
  // One line on the error channel, whatever the content put in its strings.
  for (char& ch : line)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return line;
}

// Escapes in a single pass, so the ~ that an escape writes is not escaped again: "m~n/o" is
// appended as "/m~0n~1o".
std::string JsonPointerAppend(std::string_view pointer, std::string_view token) {
  std::string out(pointer);
  out.reserve(out.size() + token.size() + 1);
  out += '/';
  for (char ch : token) {
    if (ch == '~')
      out += "~0";
    else if (ch == '/')
      out += "~1";
    else
      out += ch;
  }
  return out;
}

std::string JsonPointerAppend(std::string_view pointer, size_t index) {
  std::string out(pointer);
  out += '/';
  out += std::to_string(index);
  return out;
}

namespace content_error {
namespace {
// Built on first use, so an error raised during static initialisation still finds it ready.
ContentError& Slot() {
  static ContentError current;
  return current;
}
}  // namespace

void Clear() { Slot() = ContentError{}; }

bool Raise(ContentError e) {
  // Logging comes before the move, which may leave the strings of e empty.
  Log::Error(e.ToString());
  Slot() = std::move(e);
  return false;
}

bool Raise(ContentErrorKind kind, std::string file, std::string pointer, std::string message) {
  return Raise(ContentError{kind, std::move(file), std::move(pointer), std::move(message)});
}

const ContentError& Current() { return Slot(); }
}  // namespace content_error

}  // namespace pincut
