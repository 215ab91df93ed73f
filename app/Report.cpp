#include "app/Report.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/physics/SimulationHash.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/render/RenderSystem.h"
#include "game/GameSession.h"
#include "game/platform/HostSimScreen.h"
#include "game/ui/Language.h"
#include "game/ui/ScreenControls.h"

namespace pincut {
namespace {

using Json = nlohmann::ordered_json;

// The host's banner, where the stand-in shows one, in the layout's pixels.
Json BannerField(const Scene& scene) {
  const std::optional<ScreenRect> r = HostSimScreen::BannerRect(scene);
  if (!r) return Json();
  const float toLayout = LayoutPixelsPerScreenPixel();
  const auto px = [toLayout](float v) { return std::round(v * toLayout * 10) / 10; };
  const vec2 lo = r->min(), size = r->max() - r->min();
  return Json::array({px(lo.x), px(lo.y), px(size.x), px(size.y)});
}

struct ReportField {
  const char* name;
  Json (*value)(const ReportContext& context);
  // Left out of the report when null (a field only some sessions have).
  bool isOptional = false;
};

// A new field of the report is one line here.
const ReportField kFields[] = {
    {"frame", [](const ReportContext& c) { return Json(c.scene.clock().frameCount); }},
    {"seed", [](const ReportContext& c) { return c.options.seed ? Json(*c.options.seed) : Json(); }},
    {"prefs", [](const ReportContext&) { return Json(Preferences::Store().isPersistent() ? "file" : "memory"); }},
    {"window", [](const ReportContext&) { return Json::array({Screen::windowWidth(), Screen::windowHeight()}); }},
    {"playArea",
     [](const ReportContext&) {
       const ScreenArea a = Screen::playArea();
       return Json::array({a.x, a.y, a.width, a.height});
     }},
    {"banner", [](const ReportContext& c) { return BannerField(c.scene); }},
    {"language", [](const ReportContext&) { return Json(Languages::Code()); }},
    // A played session's frames drawn (the rest looked as the one shown and
    // were not); headless and screenshot runs, which draw all or none, leave it
    // out, so that their reports agree.
    {"framesDrawn",
     [](const ReportContext& c) {
       const RenderSystem* render = c.scene.FindSystem<RenderSystem>();
       return render && render->skipsUnchangedFrames() ? Json(render->framesDrawn()) : Json();
     },
     true},
};

// The simulation and the play state the game reports, as 16 hex digits: two
// runs agree on it exactly when they agree on every body, particle and field.
std::string StateHash(const Scene& scene, const Json& play) {
  uint64_t hash = SimulationHash(scene);
  hash = HashText(hash, play.dump());
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

Json BuildReport(const ReportContext& context) {
  Json report = Json::object();
  for (const ReportField& field : kFields) {
    Json value = field.value(context);
    if (!field.isOptional || !value.is_null()) report[field.name] = std::move(value);
  }
  Json play = Json::object();
  AddGameReport(play);
  report["stateHash"] = StateHash(context.scene, play);
  report.update(play);
  return report;
}

std::string ReportLine(const Json& report) {
  std::string line = "{";
  for (auto it = report.begin(); it != report.end(); ++it) {
    if (it != report.begin()) line += ", ";
    line += Json(it.key()).dump() + ": " + it.value().dump();
  }
  return line + "}";
}

}  // namespace pincut
