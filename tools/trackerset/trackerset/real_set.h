#pragma once
// The real labelled set: the modules a list names (tools/trackerset/modules.json), each rendered
// to OUTDIR/<name>.wav with OUTDIR/<name>.json holding its true beats, the spans where they cannot
// be trusted, and where the module came from. A module whose package is not installed is skipped
// and named, with the package that brings it.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace trackerset {

struct ListedModule {
  std::string name, package, description;
  std::filesystem::path path;
};

// The modules of a list, or what is wrong with it.
std::variant<std::vector<ListedModule>, std::string> loadModuleList(
    const std::filesystem::path& list);

struct RealSetReport {
  std::vector<std::string> written;  // names
  std::vector<std::string> missing;  // packages not installed, each once
  std::vector<std::string> errors;   // "name: why"
};

RealSetReport writeRealSet(const std::vector<ListedModule>& modules,
                           const std::filesystem::path& out, unsigned jobs);

}  // namespace trackerset
