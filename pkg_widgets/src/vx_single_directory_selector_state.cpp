#include "pkg_widgets/vx_single_directory_selector_state.hpp"

#include "pkg_core/directory_extension.hpp"
#include "pkg_core_ui/i_application.hpp"
#include "pkg_core_ui/vx_directory_picker.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/vx_single_file_selector_state.hpp"

VXSingleDirectorySelectorState::VXSingleDirectorySelectorState(
    VXSingleDirectorySelectorFields fields, std::function<void()> rebuild)
    : fields_(std::move(fields)), rebuild_(std::move(rebuild)) {}

vx::Future<void> VXSingleDirectorySelectorState::ON_Select(const VXContext& context) {
  auto application = VXProvider::of<IApplication>(context);
  std::weak_ptr<bool> mounted = mounted_;
  auto shown = [mounted] {
    auto alive = mounted.lock();
    return alive && *alive;
  };
  auto fields = std::make_shared<VXSingleDirectorySelectorFields>(fields_);
  return application->getCookie(fields->cookieKey)
      .then([this, shown, application, fields](const std::string& start) {
        if (!shown()) return vx::Future<void>::value();
        picking_ = true;
        rebuild_();
        return VXDirectoryPicker::pick(DirectoryExtension::resolvedPath(selectorStartFolder(start)))
            .then([this, shown, application, fields](const VXDirectoryPickerResult& result) {
              if (shown()) {
                picking_ = false;
                rebuild_();
              }
              if (result.isEmpty()) return vx::Future<void>::value();
              const std::filesystem::path folder = result.directory();
              if (shown()) {
                shownText_ = DirectoryExtension::getName(folder);
                tooltipText_ = DirectoryExtension::resolvedPath(folder);
                rebuild_();
              }
              return application->setCookie(fields->cookieKey, folder.string())
                  .then([fields, folder] {
                    if (fields->onChanged) fields->onChanged(folder);
                  });
            });
      });
}
