#include "game/ui/Tootip.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace pincut {

void Tootip::Fields(FieldVisitor& v) { Field(v, "msgTxt", msgTxt); }

void Tootip::ShowTootip(const std::string& message) {
  if (Text* t = msgTxt) t->text = message;
  transform()->SetLocalScale(vec3(0));
  if (now) StopRoutine(now);
  now = StartRoutine(IE_ShowTootip(message));
}

Routine Tootip::IE_ShowTootip(std::string /*message*/) {
  Tweens::Scale(transform(), vec3(1), 0.3f);
  // The stay is counted from the start of the growth, not from its end.
  co_await Wait::Seconds(1.2);
  Tweens::Scale(transform(), vec3(0), 0.2f);
}

}  // namespace pincut
