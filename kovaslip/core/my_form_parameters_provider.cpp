/*
 * Holds the values of the packing-slip form, tells listeners when they change, and saves and
 * restores them as JSON. The setters notify, while fromJson writes the fields directly. The
 * pakketverdeling, its sheet list and the chosen sheet belong together: a new file drops the old
 * sheet, and the form is not valid again until a sheet is chosen.
 */
#include "kovaslip/my_form_parameters_provider.hpp"

#include <nlohmann/json.hpp>

#include "kovaslip/input_error.hpp"
#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_simple_runner/gui_file.hpp"
#include "pkg_simple_runner/my_form_is_valid_provider.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"
#include "pkg_state_management/vx_provider.hpp"

namespace {

// A missing path becomes a JSON null, so its key is still written.
nlohmann::ordered_json pathOrNull(const std::optional<std::filesystem::path>& p) {
  return p ? nlohmann::ordered_json(FileExtension::resolvedPath(*p)) : nlohmann::ordered_json();
}

std::optional<std::filesystem::path> pathFrom(const nlohmann::ordered_json& map, const char* key) {
  // The file is named by the form's setFile, which knows which ".gui" it read.
  const auto text = guiText(map, key, {});
  if (!text) return std::nullopt;
  return std::filesystem::path(*text);
}

}  // namespace

void MyFormParametersProvider::setProjectRoot(std::optional<std::filesystem::path> folder) {
  projectRoot_ = std::move(folder);
  notifyListeners();
}

void MyFormParametersProvider::setPakketVerdeling(std::optional<std::filesystem::path> file,
                                                  const VXContext& context) {
  if (!file) {
    pakketVerdeling_.reset();
    pakketVerdelingSheet_.reset();
    pakketVerdelingSheets_.reset();
    notifyListeners();
    return;
  }
  // The sheets are read before anything changes: a file the reader refuses leaves the form with
  // its earlier distribution and sheet, the ones the form shows.
  const auto texts = VXProvider::maybeOf<KovaDuvivedorText>(context);
  // Without provided texts, the English ones supply the label and language for a reading error.
  const KovaDuvivedorText& shown =
      texts ? *texts : static_cast<const KovaDuvivedorText&>(KovaDuvivedorTextEn::instance());
  const std::string label = shown.pakketVerdelingLabel();
  std::vector<std::string> sheets = readInput(label, *file, shown.isDutch(), [&] {
    vx::Spreadsheet spreadsheet(*file);
    spreadsheet.readSync();
    return spreadsheet.getSheets();
  });
  pakketVerdeling_ = std::move(file);
  // The old sheet name belonged to the previous file. Listeners are told of the new file first,
  // with no sheets yet.
  pakketVerdelingSheet_.reset();
  pakketVerdelingSheets_.reset();
  notifyListeners();
  // The list was just reset, so this differs even when the file has no sheets, and listeners are
  // notified a second time.
  setPakketVerdelingSheets(std::move(sheets));
  doValidate(context);
}

void MyFormParametersProvider::setPakketVerdelingSheets(
    std::optional<std::vector<std::string>> sheets) {
  // An unchanged value stops here, which spares listeners a needless rebuild.
  if (sheets == pakketVerdelingSheets_) return;
  pakketVerdelingSheets_ = std::move(sheets);
  notifyListeners();
}

void MyFormParametersProvider::setPakketVerdelingSheet(std::optional<std::string> sheet) {
  if (sheet == pakketVerdelingSheet_) return;
  pakketVerdelingSheet_ = std::move(sheet);
  notifyListeners();
}

void MyFormParametersProvider::setRittenlijst(std::optional<std::filesystem::path> file) {
  rittenlijst_ = std::move(file);
  notifyListeners();
}

// The pakketverdeling is optional, but once it is set a sheet is required. A file and project root
// alone are enough; adding a pakketverdeling without a sheet makes the form invalid.
bool MyFormParametersProvider::isValid() const {
  return file() && projectRoot_ && (!pakketVerdeling_ || pakketVerdelingSheet_);
}

// Passes the result on to the validity provider where the context has one; the return value is the
// same either way.
bool MyFormParametersProvider::doValidate(const VXContext& context) {
  const bool valid = isValid();
  if (auto provider = VXProvider::maybeOf<MyFormIsValidProvider>(context))
    provider->setValid(valid);
  return valid;
}

// Extends the base class's map. The keys must match those fromJson reads, including the capital L
// in "rittenLijst".
nlohmann::ordered_json MyFormParametersProvider::toJson() const {
  nlohmann::ordered_json map = FormParametersProvider::toJson();
  map["projectRoot"] = pathOrNull(projectRoot_);
  map["pakketVerdeling"] = pathOrNull(pakketVerdeling_);
  map["pakketVerdelingSheets"] = pakketVerdelingSheets_
                                     ? nlohmann::ordered_json(*pakketVerdelingSheets_)
                                     : nlohmann::ordered_json();
  map["pakketVerdelingSheet"] = pakketVerdelingSheet_
                                    ? nlohmann::ordered_json(*pakketVerdelingSheet_)
                                    : nlohmann::ordered_json();
  map["rittenLijst"] = pathOrNull(rittenlijst_);
  return map;
}

void MyFormParametersProvider::fromJson(nlohmann::ordered_json& map) {
  // Field by field, like the base: a value of the wrong type stops here, and the form's setFile
  // puts back what was set before it.
  FormParametersProvider::fromJson(map);
  projectRoot_ = pathFrom(map, "projectRoot");
  pakketVerdeling_ = pathFrom(map, "pakketVerdeling");
  pakketVerdelingSheets_ = guiTextList(map, "pakketVerdelingSheets", {});
  pakketVerdelingSheet_ = guiText(map, "pakketVerdelingSheet", {});
  rittenlijst_ = pathFrom(map, "rittenLijst");
}
