/*
 * Finds, checks, parses and caches content files under one asset root. A load goes from a relative
 * path through CheckPath, Read and Parse to a parsed document, which TemplateCompiler turns into a
 * template or JsonFieldReader uses to fill a data asset. One shared State holds the root, the
 * finished results and the loads in progress; the latter expose cycles when a load asks for
 * another. Failures are raised as content errors and come back as null or false, and only
 * successful loads are cached.
 */
#include "engine/assets/ContentFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/TemplateCompiler.h"
#include "engine/core/ContentPath.h"

#ifndef PINCUT_DEFAULT_ASSETS_DIR
// A relative path, so this fallback depends on the working directory of the process.
#define PINCUT_DEFAULT_ASSETS_DIR "assets"
#endif

namespace pincut::content_files {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct State {
  bool rootSet = false;
  std::string root;
  std::map<std::string, std::shared_ptr<Template>> templates;
  // The chain of templates being loaded, innermost last.
  std::vector<std::pair<std::string, std::shared_ptr<Template>>> loading;
  // Keyed by kind and path, so one file read as two kinds gives two separate assets.
  std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> data;
  // Keys whose fields are being read now; meeting one again means that the asset refers back to
  // itself.
  std::set<std::pair<std::string, std::string>> loadingData;
};

// Never destroyed: taking apart every cached template at exit cost a few
// milliseconds of each run and frees nothing the process is not about to give back.
State& S() {
  static State& state = *new State;
  return state;
}

// With a site, the error points at the place that asked for the file; without one, at the
// requested file as a whole.
bool RaiseAt(const Site* site, ContentErrorKind kind, const std::string& file, std::string message) {
  if (site) return content_error::Raise(kind, site->file, site->pointer, std::move(message));
  return content_error::Raise(kind, file, "", std::move(message));
}

std::string LastSegment(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Compares whole path components, so "/data/assets2" is not within "/data/assets", as a plain
// string prefix test would claim. A path counts as within itself.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *o != *i) return false;
  return true;
}

// The parser recurses once per level; count levels before it sees the text.
int MaxDepth(std::string_view text) {
  // Brackets inside strings do not count: {"a": [1, "]"]} reaches 1 at the brace and 2 at the
  // bracket, and the quoted bracket changes nothing. A bare number or string has depth 0.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    // A backslash makes the next character plain text, so an escaped quote does not end the
    // string.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return deepest;
}

// Data assets get asset fields but no scene references: they are not objects.
class DataHooks final : public JsonFieldReader::Hooks {
 public:
  bool Reference(JsonFieldReader& r, const JsonFieldReader::Value& v, std::string_view, RefBase&, RefTarget) override {
    return r.Fail(ContentErrorKind::WrongReferenceType, v, "a data file cannot refer to scene objects");
  }
  bool AssetField(JsonFieldReader& r, const JsonFieldReader::Value& v, const std::string& path,
                  AssetSlot& slot) override {
    std::shared_ptr<Asset> asset = AssetFor(slot.kind, path);
    if (!asset)
      return r.Fail(ContentErrorKind::MissingAsset, v,
                    std::string("expected a ") + slot.kind + " asset; none could be loaded from \"" + path + "\"");
    // The slot refuses an asset that its field cannot hold, which is reported as a wrong type
    // rather than as a missing asset.
    if (!slot.assign(asset))
      return r.Fail(ContentErrorKind::WrongType, v,
                    "\"" + path + "\" is a " + asset->Kind() + ", the field holds a " + slot.kind);
    return true;
  }
};
}  // namespace

void SetRoot(std::string dir) {
  State& s = S();
  s.root = std::move(dir);
  s.rootSet = true;
  // Sounds, materials and sprites find their files through ContentPath.
  ContentPath::SetRoot(s.root);
  // Cache keys are paths relative to the root, so entries from the old root would otherwise answer
  // for files under the new one.
  ClearCache();
}

// Settles the root on the first call if SetRoot has not: PINCUT_ASSETS when set and not empty,
// otherwise the built-in default. Later changes to the environment have no effect.
const std::string& Root() {
  State& s = S();
  if (!s.rootSet) {
    const char* env = std::getenv("PINCUT_ASSETS");
    s.root = env && *env ? env : PINCUT_DEFAULT_ASSETS_DIR;
    s.rootSet = true;
  }
  return s.root;
}

void ClearCache() {
  State& s = S();
  s.templates.clear();
  s.data.clear();
}

bool CheckPath(const std::string& path, const Site* site) {
  auto bad = [&](const std::string& why) {
    return RaiseAt(site, ContentErrorKind::BadPath, path, "bad asset path \"" + path + "\": " + why);
  };
  // This test must come first, since path[0] is read below.
  if (path.empty()) return bad("it is empty");
  if (path.size() > 1024) return bad("it is longer than 1024 characters");
  if (path[0] == '/') return bad("it is absolute; paths are relative to the asset root");
  for (char ch : path)
    if (ch == '\\' || ch == ':' || static_cast<unsigned char>(ch) < 0x20)
      return bad("backslashes, colons and control characters are not allowed");
  // Checks each part between slashes. "a//b" and "a/" both fail, because each yields an empty
  // part.
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    // On the last part slash is npos, and the huge count that results is cut by substr to the end
    // of the path.
    const std::string_view part = std::string_view(path).substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return bad("empty, \".\" and \"..\" segments are not allowed");
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

std::shared_ptr<const ContentSource> Parse(std::string_view text, const std::string& file) {
  // Refused before json::parse runs, so that deep nesting cannot exhaust the stack.
  if (MaxDepth(text) > kMaxJsonDepth) {
    content_error::Raise(ContentErrorKind::TooLarge, file, "",
                         "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return nullptr;
  }
  auto doc = std::make_unique<json>();
  try {
    *doc = json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 2, ..." -> the useful part.
    if (size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    content_error::Raise(ContentErrorKind::InvalidJson, file, "", "not valid JSON: " + what);
    return nullptr;
  }
  auto source = std::make_shared<ContentSource>();
  source->file = file;
  source->document = std::move(doc);
  return source;
}

std::shared_ptr<const ContentSource> Read(const std::string& path, const Site* site) {
  if (!CheckPath(path, site)) return nullptr;
  const std::string file = path + ".json";
  const fs::path full = fs::path(Root()) / file;
  std::error_code ec;
  if (!fs::is_regular_file(full, ec)) {
    RaiseAt(site, ContentErrorKind::MissingFile, file, "no content file " + full.string());
    return nullptr;
  }
  // A link inside the tree must not lead out of it either.
  const fs::path canonicalRoot = fs::canonical(Root(), ec);
  // If the root could not be resolved, ec stays set and the second call is skipped, so the test
  // below catches a failure of either.
  const fs::path canonicalFull = ec ? fs::path() : fs::canonical(full, ec);
  if (ec || !IsWithin(canonicalFull, canonicalRoot)) {
    RaiseAt(site, ContentErrorKind::BadPath, file, full.string() + " leads outside the asset root");
    return nullptr;
  }
  const auto size = fs::file_size(full, ec);
  // The size is checked before the text is read into memory. The shift by 20 in the message turns
  // bytes into MiB.
  if (ec || size > kMaxFileBytes) {
    RaiseAt(site, ec ? ContentErrorKind::MissingFile : ContentErrorKind::TooLarge, file,
            ec ? "cannot read " + full.string() : "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    return nullptr;
  }
  std::ifstream in(full, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    RaiseAt(site, ContentErrorKind::MissingFile, file, "cannot read " + full.string());
    return nullptr;
  }
  return Parse(text.str(), file);
}

std::shared_ptr<Template> LoadTemplate(const std::string& path, const Site* site) {
  State& s = S();
  if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
  // A template enters the cache only once compiled, so one still in progress is found here
  // instead. With A and B loading and A asked for again, the match is at 0 and the message reads
  // "A -> B -> A".
  for (size_t i = 0; i < s.loading.size(); ++i) {
    if (s.loading[i].first != path) continue;
    std::string chain;
    for (size_t k = i; k < s.loading.size(); ++k) chain += s.loading[k].first + " -> ";
    RaiseAt(site, ContentErrorKind::NestingCycle, path + ".json", "templates nest in a cycle: " + chain + path);
    return nullptr;
  }
  if (s.loading.size() >= size_t(kMaxNestedTemplates)) {
    RaiseAt(site, ContentErrorKind::TooLarge, path + ".json",
            "templates nested more than " + std::to_string(kMaxNestedTemplates) + " deep");
    return nullptr;
  }
  std::shared_ptr<const ContentSource> source = Read(path, site);
  if (!source) return nullptr;
  auto t = std::make_shared<Template>();
  t->path = path;
  // Pushed before compiling and popped whether or not it succeeds, so that loads requested by the
  // compiler see this template as their ancestor, and later loads do not.
  s.loading.emplace_back(path, t);
  const bool ok = TemplateCompiler(*t, source, LastSegment(path)).Compile();
  s.loading.pop_back();
  if (!ok) return nullptr;
  // A failed template is not stored, so the next request reads its file again.
  s.templates[path] = t;
  return t;
}

// The name stands in for a path in the template and in errors. The result is not cached, so each
// call compiles the text anew.
std::shared_ptr<Template> CompileText(std::string_view text, const std::string& name) {
  std::shared_ptr<const ContentSource> source = Parse(text, name);
  if (!source) return nullptr;
  auto t = std::make_shared<Template>();
  t->path = name;
  if (!TemplateCompiler(*t, source, LastSegment(name)).Compile()) return nullptr;
  return t;
}

std::shared_ptr<Template> NestedTemplate(const std::string& path, const Site& site) {
  return LoadTemplate(path, &site);
}

std::shared_ptr<Asset> AssetFor(const std::string& kind, const std::string& path) {
  if (kind == Template::kKind) {
    // A template asset field may point at a template still being loaded, even the one that
    // contains it. It gets the unfinished object, which the load in progress goes on to fill;
    // going through LoadTemplate would report a nesting cycle.
    for (auto& [p, t] : S().loading)
      if (p == path) return t;
    return LoadTemplate(path, nullptr);
  }
  if (!CheckPath(path, nullptr)) return nullptr;
  return AssetLoaders::Load(kind, path);
}

// make creates the empty asset and fields shows its members to the reader, which fills them from
// the document. Asset fields can lead back here through DataHooks and AssetFor, hence the check on
// loadingData.
std::shared_ptr<Asset> LoadData(const std::string& kind, const std::string& path,
                                const std::function<std::shared_ptr<Asset>()>& make,
                                const std::function<void(Asset&, FieldVisitor&)>& fields) {
  State& s = S();
  const auto key = std::make_pair(kind, path);
  if (auto it = s.data.find(key); it != s.data.end()) return it->second;
  if (s.loadingData.count(key)) {
    content_error::Raise(ContentErrorKind::NestingCycle, path + ".json", "",
                         "the " + kind + " \"" + path + "\" refers back to itself through its asset fields");
    return nullptr;
  }
  std::shared_ptr<const ContentSource> source = Read(path, nullptr);
  if (!source) return nullptr;
  s.loadingData.insert(key);
  std::shared_ptr<Asset> asset;
  // Exceptions from make or from reading the fields become content errors here, so the erase below
  // still runs and a later load of this key is not taken for a cycle.
  try {
    asset = make();
    asset->path = path;
    DataHooks hooks;
    JsonFieldReader reader(hooks);
    if (!reader.ReadObject(*source->document, source->file, "", kind, [&](FieldVisitor& v) { fields(*asset, v); }))
      asset.reset();
  } catch (const std::exception& e) {
    content_error::Raise(ContentErrorKind::WrongType, source->file, "", std::string("could not be read: ") + e.what());
    asset.reset();
  }
  s.loadingData.erase(key);
  if (asset) s.data[key] = asset;
  return asset;
}

}  // namespace pincut::content_files
