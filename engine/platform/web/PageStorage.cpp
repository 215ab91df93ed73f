/*
 * Copies the file system's persistent folders to IndexedDB, one copy at a time, and does nothing
 * when the page has no lasting storage. The state on Module is shared by the calls: `busy` while a
 * copy runs, `again` when another was asked for meanwhile.
 */
#include "engine/platform/web/PageStorage.h"

#include <emscripten.h>

namespace pincut {
namespace {

// clang-format off
EM_JS(int, pincut_storage_lasting, (), { return Module.pincutStorageLasting ? 1 : 0; });

EM_JS(void, pincut_storage_flush, (), {
  if (!Module.pincutStorageLasting) return;
  var state = Module.pincutStorageState || (Module.pincutStorageState = {busy : false, again : false});
  if (state.busy) {
    // Three requests during one copy set this once and lead to one more copy.
    state.again = true;
    return;
  }
  state.busy = true;
  FS.syncfs(
      false, function(error) {
        // Cleared before the repeat below, which would otherwise only set `again` and start
        // nothing.
        state.busy = false;
        if (error) console.error('pincut: saving the preferences to IndexedDB failed: ' + error);
        if (state.again) {
          state.again = false;
          _pincut_storage_flush_again();
        }
      });
});
// clang-format on

// clang-format off
EM_JS(int, pincut_storage_busy, (), {
  var state = Module.pincutStorageState;
  return state && (state.busy || state.again) ? 1 : 0;
});
// clang-format on

}  // namespace

bool PageStorage::IsLasting() { return pincut_storage_lasting() != 0; }
void PageStorage::Flush() { pincut_storage_flush(); }
bool PageStorage::IsFlushing() { return pincut_storage_busy() != 0; }

}  // namespace pincut

// Called only from JavaScript, so it needs KEEPALIVE to stay in the build and be exported.
extern "C" EMSCRIPTEN_KEEPALIVE void pincut_storage_flush_again() { pincut::PageStorage::Flush(); }
