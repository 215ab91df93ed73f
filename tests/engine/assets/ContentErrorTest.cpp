/*
 * Feeds broken templates and data assets to Resources and checks how each failure is reported. A
 * table pairs the files to write and the path to load with the expected error kind, file and JSON
 * pointer. One loop writes a row's files, loads, then compares Resources::LastError() with the
 * single line sent to the error log. The scene and the event list must be as they were, since a
 * failed load builds nothing. A second test follows the template cache across a failure and a
 * later success.
 */
#include "AssetsFixture.h"

using namespace assets_test;

namespace {

// Builds inputs too long to spell out, such as 5000 opening brackets, or 65536 copies of "0," that
// a final 0 turns into an array of 65537 numbers. An n of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A row is both the input and the full expected report. The loop reads it without changing it, so
// a new case needs only a new row.
struct BadContent {
  const char* what;
  // Pairs of path and text. The path has no extension, so "A" here is reported as "A.json".
  std::vector<std::pair<std::string, std::string>> files;
  std::string load;  // a template path, or "TestCatalogue:path" for a data asset
  ContentErrorKind kind;
  // The file that holds the mistake, which for a nested template that is missing is the file
  // naming it. A refused path is reported as it was given, without ".json", when it is the path
  // being loaded.
  std::string file;
  // Empty when the fault concerns the whole file or the path itself. A slash inside a key is
  // escaped as ~1, so the key "C/D#Probe" appears as "C~1D#Probe".
  std::string pointer;
};

// One row per way content can be wrong: the kind, the file and the JSON pointer
// a content author needs to find it.
const std::vector<BadContent>& Rows() {
  using K = ContentErrorKind;
  // An opening left unclosed on purpose: each row that uses it adds the fields and then closes the
  // component, the list and the object with "}]}".
  const std::string probe = R"J({"components": [{"type": "Probe", )J";
  // Static, so the returned reference stays valid and the large strings are built only on the
  // first call.
  static const std::vector<BadContent> rows = {
      {"climbing out of the root", {}, "../etc/passwd", K::BadPath, "../etc/passwd", ""},
      {"an absolute path", {}, "/etc/passwd", K::BadPath, "/etc/passwd", ""},
      {"a dot segment", {}, "Pieces/./TNT", K::BadPath, "Pieces/./TNT", ""},
      {"a nested template climbing out", {{"A", R"J({"children": [{"template": "../A"}]})J"}}, "A", K::BadPath,
       "A.json", "/children/0/template"},
      {"no such file", {}, "Pieces/Nope", K::MissingFile, "Pieces/Nope.json", ""},
      {"a nested file that is missing", {{"A", R"J({"children": [{}, {"template": "Gone"}]})J"}}, "A",
       K::MissingFile, "A.json", "/children/1/template"},
      {"not JSON", {{"A", "{\"name\": \"A\",\n}"}}, "A", K::InvalidJson, "A.json", ""},
      {"empty file", {{"A", ""}}, "A", K::InvalidJson, "A.json", ""},
      {"nested too deep for the parser", {{"A", Repeat("[", 5000) + Repeat("]", 5000)}}, "A", K::TooLarge, "A.json",
       ""},
      {"an array too long for a field",
       {{"A", probe + "\"numbers\": [" + Repeat("0,", 65536) + "0]}]}"}}, "A", K::TooLarge, "A.json",
       "/components/0/numbers"},
      {"an unregistered component", {{"A", R"J({"children": [{"components": [{"type": "Nope"}]}]})J"}}, "A",
       K::UnknownComponentType, "A.json", "/children/0/components/0/type"},
      {"a second Transform", {{"A", R"J({"components": [{"type": "Transform"}]})J"}}, "A",
       K::UnknownComponentType, "A.json", "/components/0/type"},
      {"a reference to an unregistered type", {{"A", probe + R"J("peer": "@#Nope"}]})J"}}, "A",
       K::UnknownComponentType, "A.json", "/components/0/peer"},
      {"an undeclared field", {{"A", probe + R"J("mass": 1}]})J"}}, "A", K::UnknownField, "A.json",
       "/components/0/mass"},
      {"an undeclared field of a record", {{"A", probe + R"J("throws": [{}, {"sped": 1}]}]})J"}}, "A",
       K::UnknownField, "A.json", "/components/0/throws/1/sped"},
      {"a misspelt object key", {{"A", R"J({"children": [{"nmae": "B"}]})J"}}, "A", K::UnknownField, "A.json",
       "/children/0/nmae"},
      {"components on a nested template",
       {{"B", "{}"}, {"A", R"J({"children": [{"template": "B", "components": []}]})J"}}, "A", K::UnknownField,
       "A.json", "/children/0/components"},
      {"an undeclared field in an override, under a path with a slash",
       {{"B", R"J({"children": [{"name": "C", "children": [{"name": "D", "components": [{"type": "Probe"}]}]}]})J"},
        {"A", R"J({"children": [{"template": "B", "set": {"C/D#Probe": {"cont": 1}}}]})J"}},
       "A", K::UnknownField, "A.json", "/children/0/set/C~1D#Probe/cont"},
      {"a string for a number", {{"A", probe + R"J("speed": "fast"}]})J"}}, "A", K::WrongType, "A.json",
       "/components/0/speed"},
      {"an int32 out of range", {{"A", probe + R"J("count": 2147483648}]})J"}}, "A", K::WrongType, "A.json",
       "/components/0/count"},
      {"a fraction for an integer", {{"A", probe + R"J("count": 1.5}]})J"}}, "A", K::WrongType, "A.json",
       "/components/0/count"},
      {"a colour with three channels", {{"A", probe + R"J("tint": [1, 1, 1]}]})J"}}, "A", K::WrongType, "A.json",
       "/components/0/tint"},
      {"a position with a string in it", {{"A", R"J({"position": [0, "1", 0]})J"}}, "A", K::WrongType, "A.json",
       "/position/1"},
      {"an asset as a bare string", {{"A", probe + R"J("sprite": "Balls/0"}]})J"}}, "A", K::WrongType, "A.json",
       "/components/0/sprite"},
      {"a template that is not an object", {{"A", "[1, 2]"}}, "A", K::WrongType, "A.json", ""},
      {"an enumeration name it lacks", {{"A", probe + R"J("mode": "Sideways"}]})J"}}, "A", K::UnknownEnumName,
       "A.json", "/components/0/mode"},
      {"a path to nothing", {{"A", probe + R"J("target": "@Arm/Hand"}]})J"}}, "A", K::DanglingReference, "A.json",
       "/components/0/target"},
      {"a path to nothing inside a list", {{"A", probe + R"J("peers": ["@", "@Nope"]}]})J"}}, "A",
       K::DanglingReference, "A.json", "/components/0/peers/1"},
      {"an override of an object the nested template lacks",
       {{"B", "{}"}, {"A", R"J({"children": [{"template": "B", "set": {"Lid": {"active": false}}}]})J"}}, "A",
       K::DanglingReference, "A.json", "/children/0/set/Lid"},
      {"an override of a component the object lacks",
       {{"B", "{}"}, {"A", R"J({"children": [{"template": "B", "set": {"#Probe": {"count": 1}}}]})J"}}, "A",
       K::DanglingReference, "A.json", "/children/0/set/#Probe"},
      {"an object reference that names a component", {{"A", probe + R"J("target": "@#Probe"}]})J"}}, "A",
       K::WrongReferenceType, "A.json", "/components/0/target"},
      {"a component reference to an object without one",
       {{"A", probe + R"J("weight": "@"}]})J"}}, "A", K::WrongReferenceType, "A.json", "/components/0/weight"},
      {"a component reference that names another type",
       {{"A", R"J({"components": [{"type": "Weight"}, {"type": "Probe", "peer": "@#Weight"}]})J"}}, "A",
       K::WrongReferenceType, "A.json", "/components/1/peer"},
      {"a reference in a data file", {{"Goods", R"J({"title": "@Shop", "shop": "@Shop"})J"}},
       "TestCatalogue:Goods", K::WrongReferenceType, "Goods.json", "/shop"},
      {"a template that nests itself", {{"A", R"J({"children": [{"template": "A"}]})J"}}, "A", K::NestingCycle,
       "A.json", "/children/0/template"},
      {"two templates that nest each other",
       {{"A", R"J({"children": [{"template": "B"}]})J"}, {"B", R"J({"children": [{}, {"template": "A"}]})J"}}, "A",
       K::NestingCycle, "B.json", "/children/1/template"},
      {"an asset no loader can provide", {{"A", probe + R"J("sprite": {"asset": "Nope/0"}}]})J"}}, "A",
       K::MissingAsset, "A.json", "/components/0/sprite"},
      {"a data file with an undeclared field", {{"Goods", R"J({"items": [{"name": "x", "cost": 1}]})J"}},
       "TestCatalogue:Goods", K::UnknownField, "Goods.json", "/items/0/cost"},
      {"a data file with a missing asset", {{"Goods", R"J({"items": [{}, {"icon": {"asset": "Gone"}}]})J"}},
       "TestCatalogue:Goods", K::MissingAsset, "Goods.json", "/items/1/icon"},
  };
  return rows;
}

// A load has to fail in the expected way and also leave no trace: a null result, one log line, no
// new root and no component event.
TEST_F(AssetsTest, EveryKindOfBadContentIsReportedOnceWithFileAndPointer) {
  for (const BadContent& row : Rows()) {
    SCOPED_TRACE(row.what);
    // Rows reuse names such as A and B, so a template cached for an earlier row could be returned
    // in place of the text written below. The loop deletes no files, so a name meant to be
    // missing, like Gone, must not be written by any row.
    Resources::ClearCache();
    for (auto& [path, text] : row.files) Write(path, text);
    // Created anew for each row, so the count of error lines below covers this load alone.
    LogCapture log;
    const size_t roots = scene().roots().size();
    std::shared_ptr<Asset> result;
    // The part before the first colon is the asset type and the rest its path:
    // "TestCatalogue:Goods" splits at index 13 into "TestCatalogue" and "Goods". Template rows
    // must therefore have no colon in their path.
    if (size_t colon = row.load.find(':'); colon != std::string::npos)
      result = Resources::LoadAsset(row.load.substr(0, colon), row.load.substr(colon + 1));
    else
      result = Resources::Load(row.load);
    EXPECT_EQ(result, nullptr);
    const ContentError& e = Resources::LastError();
    // Compared as text so a mismatch prints the names of both kinds. Making one side a std::string
    // forces a comparison of characters.
    EXPECT_EQ(ToString(e.kind), std::string(ToString(row.kind))) << e.ToString();
    EXPECT_EQ(e.file, row.file);
    EXPECT_EQ(e.pointer, row.pointer);
    EXPECT_FALSE(e.message.empty());
    const auto lines = log.Texts(LogChannel::Error);
    // Must stop the test when it fails, because lines[0] is read next. The rows after a failing
    // one are then not run.
    ASSERT_EQ(lines.size(), 1u);
    // The log line has to contain the place as one piece, for example "A.json:/components/0/mass",
    // or just "A.json" when the pointer is empty.
    EXPECT_NE(lines[0].find(row.file + (row.pointer.empty() ? "" : ":" + row.pointer)), std::string::npos) << lines[0];
    // Holds for parser errors too, even though the text that is not JSON contains a line break
    // itself.
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    EXPECT_EQ(scene().roots().size(), roots);
    EXPECT_TRUE(Events().empty());
  }
}

TEST_F(AssetsTest, ContentErrorsNeverLeaveAPartialCache) {
  // B is fine on its own; A fails after nesting it. B stays usable, A is retried.
  Write("B", R"J({"components": [{"type": "Probe"}]})J");
  // The good child comes first and the unregistered component second, so the failure arrives when
  // part of the tree has already been read.
  Write("A", R"J({"children": [{"template": "B"}, {"components": [{"type": "Nope"}]}]})J");
  EXPECT_EQ(Resources::Load("A"), nullptr);
  ASSERT_NE(Resources::Load("B"), nullptr);
  // A successful load resets the last error, which A's failure had set just before.
  EXPECT_EQ(Resources::LastError().kind, ContentErrorKind::None);
  // The corrected text is loaded under the same path without clearing the cache, so success here
  // depends on the failure not having been stored.
  Write("A", R"J({"children": [{"template": "B"}]})J");
  EXPECT_NE(Resources::Load("A"), nullptr) << "a failed load is not remembered";
}

}  // namespace
