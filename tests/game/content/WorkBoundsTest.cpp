// Content values that scale the work of a frame (substeps, particle counts,
// rates) have a range: a file outside it is a clear error naming the file and
// the field, never a game that stalls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"

namespace pincut {
namespace {

namespace fs = std::filesystem;

TEST(WorkBounds, AValueOutsideItsRangeIsAnErrorNamingFileAndField) {
  RegisterGameTypes();
  // The process id keeps test processes running at the same time from overwriting each other's
  // Bad.json.
  const fs::path root = fs::path(testing::TempDir()) / ("work-bounds-" + std::to_string(getpid()));
  fs::create_directories(root);
  const std::string before = Resources::Root();
  Resources::SetRoot(root.string());
  struct Row {
    std::string component;  // the component's JSON, after its type
    // JSON pointer the error must carry, with array indices as path steps; left empty and not
    // checked for valid rows.
    std::string pointer;
    bool isValid;
  };
  const Row rows[] = {
      {R"("type": "RopeSolver", "substeps": 10000000)", "/components/0/substeps", false},
      {R"("type": "RopeSolver", "substeps": 0)", "/components/0/substeps", false},
      {R"("type": "RopeSolver", "substeps": 200)", "", true},
      {R"("type": "Rope", "particleCount": 100000)", "/components/0/particleCount", false},
      {R"("type": "Rope", "resolution": 1e9)", "/components/0/resolution", false},
      {R"("type": "ParticleSystem", "maxParticles": 1000000000)", "/components/0/maxParticles", false},
      {R"("type": "ParticleSystem", "rateOverTime": 1e9)", "/components/0/rateOverTime", false},
      {R"("type": "ParticleSystem", "rateOverTime": -1)", "/components/0/rateOverTime", false},
      {R"("type": "ParticleSystem", "bursts": [{"time": 0, "count": 100000000}])", "/components/0/bursts/0/count",
       false},
      {R"("type": "ParticleSystem", "maxParticles": 36, "rateOverTime": 20, "bursts": [{"count": 18}])", "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.component);
    // Each row loads under the same name, so an earlier row's cached result must not answer for
    // this one.
    Resources::ClearCache();
    // The stream is a temporary: it closes at the end of this statement, so the text is on disk
    // before the load reads it. The wrapper makes the row's component element 0, hence
    // /components/0 in the pointers.
    std::ofstream(root / "Bad.json") << R"({"components": [{)" << row.component << "}]}";
    LogCapture log;
    const auto loaded = Resources::Load("Bad");
    if (row.isValid) {
      EXPECT_NE(loaded, nullptr) << Resources::LastError().ToString();
      continue;
    }
    EXPECT_EQ(loaded, nullptr);
    const ContentError& e = Resources::LastError();
    // A number outside its range is reported with the same kind as a value of the wrong type.
    EXPECT_EQ(e.kind, ContentErrorKind::WrongType);
    EXPECT_EQ(e.file, "Bad.json");
    EXPECT_EQ(e.pointer, row.pointer);
    // Exactly one line per bad file, such as "Bad.json:/components/0/substeps: expected" for the
    // first row.
    EXPECT_EQ(log.Count(LogChannel::Error, "Bad.json:" + row.pointer + ": expected"), 1) << e.ToString();
  }
  // The root is shared by the whole process. The row checks are EXPECTs, so a failed one still
  // reaches this restore.
  Resources::SetRoot(before);
  Resources::ClearCache();
  fs::remove_all(root);
}

}  // namespace
}  // namespace pincut
