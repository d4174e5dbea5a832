/*
 * Holds the engine's settings and the services that its other operations lean on: the scope check,
 * option reading, string results, file lookup and the clock. The scope is not stored but derived
 * from which of page_ and doc_ exist. Text answers leave getOption as an index into strings_,
 * which getString turns back into the text. The search paths gathered by setOption are the folders
 * that findFile tries.
 */
#include "pdf_engine.hpp"

#include <cstdlib>
#include <filesystem>

#include "engine_error.hpp"

namespace pdf_engine {

Engine::Engine() = default;
Engine::~Engine() = default;

// The page is tested first, so that an open page is not reported as its document.
Scope Engine::scope() const {
  if (page_) return Scope::Page;
  if (doc_) return Scope::Document;
  return Scope::Object;
}

const char* Engine::scopeName(Scope scope) {
  switch (scope) {
    case Scope::Object:
      return "object";
    case Scope::Document:
      return "document";
    case Scope::Page:
      return "page";
  }
  return "object";
}

void Engine::requireScope(Scope a) const {
  if (scope() != a) {
    throw EngineError(std::string("Function must not be called in ") + scopeName(scope()) +
                      " scope (allowed in " + scopeName(a) + " scope)");
  }
}

void Engine::requireScope(Scope a, Scope b) const {
  if (scope() != a && scope() != b) {
    throw EngineError(std::string("Function must not be called in ") + scopeName(scope()) +
                      " scope (allowed in " + scopeName(a) + " or " + scopeName(b) + " scope)");
  }
}

void Engine::setOption(std::string_view optlist) {
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"errorpolicy", "searchpath", "fontoutline", "stringformat", "textformat",
                        "filenamehandling"});
  // Check everything before changing anything, so a bad list leaves the settings alone.
  std::string policy = options.keywordOr("errorpolicy", {"exception", "return"}, "");
  // The answers of these three calls are dropped; they are made because keywordOr throws on a
  // value that is not allowed.
  options.keywordOr("stringformat", {"utf8"}, "");
  options.keywordOr("textformat", {"utf8"}, "");
  options.keywordOr("filenamehandling", {"unicode", "basic", "legacy"}, "");
  // fontoutline={{name}={file}}: the value is itself a list of name=file pairs.
  std::vector<std::pair<std::string, std::string>> outlines;
  for (const auto& item : options.items()) {
    if (item.key != "fontoutline") continue;
    OptionList pairs = OptionList::parse(item.raw);
    for (const auto& entry : pairs.items()) {
      if (entry.bare) {
        throw EngineError("Option 'fontoutline' expects {name}={file}, not '" + item.raw + "'");
      }
      outlines.emplace_back(entry.key, OptionList::unescape(entry.raw));
    }
  }
  // An absent errorpolicy comes back as "", which matches neither test and keeps the policy in
  // force.
  if (policy == "exception") errorPolicy_ = ErrorPolicy::Exception;
  if (policy == "return") errorPolicy_ = ErrorPolicy::Return;
  for (const auto& item : options.items()) {
    if (item.key != "searchpath") continue;
    // The raw list is split before its items are unescaped, so an escaped brace in a folder name
    // does not upset the splitting.
    for (const std::string& raw : OptionList::splitRaw(item.raw)) {
      std::string folder = OptionList::unescape(raw);
      bool known = false;
      // A folder already listed keeps its earlier place, and with it its rank in findFile.
      for (const std::string& existing : searchPaths_) known = known || existing == folder;
      // An empty folder would end a caller's walk over the list early; it names nothing.
      if (!folder.empty() && !known) searchPaths_.push_back(folder);
    }
  }
  // A name given again replaces the file it had before.
  for (auto& [name, file] : outlines) fontOutlines_[name] = file;
}

double Engine::getOption(std::string_view key, std::string_view optlist) {
  OptionList options = OptionList::parse(optlist);
  if (key == "searchpath") {
    options.requireKnown({"resourcenumber"});
    int number = options.intOr("resourcenumber", 1);
    // Numbers count from 1, so 1 answers searchPaths_[0]. The -1 past the end lets a caller count
    // upwards until the list is done.
    if (number < 1 || number > static_cast<int>(searchPaths_.size())) return -1;
    return strings_.intern(searchPaths_[static_cast<size_t>(number - 1)]);
  }
  options.requireKnown({});
  if (key == "scope") return strings_.intern(scopeName(scope()));
  if (key == "errorpolicy") {
    return strings_.intern(errorPolicy_ == ErrorPolicy::Exception ? "exception" : "return");
  }
  if (key == "major") return 10;
  if (key == "minor" || key == "revision") return 0;
  throw EngineError("Unknown option '" + std::string(key) + "'");
}

// The option list is parsed only to refuse whatever option it holds. The reference returned points
// into strings_, not to a copy.
const std::string& Engine::getString(int index, std::string_view optlist) {
  OptionList::parse(optlist).requireKnown({});
  const std::string* text = strings_.find(index);
  if (!text) throw EngineError("Unknown string index " + std::to_string(index));
  return *text;
}

// Answers an empty string when nothing is found. An absolute name is tested as it stands; a
// relative one is tried in each search folder in the order they were added, and then against the
// working directory. The error code overloads make a folder that cannot be read count as a miss
// instead of throwing.
std::string Engine::findFile(const std::string& name) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path(name);
  if (path.is_absolute()) return fs::is_regular_file(path, ec) ? name : std::string();
  for (const std::string& folder : searchPaths_) {
    fs::path candidate = fs::path(folder) / path;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return fs::is_regular_file(path, ec) ? name : std::string();
}

// The variable only has to be set; its value is not looked at here.
bool Engine::deterministic() const { return std::getenv("SOURCE_DATE_EPOCH") != nullptr; }

// SOURCE_DATE_EPOCH, in seconds, replaces the clock when it parses as a number, and a fraction is
// cut off. Otherwise the current time is used.
std::time_t Engine::now() const {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    auto value = OptionList::parseNumber(epoch);
    if (value) return static_cast<std::time_t>(*value);
  }
  return std::time(nullptr);
}

}  // namespace pdf_engine
