#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg_core/async/future.hpp"
#include "pkg_state_management/vx_context.hpp"

// What the caller of a file selector sets.
struct VXSingleFileSelectorFields {
  bool disabled = false;
  // Show the file's path unchanged instead of its name.
  bool showFullPath = false;
  std::string label;
  // Also the name of the chooser's type filter and the folder button's tooltip.
  std::string hint;
  // The last folder is stored under this key, the last file under the key + ".file".
  std::string cookieKey;
  std::vector<std::string> extensions;
  std::function<void(const std::optional<std::filesystem::path>&)> onChanged;
  std::function<void()> onClear;
  // Receives the failure of a choice or a clearing (the preferences, the chooser, onChanged or
  // onClear failed); without it the failure stays with the selector's future, or the clear
  // button's handler, as an uncaught error.
  std::function<void(std::exception_ptr)> onError;
  std::optional<std::filesystem::path> file;
};

// The display-free state of VXSingleFileSelector: the shown texts, the picking flag and the
// handlers of its two buttons. `rebuild` is called after each change of what is shown.
class VXSingleFileSelectorState {
 public:
  VXSingleFileSelectorState(VXSingleFileSelectorFields fields, std::function<void()> rebuild);

  // The caller built the control again with new fields.
  void didUpdateWidget(VXSingleFileSelectorFields fields);
  // The control left the tree: later results change no text and rebuild nothing.
  void dispose() { *mounted_ = false; }

  const VXSingleFileSelectorFields& fields() const { return fields_; }
  const std::string& shownText() const { return shownText_; }
  const std::string& tooltipText() const { return tooltipText_; }
  bool picking() const { return picking_; }
  const std::optional<std::filesystem::path>& lastPicked() const { return lastPicked_; }
  bool showsClearButton() const { return fields_.file.has_value() || !shownText_.empty(); }
  bool buttonsEnabled() const { return !fields_.disabled && !picking_; }

  // The folder button: asks IApplication (from `context`) for the start, opens the chooser there,
  // stores the folder and the file of a choice and tells the caller. A choice that fails on the
  // way is not taken: the selector shows again what it showed before, and the failure goes to
  // onError (or fails the returned future).
  vx::Future<void> ON_Select(const VXContext& context);
  // The clear button: empties the texts, then onClear, then onChanged with nothing; a failure of
  // either goes to onError when it is set.
  void ON_Clear();

 private:
  void updateText();
  std::string textOf(const std::filesystem::path& file) const;

  VXSingleFileSelectorFields fields_;
  std::function<void()> rebuild_;
  std::string shownText_;
  std::string tooltipText_;
  bool picking_ = false;
  std::optional<std::filesystem::path> lastPicked_;
  std::shared_ptr<bool> mounted_ = std::make_shared<bool>(true);
};

// Where a chooser starts for a start text: the text as a folder, or its nearest existing
// ancestor; the working folder for an empty text.
std::filesystem::path selectorStartFolder(const std::string& startText);
