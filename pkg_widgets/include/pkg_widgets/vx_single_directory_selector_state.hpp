#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "pkg_core/async/future.hpp"
#include "pkg_state_management/vx_context.hpp"

// What the caller of a folder selector sets.
struct VXSingleDirectorySelectorFields {
  bool disabled = false;
  std::string label;
  std::string hint;
  // The last folder is stored under this key.
  std::string cookieKey;
  std::function<void(const std::filesystem::path&)> onChanged;
  // Receives the failure of a choice (the preferences, the chooser or onChanged failed); without
  // it the failure stays with the selector's future as an uncaught error.
  std::function<void(std::exception_ptr)> onError;
};

// The display-free state of VXSingleDirectorySelector. It shows only a folder picked in it since
// the program started: a selector built again at its place (same cookie key), for example after a
// change of language, shows the folder picked there before.
class VXSingleDirectorySelectorState {
 public:
  VXSingleDirectorySelectorState(VXSingleDirectorySelectorFields fields,
                                 std::function<void()> rebuild);

  void didUpdateWidget(VXSingleDirectorySelectorFields fields) { fields_ = std::move(fields); }
  void dispose() { *mounted_ = false; }

  const VXSingleDirectorySelectorFields& fields() const { return fields_; }
  const std::string& shownText() const { return shownText_; }
  const std::string& tooltipText() const { return tooltipText_; }
  bool picking() const { return picking_; }
  bool buttonsEnabled() const { return !fields_.disabled && !picking_; }

  // The folder button: starts in the stored folder (or its nearest existing ancestor), stores
  // the chosen folder and tells the caller. A choice that fails on the way is not taken: the
  // selector shows again the folder it showed before, and the failure goes to onError (or fails
  // the returned future).
  vx::Future<void> ON_Select(const VXContext& context);

  // For tests: forgets the folders picked so far.
  static void forgetPicked();

 private:
  VXSingleDirectorySelectorFields fields_;
  std::function<void()> rebuild_;
  std::string shownText_;
  std::string tooltipText_;
  bool picking_ = false;
  std::shared_ptr<bool> mounted_ = std::make_shared<bool>(true);
};
