#pragma once
// A level's one-line idea may carry a marker such as "[idle: pin, blast]" or
// "[side: LuckyBox]": the checker's allowances, written where the designer
// states what the level is about.

#include <string>
#include <vector>

namespace pincut {

// The words listed after "[name:" up to the closing bracket (commas or spaces
// between them), in order; empty when the idea has no such marker.
std::vector<std::string> IdeaMarker(const std::string& idea, const std::string& name);

}  // namespace pincut
