#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pkg_simple_runner/form_parameters_provider.hpp"

// The packing-slip form: project root, distribution sheet and route list.
class MyFormParametersProvider : public FormParametersProvider {
 public:
  const std::optional<std::filesystem::path>& projectRoot() const { return projectRoot_; }
  const std::optional<std::filesystem::path>& pakketVerdeling() const { return pakketVerdeling_; }
  const std::optional<std::string>& pakketVerdelingSheet() const { return pakketVerdelingSheet_; }
  const std::optional<std::vector<std::string>>& pakketVerdelingSheets() const {
    return pakketVerdelingSheets_;
  }
  const std::optional<std::filesystem::path>& rittenlijst() const { return rittenlijst_; }

  // A file or folder handed in always counts as a change.
  void setProjectRoot(std::optional<std::filesystem::path> folder);
  // Reads the sheet names of the file, then holds it with no sheet chosen, notifies, stores the
  // names and validates in `context` (the navigator's). A file that cannot be read throws an
  // InputError naming it and changes nothing. Nothing unsets the file and its sheets.
  void setPakketVerdeling(std::optional<std::filesystem::path> file, const VXContext& context);
  void setPakketVerdelingSheets(std::optional<std::vector<std::string>> sheets);
  void setPakketVerdelingSheet(std::optional<std::string> sheet);
  void setRittenlijst(std::optional<std::filesystem::path> file);

  // Valid with a base file and a project root, and a sheet when a distribution file is set.
  // Puts the result into the context's MyFormIsValidProvider when one is provided.
  bool doValidate(const VXContext& context) override;
  bool isValid() const;

  nlohmann::ordered_json toJson() const override;
  void fromJson(nlohmann::ordered_json& map) override;

 private:
  std::optional<std::filesystem::path> projectRoot_;
  std::optional<std::filesystem::path> pakketVerdeling_;
  std::optional<std::string> pakketVerdelingSheet_;
  std::optional<std::vector<std::string>> pakketVerdelingSheets_;
  std::optional<std::filesystem::path> rittenlijst_;
};
