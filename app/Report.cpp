#include "app/Report.h"

#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "game/GameSession.h"

namespace pincut {
namespace {

using Json = nlohmann::ordered_json;

struct ReportField {
  const char* name;
  Json (*value)(const ReportContext& context);
};

// A new field of the report is one line here.
const ReportField kFields[] = {
    {"frame", [](const ReportContext& c) { return Json(c.scene.clock().frameCount); }},
    {"prefs", [](const ReportContext&) { return Json(Preferences::Store().isPersistent() ? "file" : "memory"); }},
};

}  // namespace

Json BuildReport(const ReportContext& context) {
  Json report = Json::object();
  for (const ReportField& field : kFields) report[field.name] = field.value(context);
  AddGameReport(report);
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
