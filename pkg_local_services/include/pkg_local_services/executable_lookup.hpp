#pragma once

#include <optional>
#include <string>

// Finding a tool by its bare name on a search path, the way a shell would but without one.
namespace ExecutableLookup {

// The folders put in front of the inherited search path by the widened lookup.
inline constexpr const char* kFixedFolders =
    "/usr/local/bin:/opt/homebrew/bin:/home/linuxbrew/.linuxbrew/bin";

// The absolute path of the first file or link named `name` with an execute bit, searched in
// `frontFolders` (a ":"-separated list) and then in `inheritedPath`; a folder listed twice is
// searched at its first place only. A name with a folder part finds nothing.
std::optional<std::string> find(const std::string& name, const std::string& frontFolders,
                                const std::string& inheritedPath);

// The process's PATH ("" when unset).
std::string inheritedPath();

// The plain lookup: the inherited search path alone.
std::optional<std::string> findPlain(const std::string& name);

// The widened lookup: the fixed folders in front of the inherited search path.
std::optional<std::string> findWidened(const std::string& name);

// The fixed folders of the widened lookup for this thread. Seam for tests, which cannot rely on
// what the machine holds in the real fixed folders.
const std::string& fixedFolders();
void setFixedFoldersForTesting(const std::string& folders);

}  // namespace ExecutableLookup
