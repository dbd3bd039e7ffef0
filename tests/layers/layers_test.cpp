// The layers stay layered: every #include "area/file.h" of the sources,
// tests, benchmarks and fuzz targets names an area its folder may use, and
// every target links only targets of such areas. The table below is the
// architecture; a new dependency that breaks it fails here with the file
// and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = TQ940_SOURCE_DIR;

// The areas of src/, bottom up, with what each may include or link. The Qt
// grid knows nothing of the application; everything else builds on what
// lies below it.
const std::map<std::string, std::set<std::string>> kSourceAreas = {
    {"lang", {"lang"}},
    {"codeplug", {"lang", "codeplug"}},
    {"rules", {"lang", "codeplug", "rules"}},
    {"link", {"lang", "codeplug", "rules", "link"}},
    {"cli", {"lang", "codeplug", "rules", "link", "cli"}},
    {"sim", {"lang", "codeplug", "rules", "link", "sim"}},
    {"grid", {"grid"}},
    {"editors", {"lang", "codeplug", "rules", "link", "grid", "editors"}},
    {"view", {"lang", "codeplug", "rules", "link", "grid", "editors", "view"}},
    {"app", {"lang", "codeplug", "rules", "link", "grid", "editors", "view", "app"}},
};

// Test, benchmark and fuzz folders use the layer they test and what lies below.
const std::map<std::string, std::string> kOtherFolders = {
    {"tests/support", "rules"},  {"tests/core", "rules"},  {"tests/link", "link"},
    {"tests/cli", "cli"},       {"tests/grid", "grid"},   {"tests/editors", "editors"},
    {"tests/app", "app"},       {"tests/layers", ""},     {"bench", "rules"},
    {"bench/link", "link"},     {"bench/grid", "editors"}, {"bench/gui", ""},
    {"fuzz", "rules"},
};

// Targets of src/ by the area that declares them.
const std::map<std::string, std::string> kTargetAreas = {
    {"tq940_lang", "lang"}, {"tq940_codeplug", "codeplug"}, {"tq940_rules", "rules"},
    {"tq940_link", "link"}, {"tq940_grid", "grid"},         {"tq940_editors", "editors"},
    {"tq940_view", "view"}, {"tq940_app", "app"},
};

struct Finding {
  std::string where;
  std::string what;
};

std::set<std::string> Allowed(const std::string& layer) {
  if (layer.empty()) return {};
  return kSourceAreas.at(layer);
}

// The folder's allowed areas, found by the longest matching entry.
bool AllowedFor(const fs::path& folder, std::set<std::string>& allowed) {
  const std::string rel = fs::relative(folder, kRoot).generic_string();
  if (rel.rfind("src/", 0) == 0) {
    const std::string area = rel.substr(4, rel.find('/', 4) - 4);
    auto it = kSourceAreas.find(area);
    if (it == kSourceAreas.end()) return false;
    allowed = it->second;
    return true;
  }
  std::string best;
  for (const auto& [prefix, layer] : kOtherFolders)
    if ((rel == prefix || rel.rfind(prefix + "/", 0) == 0) && prefix.size() > best.size()) best = prefix;
  if (best.empty()) return false;
  allowed = Allowed(kOtherFolders.at(best));
  return true;
}

std::vector<fs::path> Files(const std::vector<std::string>& roots, const std::set<std::string>& extensions,
                            const std::string& name = "") {
  std::vector<fs::path> files;
  for (const std::string& r : roots) {
    if (!fs::exists(kRoot / r)) continue;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / r)) {
      if (!e.is_regular_file()) continue;
      if (!name.empty() ? e.path().filename() == name : extensions.count(e.path().extension().string()) > 0)
        files.push_back(e.path());
    }
  }
  return files;
}

TEST(Layers, EveryFolderHasItsPlaceInTheTable) {
  for (const fs::path& file : Files({"src", "tests", "bench", "fuzz"}, {".cpp", ".h"})) {
    std::set<std::string> allowed;
    EXPECT_TRUE(AllowedFor(file.parent_path(), allowed))
        << fs::relative(file.parent_path(), kRoot) << " has no row in the layer table";
  }
}

TEST(Layers, IncludesPointOnlyDownward) {
  const std::regex include(R"(^\s*#\s*include\s+"([a-z_]+)/[^"]+")");
  std::vector<Finding> findings;
  for (const fs::path& file : Files({"src", "tests", "bench", "fuzz"}, {".cpp", ".h"})) {
    std::set<std::string> allowed;
    if (!AllowedFor(file.parent_path(), allowed)) continue;
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string area = m[1];
      if (!kSourceAreas.count(area)) continue;  // a local header of the test folder
      if (!allowed.count(area))
        findings.push_back({fs::relative(file, kRoot).string() + ":" + std::to_string(n), line});
    }
  }
  for (const Finding& f : findings) ADD_FAILURE() << f.where << " reaches up: " << f.what;
}

TEST(Layers, TargetsLinkOnlyDownward) {
  // Every name of a target of src/ in a CMakeLists.txt, save where the
  // folder declares its own, is a target linked from there.
  const std::regex token(R"(tq940_[a-z]+)");
  const std::regex declaration(R"(add_library\s*\(\s*(tq940_[a-z]+))");
  for (const fs::path& file : Files({"src", "tests", "bench", "fuzz"}, {}, "CMakeLists.txt")) {
    std::set<std::string> allowed;
    if (!AllowedFor(file.parent_path(), allowed)) continue;
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> declared;
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
      declared.insert((*it)[1]);
    for (std::sregex_iterator t(text.begin(), text.end(), token), end; t != end; ++t) {
      auto area = kTargetAreas.find(t->str());
      if (area == kTargetAreas.end() || declared.count(t->str())) continue;
      EXPECT_TRUE(allowed.count(area->second))
          << fs::relative(file, kRoot) << " links " << t->str() << ", a layer above its own";
    }
  }
}

}  // namespace
