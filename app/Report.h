#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"

namespace pincut {

class Scene;

struct ReportContext {
  const Scene& scene;
  const Options& options;
};

// The --report line: one JSON object, fields in the order of the table in Report.cpp.
nlohmann::ordered_json BuildReport(const ReportContext& context);
// The report as one line, spaced for reading: {"frame": 10, "prefs": "file"}.
std::string ReportLine(const nlohmann::ordered_json& report);

}  // namespace pincut
