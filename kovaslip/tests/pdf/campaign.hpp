// A campaign folder for whole runs of the job with the bundle's engine and fonts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_text_nl.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"
#include "kvtest/temp_dir.hpp"

namespace {

// The engine and its fonts from the bundle, as the installed program finds them.
inline void useBundle() {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  ASSERT_NE(bundle, nullptr) << "run through ctest";
  setenv("PKG_PDFLIB", (std::string(bundle) + "/data/assets/packages/pkg_pdflib").c_str(), 1);
}

struct Store {
  std::string number, name, route;
};

// A project with one order export listing `stores` in delivery order.
struct Campaign {
  kvtest::TempDir dir{"stickers"};
  std::shared_ptr<WorkerMessageQueue> queue = std::make_shared<WorkerMessageQueue>();

  std::filesystem::path root() const { return dir / "Campagne12"; }
  std::filesystem::path sheet() const { return root() / "stickers_campagne12.pdf"; }
  std::filesystem::path slip() const { return root() / "duvivedor_campagne12.pdf"; }

  void write(const std::vector<Store>& stores) {
    std::string text =
        "Filiaalspecifiek:\tja\t\t\t\t\t\tposter\tend\nFormaat:\tA3\t\t\t\t\t\tA2\tend\n"
        "Info:\t12_2025, campagne\t\t\t\t\t\tart1\tend\nLot:\t\t\t\t\t\t\t\tend\n"
        "nr\tnaam\t\t\t\tvolgorde\trit\t\tend\n";
    for (std::size_t i = 0; i < stores.size(); ++i) {
      char order[32];
      std::snprintf(order, sizeof order, "01_%04d", static_cast<int>(i + 1));
      text += stores[i].number + "\t" + stores[i].name + "\t\t\t\t" + order + "\t" +
              stores[i].route + "\t\tend\n";
    }
    dir.write("Campagne12/orders/a.xml", "");
    dir.write("Campagne12/orders/a.tsv", text);
  }

  // The job, with the packing slip when `slip` is set (its layout has tests of its own).
  void runJob(bool slip = false, bool dutch = false) {
    WorkerParameters base(SendPort(queue), dutch ? static_cast<const SimpleRunnerText&>(
                                                       SimpleRunnerTextNl::instance())
                                                 : SimpleRunnerTextEn::instance());
    KovaDuvivedorWorkerParameters parameters(
        base, root() / "duvivedor_campagne12.md", root(), std::nullopt, std::nullopt, std::nullopt,
        dutch ? static_cast<const KovaDuvivedorText&>(KovaDuvivedorTextNl::instance())
              : KovaDuvivedorTextEn::instance(),
        dutch ? static_cast<const KovaStackGeneratorText&>(KovaStackGeneratorTextNl::instance())
              : KovaStackGeneratorTextEn::instance());
    KovaDuvivedorWorker worker(parameters);
    if (!slip) worker.pdfWriter = nullptr;
    worker.run();
  }

  // Log lines as "info: ...", "warning: ..." or "error: ...".
  std::vector<std::string> log() {
    std::vector<std::string> out;
    for (const auto& m : queue->takeAll()) {
      if (auto* entry = std::get_if<VXLogInfo>(&m)) {
        const ErrorSeverity severity = entry->severity();
        out.push_back((severity == ErrorSeverity::error     ? "error: "
                       : severity == ErrorSeverity::warning ? "warning: "
                                                            : "info: ") +
                      entry->message());
      }
    }
    return out;
  }
};

}  // namespace
