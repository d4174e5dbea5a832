#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "kova_stack_generator/aflever_volgorde.hpp"
#include "kova_stack_generator/kova_stack_generator_text.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"

// Reads the route list's first sheet into delivery-order entries.
class RittenlijstReader {
 public:
  RittenlijstReader(std::optional<std::filesystem::path> file, const KovaStackGeneratorText& texts,
                    const SimpleRunnerText& runnerText)
      : file_(std::move(file)), texts_(texts), runnerText_(runnerText) {}

  // Empty without a file; throws when the file is missing, unreadable or lacks a required header.
  std::vector<AfleverVolgorde> read() const;

 private:
  std::optional<std::filesystem::path> file_;
  const KovaStackGeneratorText& texts_;
  const SimpleRunnerText& runnerText_;
};
