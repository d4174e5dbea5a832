#include "pkg_simple_runner/gui_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string problemText(GuiFileError::Problem problem, const std::string& detail, int code,
                        const std::string& key, GuiFileError::Expected expected) {
  using P = GuiFileError::Problem;
  switch (problem) {
    case P::unreadable:
      return "cannot be read: " + std::string(std::strerror(code));
    case P::notRegularFile:
      return "is not a regular file (" + detail + ")";
    case P::tooLarge:
      return "is larger than " + std::to_string(kGuiFileLimit) + " bytes";
    case P::notJson:
      return "is not valid JSON (" + detail + ")";
    case P::notObject:
      return "holds no JSON object";
    case P::wrongType:
      return "the value of \"" + key + "\" is " + detail + ", expected " +
             (expected == GuiFileError::Expected::textList ? "a list of texts" : "a text");
    case P::nulInText:
      return "the value of \"" + key + "\" holds a NUL character (\\u0000)";
  }
  return detail;
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

std::string typeName(const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::string:
      return "a text";
    case nlohmann::ordered_json::value_t::boolean:
      return "a truth value";
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
    case nlohmann::ordered_json::value_t::number_float:
      return "a number";
    case nlohmann::ordered_json::value_t::array:
      return "a list";
    case nlohmann::ordered_json::value_t::object:
      return "an object";
    default:
      return "another value";
  }
}

// The text of a string value; "\u0000" decodes to a character that would cut a path short.
std::string textWithoutNul(const nlohmann::ordered_json& value, const std::string& key,
                           const std::filesystem::path& file) {
  std::string text = value.get<std::string>();
  if (text.find('\0') != std::string::npos) {
    throw GuiFileError(file, GuiFileError::Problem::nulInText, {}, 0, key);
  }
  return text;
}

}  // namespace

GuiFileError::GuiFileError(std::filesystem::path file, Problem problem, std::string detail,
                           int code, std::string key, Expected expected)
    : vx::Exception(file.string() + ": " + problemText(problem, detail, code, key, expected)),
      file_(std::move(file)),
      problem_(problem),
      detail_(std::move(detail)),
      code_(code),
      key_(std::move(key)),
      expected_(expected) {}

std::optional<std::string> readGuiFileText(const std::filesystem::path& file) {
  using P = GuiFileError::Problem;
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (in.fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw GuiFileError(file, P::unreadable, {}, errno);
  }
  struct stat status {};
  if (::fstat(in.fd, &status) != 0) throw GuiFileError(file, P::unreadable, {}, errno);
  if (!S_ISREG(status.st_mode)) throw GuiFileError(file, P::notRegularFile, kindOf(status.st_mode));
  if (static_cast<std::uintmax_t>(status.st_size) > kGuiFileLimit) {
    throw GuiFileError(file, P::tooLarge, {});
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw GuiFileError(file, P::unreadable, {}, errno);
    }
    if (got == 0) break;
    // The file may grow while it is read.
    if (text.size() + static_cast<std::size_t>(got) > kGuiFileLimit) {
      throw GuiFileError(file, P::tooLarge, {});
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

nlohmann::ordered_json parseGuiText(const std::string& text, const std::filesystem::path& file) {
  using P = GuiFileError::Problem;
  nlohmann::ordered_json map;
  try {
    map = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::ordered_json::parse_error& e) {
    // The position only: the parser's own message quotes the bytes it read.
    throw GuiFileError(file, P::notJson, "error at byte " + std::to_string(e.byte));
  } catch (const nlohmann::ordered_json::exception&) {
    throw GuiFileError(file, P::notJson, "not decodable");
  }
  if (!map.is_object()) throw GuiFileError(file, P::notObject, {});
  return map;
}

std::optional<std::string> guiText(const nlohmann::ordered_json& map, const std::string& key,
                                   const std::filesystem::path& file) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    throw GuiFileError(file, GuiFileError::Problem::wrongType, typeName(*it), 0, key,
                       GuiFileError::Expected::text);
  }
  return textWithoutNul(*it, key, file);
}

std::optional<std::vector<std::string>> guiTextList(const nlohmann::ordered_json& map,
                                                    const std::string& key,
                                                    const std::filesystem::path& file) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  auto wrong = [&](const std::string& found) {
    return GuiFileError(file, GuiFileError::Problem::wrongType, found, 0, key,
                        GuiFileError::Expected::textList);
  };
  if (!it->is_array()) throw wrong(typeName(*it));
  std::vector<std::string> list;
  list.reserve(it->size());
  for (const auto& item : *it) {
    if (!item.is_string()) throw wrong("a list holding " + typeName(item));
    list.push_back(textWithoutNul(item, key, file));
  }
  return list;
}
