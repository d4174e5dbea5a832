/*
 * Shows the three inputs of the packing-slip form, the project root, the pakketverdeling with its
 * sheet, and the rittenlijst, and passes each choice to the shared form model. The selectors call
 * the static ON_ handlers, which change the model. The state's notifier drives a rebuild request,
 * and build then brings the widgets in line with the model again. The inputs open in order: the
 * pakketverdeling needs a project root, the rittenlijst needs the model's file.
 */
#include "kovaslip/my_form.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "kova_stack_generator/kova_stack_generator_text.hpp"
#include "kovaslip/kova_duvivedor_text.hpp"
#include "kovaslip/my_form_parameters_provider.hpp"
#include "pkg_core/async/microtask.hpp"
#include "pkg_core/directory_extension.hpp"
#include "pkg_core/file_error.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_simple_runner/busy_provider.hpp"
#include "pkg_simple_runner/gui_file.hpp"
#include "pkg_simple_runner/runner_event_bus.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/user_notice.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"
#include "pkg_state_management/vx_consumer_state.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_state_management/vx_rebuild_request.hpp"
#include "pkg_widgets/dropdown_selection.hpp"
#include "pkg_widgets/vx_single_directory_selector.hpp"
#include "pkg_widgets/vx_single_file_selector.hpp"

namespace {

constexpr int kSheetDropdownWidth = 350;

// Throws when the provided model is of another type, so callers can use the result without a null
// check.
std::shared_ptr<MyFormParametersProvider> formOf(const VXContext& context) {
  auto form = std::dynamic_pointer_cast<MyFormParametersProvider>(
      VXProvider::of<FormParametersProvider>(context));
  if (!form) throw vx::StateError("MyForm: the provided form model is not the packing-slip form");
  return form;
}

void fireClear(const VXContext& context) {
  VXProvider::of<RunnerEventBus>(context)->fire(ClearEvent{});
}

// The navigator's context where one exists: the form model validates there.
VXContext validationContext(const VXContext& fallback) {
  const auto& navigator = navigatorKey().currentContext();
  return navigator ? *navigator : fallback;
}

}  // namespace

// Picks the user's text by the type of the error, which is rethrown here just to be sorted by the
// catch clauses. In the last clause a reason that already starts with the label is used as it is,
// so the label is not said twice. The plain reason goes along to UserNotice as well.
void MyForm::reportRefusedChoice(const VXContext& context, const std::string& label,
                                 std::exception_ptr error) {
  const std::string reason = vx::exceptionText(error);
  std::string text;
  try {
    std::rethrow_exception(error);
  } catch (const GuiFileError& e) {
    // The saved form is named with what is wrong in it; the parser's details go to the log only.
    text = UserNotice::guiFileText(SimpleRunnerText::of(context), e, label);
  } catch (const vx::FileError& e) {
    // A file of the program's own (the preferences) that the choice needed.
    const SimpleRunnerText& texts = SimpleRunnerText::of(context);
    text = KovaDuvivedorText::of(context).notTaken() + label + ": " + e.file() + " (" +
           texts.systemReason(e.code(), reason) + "). " + texts.remedy(e.code());
  } catch (...) {
    // The reason names the file; the label says which input it was meant for.
    text = KovaDuvivedorText::of(context).notTaken() +
           (reason.rfind(label, 0) == 0 ? reason : label + ": " + reason);
  }
  UserNotice::show(context, text, reason);
}

const std::vector<std::string>& MyForm::extensions() {
  return vx::Spreadsheet::getSupportedFileExtensions();
}

// A folder named "Week12" gives "duvivedor_week12.md" inside that folder; only the file name is
// lowercased, the folder's path keeps its case.
std::filesystem::path MyForm::baseFileFor(const std::filesystem::path& folder) {
  std::string name = DirectoryExtension::getName(folder);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folder / ("duvivedor_" + name + ".md");
}

void MyForm::ON_ProjectRootSelected(const VXContext& context, const std::filesystem::path& folder) {
  auto form = formOf(context);
  fireClear(context);
  // The file is set before the root because restoring a saved form goes through fromJson, which
  // overwrites the project root. Set in this order, the folder just chosen wins, and if setFile
  // throws the old root stays.
  form->setFile(baseFileFor(folder));
  form->setProjectRoot(folder);
  form->doValidate(context);
}

void MyForm::ON_PakketVerdelingSelected(const VXContext& context,
                                        const std::optional<std::filesystem::path>& file) {
  // Clearing reaches this handler too, after ON_PakketVerdelingClear has done the work.
  if (!file) return;
  auto form = formOf(context);
  fireClear(context);
  form->setPakketVerdeling(*file, validationContext(context));
  form->doValidate(context);
}

void MyForm::ON_PakketVerdelingClear(const VXContext& context) {
  auto form = formOf(context);
  fireClear(context);
  // Passing no file makes the model drop the chosen sheet and the list of sheets too.
  form->setPakketVerdeling(std::nullopt, validationContext(context));
  form->doValidate(context);
}

void MyForm::ON_PakketVerdelingSheetSelected(const VXContext& context,
                                             const std::optional<std::string>& sheet) {
  auto form = formOf(context);
  fireClear(context);
  // The model ignores a sheet equal to the current one, so choosing it again causes no rebuild
  // from here.
  form->setPakketVerdelingSheet(sheet);
  form->doValidate(context);
}

void MyForm::ON_RittenlijstSelected(const VXContext& context,
                                    const std::optional<std::filesystem::path>& file) {
  if (!file) return;
  // No validation follows, as isValid does not look at the rittenlijst.
  formOf(context)->setRittenlijst(*file);
  fireClear(context);
}

void MyForm::ON_RittenlijstClear(const VXContext& context) {
  auto form = formOf(context);
  form->setRittenlijst(std::nullopt);
  form->doValidate(context);
}

// The order matters: the state is initialised and given its dependencies before the rebuild
// request attaches to its notifier, and the first build is called directly instead of waiting for
// a notification.
MyForm::MyForm(const VXContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
      context_(context),
      model_(formOf(context)),
      state_(VXConsumerState<FormParametersProvider, BusyProvider>::create()) {
  set_margin_start(10);
  set_margin_end(10);
  set_margin_top(10);
  set_margin_bottom(10);
  state_->initState();
  state_->didChangeDependencies(context_);
  request_ = std::make_unique<VXRebuildRequest>(state_->notifier(), [this] { build(); });
  build();
  show_all();
}

MyForm::~MyForm() {
  // The request goes first: its callback holds this form and it was made on the state's notifier,
  // so it must be gone before the state is disposed of.
  request_.reset();
  state_->dispose();
}

// Puts a widget at a fixed place in the box, removing the one in the slot if there is one. Callers
// pass a local slot, because a pointer to a derived widget cannot bind to this reference, and
// store the typed pointer themselves.
void MyForm::replace(Gtk::Widget*& slot, Gtk::Widget* replacement, int position) {
  if (slot != nullptr) {
    remove(*slot);
    // A managed widget taken out of its container has no parent left to delete it, so that is done
    // here.
    delete slot;
  }
  slot = replacement;
  pack_start(*replacement, Gtk::PACK_SHRINK);
  // pack_start appends at the end, so a replaced selector has to be moved back to its position.
  reorder_child(*replacement, position);
  // The constructor's show_all does not reach widgets made in later builds.
  replacement->show_all();
}

// Handed to the pakketverdeling selector as a builder. It returns null while no file is chosen,
// and otherwise offers the model's sheets, or an empty list while these are not known.
Gtk::Widget* MyForm::buildSheetDropdown() {
  sheetDropdown_ = nullptr;
  if (!model_->pakketVerdeling()) return nullptr;
  const bool busy = VXProvider::of<BusyProvider>(context_)->busy();
  // The callback keeps its own copy of the context instead of a pointer to the form.
  const VXContext context = context_;
  DropdownSelectionFields<std::string> fields;
  fields.items = model_->pakketVerdelingSheets().value_or(std::vector<std::string>{});
  fields.selectedItem = model_->pakketVerdelingSheet();
  fields.isSameItem = [](const std::string& a, const std::string& b) { return a == b; };
  fields.mode = Mode::MENU;
  fields.popupSafeArea = PopupSafeArea{false, false, false, false};
  fields.disabled = busy || !model_->file();
  fields.onChanged = [context](std::optional<std::string> sheet) {
    ON_PakketVerdelingSheetSelected(context, sheet);
  };
  sheetDropdown_ = Gtk::manage(new DropdownSelection<std::string>(context_, std::move(fields)));
  sheetDropdown_->set_size_request(kSheetDropdownWidth, -1);
  sheetDropdown_->set_valign(Gtk::ALIGN_CENTER);
  return sheetDropdown_;
}

// Runs at construction and again on each rebuild request. A selector is made once and then updated
// in place, except that the two file selectors are replaced when their file changes.
void MyForm::build() {
  const auto& duvivedor = KovaDuvivedorText::of(context_);
  const auto& stackGenerator = KovaStackGeneratorText::of(context_);
  const bool busy = VXProvider::of<BusyProvider>(context_)->busy();
  const VXContext context = context_;
  const MyFormParametersProvider& form = *model_;

  VXSingleDirectorySelectorFields root;
  root.disabled = busy;
  root.label = duvivedor.projectRootLabel();
  root.hint = duvivedor.projectRootHint();
  root.cookieKey = "input.project.root";
  root.onChanged = [context](const std::filesystem::path& folder) {
    ON_ProjectRootSelected(context, folder);
  };
  // The label is copied into the callback because root itself is moved into the selector below.
  root.onError = [context, label = root.label](std::exception_ptr error) {
    reportRefusedChoice(context, label, error);
  };
  if (projectRoot_ == nullptr) {
    Gtk::Widget* slot = nullptr;
    auto* selector = Gtk::manage(new VXSingleDirectorySelector(context_, std::move(root)));
    replace(slot, selector, 0);
    projectRoot_ = selector;
  } else {
    projectRoot_->update(std::move(root));
  }

  VXSingleFileSelectorFields verdeling;
  verdeling.disabled = busy || !form.projectRoot();
  verdeling.label = duvivedor.pakketVerdelingLabel();
  verdeling.hint = duvivedor.pakketVerdelingHint();
  verdeling.cookieKey = "input.pakket.verdeling";
  verdeling.extensions = extensions();
  verdeling.file = form.pakketVerdeling();
  verdeling.onChanged = [context](const std::optional<std::filesystem::path>& file) {
    ON_PakketVerdelingSelected(context, file);
  };
  verdeling.onClear = [context] { ON_PakketVerdelingClear(context); };
  verdeling.onError = [context, label = verdeling.label](std::exception_ptr error) {
    reportRefusedChoice(context, label, error);
  };
  // A new identity for each file: a fresh selector shows the model's value, also after a restore.
  const std::string verdelingKey =
      "pakketverdeling_" + (form.pakketVerdeling() ? form.pakketVerdeling()->string() : "-");
  if (pakketVerdeling_ == nullptr || verdelingKey != pakketVerdelingKey_) {
    // Cleared before the new selector is made, since making it may already call buildSheetDropdown
    // and set this pointer. Clearing it afterwards would lose the new dropdown.
    sheetDropdown_ = nullptr;
    Gtk::Widget* slot = pakketVerdeling_;
    auto* selector = Gtk::manage(new VXSingleFileSelector(context_, std::move(verdeling),
                                                          [this] { return buildSheetDropdown(); }));
    replace(slot, selector, 1);
    pakketVerdeling_ = selector;
    pakketVerdelingKey_ = verdelingKey;
  } else {
    // With the same file the widget stays and just takes the new fields, for example when only the
    // busy state changed.
    pakketVerdeling_->update(std::move(verdeling));
  }

  VXSingleFileSelectorFields ritten;
  ritten.disabled = busy || !form.file();
  ritten.showFullPath = true;
  ritten.label = stackGenerator.rittenlijstLabel();
  ritten.hint = stackGenerator.rittenlijstHint();
  ritten.cookieKey = "rittenlijst.file";
  ritten.extensions = extensions();
  ritten.file = form.rittenlijst();
  ritten.onChanged = [context](const std::optional<std::filesystem::path>& file) {
    ON_RittenlijstSelected(context, file);
  };
  ritten.onClear = [context] { ON_RittenlijstClear(context); };
  ritten.onError = [context, label = ritten.label](std::exception_ptr error) {
    reportRefusedChoice(context, label, error);
  };
  const std::string rittenKey =
      "rittenlijst_" + (form.rittenlijst() ? form.rittenlijst()->string() : "-");
  // Same rule as above: going from no file to /data/r.xlsx changes the key from "rittenlijst_-" to
  // "rittenlijst_/data/r.xlsx", so the selector is made anew.
  if (rittenlijst_ == nullptr || rittenKey != rittenlijstKey_) {
    Gtk::Widget* slot = rittenlijst_;
    auto* selector = Gtk::manage(new VXSingleFileSelector(context_, std::move(ritten)));
    replace(slot, selector, 2);
    rittenlijst_ = selector;
    rittenlijstKey_ = rittenKey;
  } else {
    rittenlijst_->update(std::move(ritten));
  }
}
