#pragma once
#include <string>
#include <string_view>

namespace pincut {

// Where content files live. Content names files by relative paths
// ("Materials/Pin_Gold", "Sounds/Hit"); this turns them into file names.
class ContentPath {
 public:
  // The folder content paths are relative to: the one set here (the program's
  // --assets, a test's temporary folder; Resources::SetRoot sets it too), else
  // $PINCUT_ASSETS, else the source tree's assets/ - the same rule as Resources.
  static void SetRoot(std::string directory);
  static std::string Root();

  // The folder of what the build makes from content (the text and picture
  // atlases): the one set here, else $PINCUT_BAKED, else the build's own.
  // A content path that names no file in the content folder is looked up there.
  static void SetBakedRoot(std::string directory);
  static std::string BakedRoot();

  // The file for a content path plus an extension ("Sounds/Hit", ".json"), or
  // empty when the path is not a plain relative path inside the content folder
  // (absolute, "..", a backslash, an empty part): content must never reach
  // files outside its own folder.
  static std::string File(std::string_view path, std::string_view extension = {});
  static bool IsSafe(std::string_view path);
};

}  // namespace pincut
