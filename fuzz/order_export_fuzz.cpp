// Any bytes as a campaign's inputs, read by a whole run without its PDFs: an order export (its
// ".xml" marker and ".tsv"), a route list and a distribution sheet, split at NUL bytes in that
// order (later parts optional). Every failure must be an error the run throws, never a crash.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_file.hpp"
#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"

namespace {

void write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzzing::splitAtNul(std::string(reinterpret_cast<const char*>(data), size));
  const std::filesystem::path folder = fuzzing::scratchFolder();
  const std::filesystem::path root = folder / "Campagne12";
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  std::filesystem::create_directories(root);
  write(root / "order.xml", "");
  write(root / "order.tsv", parts[0]);
  std::optional<std::filesystem::path> ritten;
  if (parts.size() > 1) write(*(ritten = folder / "ritten.tsv"), parts[1]);
  std::optional<std::filesystem::path> verdeling;
  if (parts.size() > 2) write(*(verdeling = folder / "verdeling.csv"), parts[2]);

  auto queue = std::make_shared<WorkerMessageQueue>();
  WorkerParameters base(SendPort(queue), SimpleRunnerTextEn::instance());
  KovaDuvivedorWorker worker(KovaDuvivedorWorkerParameters(
      base, root / "duvivedor_campagne12.md", root, verdeling,
      verdeling ? std::optional<std::string>("Sheet1") : std::nullopt, ritten,
      KovaDuvivedorTextEn::instance(), KovaStackGeneratorTextEn::instance()));
  worker.fontCheck = [] { return std::string(); };
  worker.pdfWriter = nullptr;
  worker.stickerSheet = nullptr;
  try {
    worker.run();
  } catch (const std::exception&) {
  }
  queue->takeAll();
  return 0;
}
