#pragma once
#include <string>

namespace pincut {

// The preferences in the browser: SQLite's files live in a folder of
// emscripten's file system that IndexedDB keeps (IDBFS). The page's script
// mounts it and reads it back from IndexedDB before the game starts (the
// browser's storage answers only asynchronously); Flush hands the folder to
// IndexedDB after every write, within the write's own task, so closing the
// tab a moment later loses nothing that was written.
class PageStorage {
 public:
  static constexpr const char* kDir = "/prefs";

  // True when the page's script mounted kDir on IndexedDB (false: the folder
  // is plain memory, and the progress lasts only as long as the page).
  static bool IsLasting();
  // Sends a copy to IndexedDB now; copies are stored in the order sent.
  static void Flush();
  // Copies still under way or waiting (a page about to close asks).
  static bool IsFlushing();
};

}  // namespace pincut
