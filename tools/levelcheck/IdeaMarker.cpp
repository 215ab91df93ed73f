/*
 * Cuts the first "[name:" marker out of an idea and splits its list into words, keeping their case
 * and any repeats.
 */
#include "tools/levelcheck/IdeaMarker.h"

#include <algorithm>
#include <sstream>

namespace pincut {

std::vector<std::string> IdeaMarker(const std::string& idea, const std::string& name) {
  std::vector<std::string> out;
  const std::string open = "[" + name + ":";
  const size_t at = idea.find(open);
  if (at == std::string::npos) return out;
  const size_t from = at + open.size();
  // An unclosed marker runs to the end of the idea.
  const size_t end = idea.find(']', from);
  std::string list = idea.substr(from, end == std::string::npos ? std::string::npos : end - from);
  std::replace(list.begin(), list.end(), ',', ' ');
  std::istringstream in(list);
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

}  // namespace pincut
