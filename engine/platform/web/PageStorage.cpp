#include "engine/platform/web/PageStorage.h"

#include <emscripten.h>

namespace pincut {
namespace {

// The copy itself is the page's (pre.js): it sends the whole folder in IDBFS's
// own records, in one transaction, in the task of the write.
// clang-format off
EM_JS(int, pincut_storage_lasting, (), { return Module.pincutStore && Module.pincutStore.lasting ? 1 : 0; });
EM_JS(void, pincut_storage_flush, (), { pincutFlushStore(); });
EM_JS(int, pincut_storage_busy, (), { return Module.pincutStore && Module.pincutStore.pending > 0 ? 1 : 0; });
// clang-format on

}  // namespace

bool PageStorage::IsLasting() { return pincut_storage_lasting() != 0; }
void PageStorage::Flush() { pincut_storage_flush(); }
bool PageStorage::IsFlushing() { return pincut_storage_busy() != 0; }

}  // namespace pincut
