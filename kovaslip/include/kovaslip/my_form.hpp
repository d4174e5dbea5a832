#pragma once

#include <gtkmm/box.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg_state_management/vx_context.hpp"

class BusyProvider;
class FormParametersProvider;
class MyFormParametersProvider;
class VXRebuildRequest;
class VXSingleDirectorySelector;
class VXSingleFileSelector;
template <class... Ts>
class VXConsumerState;
template <class T>
class DropdownSelection;

// The application's input form: the project root, the package distribution with its sheet and
// the route list, over the provided form model. It holds no state of its own: it builds its three
// inputs again whenever the form model or the busy state changes, in the current language.
class MyForm : public Gtk::Box {
 public:
  explicit MyForm(const VXContext& context);
  ~MyForm() override;

  // The spreadsheet layer's extensions, offered by both file choosers.
  static const std::vector<std::string>& extensions();
  // "duvivedor_" + the folder's name in lower case + ".md", inside the folder.
  static std::filesystem::path baseFileFor(const std::filesystem::path& folder);

  // The handlers of the inputs; `context` must provide the form model and the event bus.
  static void ON_ProjectRootSelected(const VXContext& context, const std::filesystem::path& folder);
  static void ON_PakketVerdelingSelected(const VXContext& context,
                                         const std::optional<std::filesystem::path>& file);
  static void ON_PakketVerdelingClear(const VXContext& context);
  static void ON_PakketVerdelingSheetSelected(const VXContext& context,
                                              const std::optional<std::string>& sheet);
  static void ON_RittenlijstSelected(const VXContext& context,
                                     const std::optional<std::filesystem::path>& file);
  static void ON_RittenlijstClear(const VXContext& context);

  // A choice of the input `label` that failed (its file refused, the preferences unreadable): a
  // red notice with the reason on screen and a log line; the form and the selector keep the
  // earlier choice.
  static void reportRefusedChoice(const VXContext& context, const std::string& label,
                                  std::exception_ptr error);

  VXSingleDirectorySelector& projectRootSelector() { return *projectRoot_; }
  VXSingleFileSelector& pakketVerdelingSelector() { return *pakketVerdeling_; }
  VXSingleFileSelector& rittenlijstSelector() { return *rittenlijst_; }
  // The sheet dropdown while a distribution file is set, else nothing.
  DropdownSelection<std::string>* sheetDropdown() { return sheetDropdown_; }

 private:
  void build();
  Gtk::Widget* buildSheetDropdown();
  void replace(Gtk::Widget*& slot, Gtk::Widget* replacement, int position);

  VXContext context_;
  std::shared_ptr<MyFormParametersProvider> model_;
  std::shared_ptr<VXConsumerState<FormParametersProvider, BusyProvider>> state_;
  std::unique_ptr<VXRebuildRequest> request_;
  VXSingleDirectorySelector* projectRoot_ = nullptr;
  VXSingleFileSelector* pakketVerdeling_ = nullptr;
  VXSingleFileSelector* rittenlijst_ = nullptr;
  DropdownSelection<std::string>* sheetDropdown_ = nullptr;
  std::string pakketVerdelingKey_;
  std::string rittenlijstKey_;
};
