#pragma once
#include "engine/prefs/PreferenceStore.h"

namespace pincut {

// The game's rule for a key that a second instance changed while this one
// could not write: progress and coins never go back. The level record is one
// whole: the one further along (the higher TotalCount, a pending pass
// counted) is kept entire, never a mix of two. Counts and owned flags keep the
// higher value; a setting keeps this session's choice.
void SettleSaveConflicts(std::vector<PreferenceStore::WriteBack>& changes,
                         const std::function<std::optional<int>(const std::string&)>& storedValue);

}  // namespace pincut
