#include "pkg_widgets/vx_single_file_selector_state.hpp"

#include <algorithm>

#include "pkg_core/directory_extension.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_core_ui/i_application.hpp"
#include "pkg_core_ui/vx_file_picker.hpp"
#include "pkg_state_management/vx_provider.hpp"

std::filesystem::path selectorStartFolder(const std::string& startText) {
  std::filesystem::path folder = startText;
  while (true) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder.empty() ? "." : folder, ec)) break;
    const std::string resolved = DirectoryExtension::resolvedPath(folder);
    const auto parts = std::count(resolved.begin(), resolved.end(), '/') + 1;
    if (parts <= 1) break;
    const std::filesystem::path parent =
        folder.has_parent_path() ? folder.parent_path() : std::filesystem::path(".");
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
  vx::Future<std::string> startText = fields_.file
                                          ? vx::Future<std::string>::value(fields_.file->string())
                                          : application->getCookie(fields_.cookieKey);
  std::weak_ptr<bool> mounted = mounted_;
  auto shown = [mounted] {
    auto alive = mounted.lock();
    return alive && *alive;
  };
  // The state outlives no result: every step checks that it is still shown before touching it,
  // except the preference writes and the caller's callback, which a choice always gets.
  auto fields = std::make_shared<VXSingleFileSelectorFields>(fields_);
  // What was shown before the chooser's answer, shown again when the choice is not taken.
  struct Before {
    std::string shownText;
    std::string tooltipText;
    std::optional<std::filesystem::path> lastPicked;
  };
  auto before = std::make_shared<std::optional<Before>>();
  return startText
      .then([this, shown, application, fields, before](const std::string& start) {
        if (!shown()) return vx::Future<void>::value();
        picking_ = true;
        rebuild_();
        const std::string initial = DirectoryExtension::resolvedPath(selectorStartFolder(start));
        return VXFilePicker::pick(fields->extensions, fields->hint, initial)
            .then([this, shown, application, fields, before](const VXFilePickerResult& result) {
              if (shown()) {
                picking_ = false;
                rebuild_();
              }
              if (result.isEmpty()) return vx::Future<void>::value();
              const std::filesystem::path file = result.path();
              if (shown()) {
                *before = Before{shownText_, tooltipText_, lastPicked_};
                lastPicked_ = file;
                shownText_ = textOf(file);
                tooltipText_ = FileExtension::resolvedPath(file);
                rebuild_();
              }
              return application->setCookie(fields->cookieKey, file.parent_path().string())
                  .then([application, fields, file] {
                    return application->setCookie(fields->cookieKey + ".file", file.string());
                  })
                  .then([fields, file] {
                    if (fields->onChanged) fields->onChanged(file);
                  });
            });
      })
      .catchError([this, shown, fields, before](std::exception_ptr error) {
        if (shown()) {
          picking_ = false;
          if (*before) {
            shownText_ = (*before)->shownText;
            tooltipText_ = (*before)->tooltipText;
            lastPicked_ = (*before)->lastPicked;
          }
          rebuild_();
        }
        if (!fields->onError) std::rethrow_exception(error);
        fields->onError(error);
      });
}

void VXSingleFileSelectorState::ON_Clear() {
  shownText_.clear();
  tooltipText_.clear();
  rebuild_();
  const VXSingleFileSelectorFields fields = fields_;
  try {
    if (fields.onClear) fields.onClear();
    if (fields.onChanged) fields.onChanged(std::nullopt);
  } catch (...) {
    if (!fields.onError) throw;
    fields.onError(std::current_exception());
  }
}
