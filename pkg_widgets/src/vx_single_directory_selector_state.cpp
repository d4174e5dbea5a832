/*
 * Holds the texts of a folder selector and carries out a pick. The texts are kept in a map shared
 * by all selectors of the program, so a selector created later under the same cookie key starts
 * with the folder picked earlier. A pick updates the map and the texts first, then writes the
 * cookie and calls the owner back; a second callback restores the earlier entry if the choice is
 * not taken.
 */
#include "pkg_widgets/vx_single_directory_selector_state.hpp"

#include <map>
#include <utility>

#include "pkg_core/directory_extension.hpp"
#include "pkg_core_ui/i_application.hpp"
#include "pkg_core_ui/vx_directory_picker.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/vx_single_file_selector_state.hpp"
#include "selector_choice.hpp"

namespace {

// The folders picked since the program started, by cookie key: shown text and tooltip text.
std::map<std::string, std::pair<std::string, std::string>>& picked() {
  static std::map<std::string, std::pair<std::string, std::string>> folders;
  return folders;
}

}  // namespace

VXSingleDirectorySelectorState::VXSingleDirectorySelectorState(
    VXSingleDirectorySelectorFields fields, std::function<void()> rebuild)
    : fields_(std::move(fields)), rebuild_(std::move(rebuild)) {
  // Only the map is consulted here, not the stored cookie, so a key with no pick since program
  // start leaves both texts empty.
  if (auto it = picked().find(fields_.cookieKey); it != picked().end()) {
    shownText_ = it->second.first;
    tooltipText_ = it->second.second;
  }
}

// Selectors that already exist keep their texts, since those are copies of the map's entries.
void VXSingleDirectorySelectorState::forgetPicked() { picked().clear(); }

vx::Future<void> VXSingleDirectorySelectorState::ON_Select(const VXContext& context) {
  auto application = VXProvider::of<IApplication>(context);
  // A copy keeps the cookie key and the callbacks of this pick fixed, even if the selector gets
  // new fields while the chooser is open.
  auto fields = std::make_shared<VXSingleDirectorySelectorFields>(fields_);
  // The folder remembered under the key before the chooser's answer, remembered and shown again
  // when the choice is not taken.
  using Remembered = std::optional<std::pair<std::string, std::string>>;
  // Two levels of optional: the outer one is empty until a choice has been recorded, the inner one
  // is empty when the key had no folder before.
  auto before = std::make_shared<std::optional<Remembered>>();
  return SelectorChoice::choose<VXDirectoryPickerResult>(
      {mounted_, &picking_, rebuild_}, application->getCookie(fields->cookieKey),
      [](const std::string& start) {
        return VXDirectoryPicker::pick(
            DirectoryExtension::resolvedPath(selectorStartFolder(start)));
      },
      [this, application, fields, before](const VXDirectoryPickerResult& result, bool shown) {
        const std::filesystem::path folder = result.directory();
        const auto it = picked().find(fields->cookieKey);
        *before = it == picked().end() ? Remembered() : Remembered(it->second);
        // The old entry has to be saved before this assignment overwrites it. The map is updated
        // even when shown is false; only the texts and the rebuild depend on that flag.
        picked()[fields->cookieKey] = {DirectoryExtension::getName(folder),
                                       DirectoryExtension::resolvedPath(folder)};
        if (shown) {
          shownText_ = DirectoryExtension::getName(folder);
          tooltipText_ = DirectoryExtension::resolvedPath(folder);
          rebuild_();
        }
        // The owner is told only after the cookie has been written.
        return application->setCookie(fields->cookieKey, folder.string()).then([fields, folder] {
          if (fields->onChanged) fields->onChanged(folder);
        });
      },
      [this, fields, before](bool shown) {
        if (!*before) return;
        const Remembered& remembered = **before;
        if (remembered) {
          picked()[fields->cookieKey] = *remembered;
        } else {
          // For a first pick under a key the inner optional is empty, so the entry is removed
          // rather than left with empty texts.
          picked().erase(fields->cookieKey);
        }
        if (shown) {
          shownText_ = remembered ? remembered->first : std::string();
          tooltipText_ = remembered ? remembered->second : std::string();
        }
      },
      fields->onError);
}
