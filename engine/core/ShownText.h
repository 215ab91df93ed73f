#pragma once
#include <string>
#include <string_view>

namespace pincut {

// Text from outside (a script, a file name) as it may be shown on a terminal:
// control bytes, the escape that starts a terminal sequence among them, are
// written as \xNN and a backslash as \\, so that the text can neither move the
// cursor nor recolour or retitle the terminal that shows the message.
std::string ShownText(std::string_view text);

}  // namespace pincut
