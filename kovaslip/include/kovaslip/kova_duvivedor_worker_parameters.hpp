/*
 * Extends the runner's general worker parameters with the paths, sheet name and texts of a run.
 * Paths and names are held by value, so later changes in the form do not reach a running job. The
 * two text objects are only pointed to and must outlive the run.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "kova_stack_generator/kova_stack_generator_text.hpp"
#include "kovaslip/kova_duvivedor_text.hpp"
#include "pkg_simple_runner/worker_parameters.hpp"

// The inputs of one packing-slip run, copied to the worker thread.
struct KovaDuvivedorWorkerParameters : WorkerParameters {
  KovaDuvivedorWorkerParameters(const WorkerParameters& base, std::filesystem::path baseFile,
                                std::filesystem::path projectRoot,
                                std::optional<std::filesystem::path> pakketVerdeling,
                                std::optional<std::string> pakketVerdelingSheet,
                                std::optional<std::filesystem::path> rittenlijst,
                                const KovaDuvivedorText& duvivedorText,
                                const KovaStackGeneratorText& stackGeneratorText)
      : WorkerParameters(base),
        baseFile(std::move(baseFile)),
        projectRoot(std::move(projectRoot)),
        pakketVerdeling(std::move(pakketVerdeling)),
        pakketVerdelingSheet(std::move(pakketVerdelingSheet)),
        rittenlijst(std::move(rittenlijst)),
        duvivedorText(&duvivedorText),
        stackGeneratorText(&stackGeneratorText) {}

  // Output names come from this path by changing its extension: duvivedor_noord.md leads to
  // duvivedor_noord.pdf in the same folder.
  std::filesystem::path baseFile;
  std::filesystem::path projectRoot;
  std::optional<std::filesystem::path> pakketVerdeling;
  // Has meaning only together with pakketVerdeling; the constructor does not check the pair.
  std::optional<std::string> pakketVerdelingSheet;
  std::optional<std::filesystem::path> rittenlijst;
  const KovaDuvivedorText* duvivedorText;
  const KovaStackGeneratorText* stackGeneratorText;
};
