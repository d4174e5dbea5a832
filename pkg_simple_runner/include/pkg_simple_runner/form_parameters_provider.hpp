#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "pkg_state_management/vx_change_notifier.hpp"

class VXContext;

// Base of an application's form model. Its base file names the side files: ".gui" (form state)
// and ".log" (run log).
class FormParametersProvider : public VXChangeNotifier {
 public:
  FormParametersProvider();

  const std::string& id() const { return id_; }
  const std::optional<std::filesystem::path>& file() const { return file_; }

  // Holds the file (a new choice always counts as a change), restores the form from the ".gui"
  // file beside it when there is one, then notifies. When that file cannot be read, is no JSON
  // object or holds a value of the wrong type, it throws an error naming the ".gui" file and the
  // reason, and the form stays as it was: the earlier file and fields, nobody notified.
  void setFile(std::optional<std::filesystem::path> file);

  // {"file": resolved path or null}; applications add their keys.
  virtual nlohmann::ordered_json toJson() const;
  // Takes "file" (absent or null: none) and removes it, so overrides see only their own keys.
  virtual void fromJson(nlohmann::ordered_json& map);
  // Whether the form may start a run.
  virtual bool doValidate(const VXContext& context) = 0;

  // Writes the ".gui" file when the form has keys beyond "file"; the user's name in paths is
  // stored as "<username>".
  void doWriteToGuiJson() const;

  std::string toString() const;

  // The ".gui" file beside the base file, when there is one.
  std::optional<std::filesystem::path> guiFile() const;

 protected:
  // Sets the base file without reading or notifying (for fromJson overrides and tests).
  void holdFile(std::optional<std::filesystem::path> file) { file_ = std::move(file); }

 private:
  // The object in the ".gui" file beside the base file, or nothing when there is no such file.
  std::optional<nlohmann::ordered_json> _readFromGuiJson() const;

  std::string id_;
  std::optional<std::filesystem::path> file_;
};

namespace GuiJsonUserName {
// Every "/<name>/" made "/<username>/" (and back), so a ".gui" file suits another user.
std::string hide(const std::string& text, const std::string& userName);
std::string restore(const std::string& text, const std::string& userName);
}  // namespace GuiJsonUserName
