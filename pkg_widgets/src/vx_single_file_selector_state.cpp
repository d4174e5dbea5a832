/*
 * Holds the texts of a file selector and carries out picking and clearing. A pick starts from the
 * current file or else the remembered folder, climbs to the nearest existing folder, and opens the
 * chooser there. An accepted file is shown first, then stored in two cookies, and finally passed
 * to the owner; the earlier texts are kept so that they can be shown again if the choice is not
 * taken.
 */
#include "pkg_widgets/vx_single_file_selector_state.hpp"

#include <algorithm>

#include "pkg_core/directory_extension.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_core_ui/i_application.hpp"
#include "pkg_core_ui/vx_file_picker.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "selector_choice.hpp"

// Climbs from the start text to the nearest existing folder. If only /data exists,
// "/data/old/x.txt" is tried, then "/data/old", then "/data", which is returned. An empty text
// means the current folder, ".".
std::filesystem::path selectorStartFolder(const std::string& startText) {
  std::filesystem::path folder = startText;
  while (true) {
    std::error_code ec;
    // The overload with an error code answers false for a missing or unreadable path instead of
    // throwing, so the climb goes on.
    if (std::filesystem::is_directory(folder.empty() ? "." : folder, ec)) break;
    const std::string resolved = DirectoryExtension::resolvedPath(folder);
    const auto parts = std::count(resolved.begin(), resolved.end(), '/') + 1;
    if (parts <= 1) break;
    const std::filesystem::path parent =
        folder.has_parent_path() ? folder.parent_path() : std::filesystem::path(".");
    // The parent of "/" is "/" itself, and a bare name leads to "."; without this test the loop
    // could repeat on the same folder for ever.
    if (parent == folder) break;
    folder = parent;
  }
  return folder.empty() ? std::filesystem::path(".") : folder;
}

VXSingleFileSelectorState::VXSingleFileSelectorState(VXSingleFileSelectorFields fields,
                                                     std::function<void()> rebuild)
    : fields_(std::move(fields)), rebuild_(std::move(rebuild)) {
  updateText();
}

void VXSingleFileSelectorState::didUpdateWidget(VXSingleFileSelectorFields fields) {
  fields_ = std::move(fields);
  updateText();
}

std::string VXSingleFileSelectorState::textOf(const std::filesystem::path& file) const {
  return fields_.showFullPath ? file.string() : FileExtension::getName(file);
}

void VXSingleFileSelectorState::updateText() {
  // An unset file leaves the texts as they are.
  if (!fields_.file) return;
  shownText_ = textOf(*fields_.file);
  tooltipText_ = FileExtension::resolvedPath(*fields_.file);
}

vx::Future<void> VXSingleFileSelectorState::ON_Select(const VXContext& context) {
  auto application = VXProvider::of<IApplication>(context);
  // A file set by the owner takes precedence over the cookie and is wrapped in a ready future, so
  // both cases continue alike.
  vx::Future<std::string> startText = fields_.file
                                          ? vx::Future<std::string>::value(fields_.file->string())
                                          : application->getCookie(fields_.cookieKey);
  // The preference writes and the caller's callback always follow a choice, shown or not.
  auto fields = std::make_shared<VXSingleFileSelectorFields>(fields_);
  // What was shown before the chooser's answer, shown again when the choice is not taken.
  struct Before {
    std::string shownText;
    std::string tooltipText;
    std::optional<std::filesystem::path> lastPicked;
  };
  // Stays empty until a choice has been shown, which tells the restoring callback below that there
  // is nothing to put back.
  auto before = std::make_shared<std::optional<Before>>();
  return SelectorChoice::choose<VXFilePickerResult>(
      {mounted_, &picking_, rebuild_}, std::move(startText),
      [fields](const std::string& start) {
        const std::string initial = DirectoryExtension::resolvedPath(selectorStartFolder(start));
        return VXFilePicker::pick(fields->extensions, fields->hint, initial);
      },
      [this, application, fields, before](const VXFilePickerResult& result, bool shown) {
        const std::filesystem::path file = result.path();
        if (shown) {
          *before = Before{shownText_, tooltipText_, lastPicked_};
          lastPicked_ = file;
          shownText_ = textOf(file);
          tooltipText_ = FileExtension::resolvedPath(file);
          rebuild_();
        }
        // Picking /srv/a/b.txt stores "/srv/a" under the cookie key and the full path under the
        // key with ".file" added. The steps are chained, so onChanged runs after both writes.
        return application->setCookie(fields->cookieKey, file.parent_path().string())
            .then([application, fields, file] {
              return application->setCookie(fields->cookieKey + ".file", file.string());
            })
            .then([fields, file] {
              if (fields->onChanged) fields->onChanged(file);
            });
      },
      [this, before](bool shown) {
        // When the choice was not shown, the texts were never changed and must be left alone.
        if (!shown || !*before) return;
        shownText_ = (*before)->shownText;
        tooltipText_ = (*before)->tooltipText;
        lastPicked_ = (*before)->lastPicked;
      },
      fields->onError);
}

void VXSingleFileSelectorState::ON_Clear() {
  shownText_.clear();
  tooltipText_.clear();
  rebuild_();
  // The copy keeps the callbacks alive and unchanged if one of them gives the selector new fields,
  // which would replace fields_ during the call.
  const VXSingleFileSelectorFields fields = fields_;
  try {
    if (fields.onClear) fields.onClear();
    if (fields.onChanged) fields.onChanged(std::nullopt);
  } catch (...) {
    // Without an error handler the exception goes on to the caller. If onClear throws, onChanged
    // is not called.
    if (!fields.onError) throw;
    fields.onError(std::current_exception());
  }
}
