#include "kovaslip/input_error.hpp"

namespace {

std::string messageOf(const std::string& label, const std::filesystem::path& file,
                      const std::string& problem) {
  if (problem.find(file.string()) != std::string::npos) return label + ": " + problem;
  return label + " (" + file.string() + "): " + problem;
}

}  // namespace

InputError::InputError(const std::string& label, const std::filesystem::path& file,
                       const std::string& problem)
    : vx::Exception(messageOf(label, file, problem)) {}

InputError InputError::notFound(const SimpleRunnerText& runner, const std::string& label,
                                const std::string& files) {
  return InputError(runner.fileNotFound(label + ": " + files));
}

void requireInputFile(const SimpleRunnerText& runner, const std::string& label,
                      const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) throw InputError::notFound(runner, label, file.string());
}
