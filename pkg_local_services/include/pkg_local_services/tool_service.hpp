#pragma once

#include <optional>
#include <string>

#include "pkg_local_services/abstract_service.hpp"

// How one tool is looked up and what to tell the user when it is missing.
struct ToolProfile {
  const char* tool;
  const char* hint;
  // Look on the inherited PATH alone before widening it with the fixed folders.
  bool plainFirst = false;
  // "convert" of ImageMagick 7 is replaced by "magick".
  bool imageMagickProbe = false;
  // The logger of the probe's warning (named after the service).
  const char* loggerName = "";
};

// The common presence check: look the tool up once; a missing tool throws its hint on the first
// check only, later checks answer false quietly.
class ToolService : public AbstractService {
 public:
  bool isPresent() override;

  // Unset until the first check.
  const std::optional<bool>& presence() const { return present_; }
  const std::string& toolPath() const { return toolPath_; }

 protected:
  explicit ToolService(ToolProfile profile) : profile_(profile) {}

 private:
  ToolProfile profile_;
  std::optional<bool> present_;
  std::string toolPath_;
};

namespace ToolLookup {

// Plain lookup first when asked, then the widened one; "" when nothing is found.
std::string find(const std::string& tool, bool plainFirst);

// When `convertPath` reports ImageMagick 7 for "--version", logs the warning on `loggerName` and
// answers the path of "magick" ("" when missing); otherwise answers `convertPath` unchanged.
std::string applyImageMagick7Probe(const std::string& convertPath, const char* loggerName);

}  // namespace ToolLookup
