#pragma once
#include <string>

#include "engine/core/Component.h"

namespace pincut {

class Text;

// A one-line message that pops up for about a second and a half.
class Tootip : public Component {
 public:
  Ref<Text> msgTxt;

  void Fields(FieldVisitor& v) override;

  void ShowTootip(const std::string& message);
  Routine IE_ShowTootip(std::string message);

 private:
  RoutineHandle now;
};

}  // namespace pincut
