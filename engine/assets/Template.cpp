/*
 * Destructors are defined here, where nlohmann::json is complete enough to delete.
 */
#include "engine/assets/Template.h"

#include <nlohmann/json.hpp>

namespace pincut {

ContentSource::~ContentSource() = default;

Template::Template() = default;
Template::~Template() = default;

}  // namespace pincut
