#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "pkg_core/vx_exception.hpp"

// A ".gui" form-state file that cannot be taken. Its message (for the log) names the file and
// the reason; parser positions are in it, bytes of the file never are. The fields let the form
// word a notice in the page's language.
class GuiFileError : public vx::Exception {
 public:
  enum class Problem {
    unreadable,
    notRegularFile,
    tooLarge,
    notJson,
    notObject,
    wrongType,
    // A text holding the character U+0000 (written "\u0000"): no path can hold it, and the
    // system would take only what stands before it.
    nulInText
  };
  enum class Expected { none, text, textList };

  GuiFileError(std::filesystem::path file, Problem problem, std::string detail, int code = 0,
               std::string key = {}, Expected expected = Expected::none);

  const std::filesystem::path& file() const { return file_; }
  Problem problem() const { return problem_; }
  // The system's error number of an unreadable file, else 0.
  int code() const { return code_; }
  // The key whose value has the wrong type, and the type it should have had.
  const std::string& key() const { return key_; }
  Expected expected() const { return expected_; }
  // The same error about another file (field readers do not know the file they read from).
  GuiFileError inFile(std::filesystem::path file) const {
    return GuiFileError(std::move(file), problem_, detail_, code_, key_, expected_);
  }

 private:
  std::filesystem::path file_;
  Problem problem_;
  std::string detail_;
  int code_;
  std::string key_;
  Expected expected_;
};

// A real form state is a few hundred bytes; anything larger is not one.
inline constexpr std::uintmax_t kGuiFileLimit = 1024 * 1024;

// The text of the ".gui" file, or nothing when there is none. Only a regular file (links
// followed) of at most kGuiFileLimit bytes is read; it is opened without blocking, so a FIFO or a
// device is refused at once. Everything else throws GuiFileError.
std::optional<std::string> readGuiFileText(const std::filesystem::path& file);

// The JSON object of a ".gui" text; anything else throws GuiFileError.
nlohmann::ordered_json parseGuiText(const std::string& text, const std::filesystem::path& file);

// A field of a ".gui" object: absent or null gives nothing, a value of another type throws
// GuiFileError naming the key and the type it should have, a text holding U+0000 one naming the
// key.
std::optional<std::string> guiText(const nlohmann::ordered_json& map, const std::string& key,
                                   const std::filesystem::path& file);
std::optional<std::vector<std::string>> guiTextList(const nlohmann::ordered_json& map,
                                                    const std::string& key,
                                                    const std::filesystem::path& file);
