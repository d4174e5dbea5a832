#pragma once

#include <filesystem>

#include "pkg_core_ui/vx_preferences_store.hpp"

// Preferences as one JSON object of strings in a file, replaced atomically on every change, so a
// crash leaves either the old or the new file. A file that cannot be read as such an object is
// logged and treated as empty; the next change replaces it. A file that is there but cannot be
// read at all (no permission, a folder) fails both operations and is left alone.
class VXJsonPreferencesStore : public VXPreferencesStore {
 public:
  explicit VXJsonPreferencesStore(std::filesystem::path file);

  // The file in the user's data folder: $XDG_DATA_HOME, else $HOME/.local/share, then
  // "kovaslip/preferences.json". Read from the environment at each call.
  static std::filesystem::path defaultFile();

  vx::Future<void> setString(const std::string& key, const std::string& value) override;
  vx::Future<std::optional<std::string>> getString(const std::string& key) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};
