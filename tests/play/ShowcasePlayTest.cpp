// The one-piece levels under Showcase/, played as `pincut --template
// Showcase/<Name>` plays them: each passes by its walkthrough, through its
// piece, and left alone it does not pass. These run the pieces in real
// physics with their shipped templates, where a wrong tag, scale or listing
// shows.
#include <filesystem>
#include <set>

#include "engine/ui/Image.h"
#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

namespace fs = std::filesystem;

using Check = std::string (*)(const nlohmann::ordered_json& report);

struct Showcase {
  const char* name;
  LevelType kind;
  // What the piece must have done once the level passed; empty when it did.
  Check passedThroughThePiece;
};
void PrintTo(const Showcase& s, std::ostream* out) { *out << s.name; }

std::string Expect(bool ok, const std::string& what, const nlohmann::ordered_json& r) {
  return ok ? "" : what + " (report: " + r.dump() + ")";
}

std::string NoCheck(const nlohmann::ordered_json&) { return ""; }
std::string Blasted(const nlohmann::ordered_json& r) { return Expect(r["blasts"] >= 1, "the TNT went off", r); }
std::string KeyCredited(const nlohmann::ordered_json& r) {
  return Expect(r["NowKeyNumber"] == 1, "the boss pass credited the key", r);
}
std::string LuckyBoxTaken(const nlohmann::ordered_json& r) {
  return Expect(r["LuckyBoxNumber"] == 1 && r["luckBoxIcon"] == true, "the box was taken and the HUD lit", r);
}

const Showcase kShowcases[] = {
    {"TNT", LevelType::Small, Blasted},           {"GoldPin", LevelType::Small, Blasted},
    {"Spring", LevelType::Small, NoCheck},        {"Puncher", LevelType::Small, NoCheck},
    {"QAddForceMenu", LevelType::Small, NoCheck}, {"Block", LevelType::Small, NoCheck},
    {"Block_X", LevelType::Small, NoCheck},       {"BlueCube", LevelType::Small, NoCheck},
    {"ChestKey", LevelType::Boss, KeyCredited},   {"LuckyBox", LevelType::Small, LuckyBoxTaken},
    {"KingTarget", LevelType::Small, NoCheck},    {"SpringBox", LevelType::Small, NoCheck},
    {"Roller", LevelType::Small, NoCheck},        {"Balloon", LevelType::Small, NoCheck},
};

std::string TemplateOf(const Showcase& s) { return std::string("Showcase/") + s.name; }
std::string ScriptOf(const Showcase& s) { return AssetsDir() + "/scripts/Showcase/" + s.name + ".txt"; }

constexpr int kPassWithinFrames = 60 * 15;

class ShowcasePlayTest : public PlayTest, public ::testing::WithParamInterface<Showcase> {
 protected:
  void Start() { StartGameScene(LevelName{GetParam().kind, 1}, TemplateOf(GetParam())); }
  nlohmann::ordered_json PieceReport() const {
    auto r = Report();
    UIManager* u = ui();
    r["luckBoxIcon"] = u && u->luckBoxICON && u->luckBoxICON->gameObject()->activeInHierarchy();
    return r;
  }
};

TEST_P(ShowcasePlayTest, TheWalkthroughPassesThroughThePiece) {
  const Showcase& s = GetParam();
  Start();
  ASSERT_EQ(lm()->nowLevelPath, TemplateOf(s));
  ScriptParseResult parsed = ScriptedInput::LoadFile(ScriptOf(s));
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ScriptedInput::Attach(*scene, std::move(parsed.script));
  Ref<Level> played = level();
  ASSERT_TRUE(RunUntil([] { return passes() > 0; }, kPassWithinFrames)) << Describe(played);
  EXPECT_EQ(played->NowPassLevelNum, played->PassLevelNum) << Describe(played);
  if (s.kind == LevelType::Boss) ASSERT_TRUE(RunUntil([] { return levelDone(); }, 10));
  EXPECT_EQ(s.passedThroughThePiece(PieceReport()), "");
}

TEST_P(ShowcasePlayTest, LeftAloneItDoesNotPass) {
  Start();
  Ref<Level> played = level();
  Frames(kPassWithinFrames);
  EXPECT_EQ(passes(), 0) << Describe(played);
  EXPECT_EQ(Report()["RopeCount"], int(Ropes(played).size())) << "no rope tore by itself";
}

INSTANTIATE_TEST_SUITE_P(Pieces, ShowcasePlayTest, ::testing::ValuesIn(kShowcases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedShowcases, EveryShowcaseIsPlayedAndHasItsWalkthrough) {
  std::set<std::string> played;
  for (const Showcase& s : kShowcases) played.insert(s.name);
  std::error_code ec;
  for (const auto& file : fs::directory_iterator(fs::path(AssetsDir()) / "Showcase", ec)) {
    const std::string name = file.path().stem().string();
    EXPECT_TRUE(played.count(name)) << "Showcase/" << name << " has no play test here";
  }
  for (const Showcase& s : kShowcases) {
    EXPECT_TRUE(fs::exists(AssetsDir() + "/" + TemplateOf(s) + ".json")) << "no template for " << s.name;
    EXPECT_TRUE(fs::exists(ScriptOf(s))) << "no walkthrough for " << s.name;
  }
}

}  // namespace
}  // namespace pincut::play
