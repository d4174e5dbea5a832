// The whole packing-slip job on a synthetic campaign, each run in a fresh process, against
// LibreOffice converting the job's own HTML report to PDF: medians of wall and CPU time, peak
// memory at 1,000 and at 3,000 stores, the ratio, and whether each goal holds.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "campaign_generator.hpp"
#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"
#include "kovaslip/packing_slip_pdf.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kStores = 1000;
constexpr int kLargeStores = 3000;
constexpr int kExports = 20;
constexpr double kRatioGoal = 28.0;   // times faster than LibreOffice on the same report
constexpr double kLargePeakGoal = 200.0;  // MB peak at 3,000 stores

struct Measured {
  bool ok = false;
  double seconds = 0;
  double peakMb = 0;
  double cpuSeconds = 0;  // user and system time: steadier than wall time on a busy machine
};

// Runs `child` in a forked process (exit status its result) or `argv` as a program.
Measured measure(const std::function<int()>& child, const std::vector<std::string>& argv = {}) {
  std::cout.flush();
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (child) {
    pid = fork();
    if (pid == 0) {
      std::fflush(stdout);
      _exit(child());
    }
  } else {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return {};
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {};
  Measured m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // the child and what it waited for
  m.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return m;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Measured medianOf(const std::vector<Measured>& runs) {
  Measured m{true};
  std::vector<double> wall, cpu, peak;
  for (const auto& r : runs) {
    m.ok = m.ok && r.ok;
    wall.push_back(r.seconds);
    cpu.push_back(r.cpuSeconds);
    peak.push_back(r.peakMb);
  }
  m.seconds = median(wall);
  m.cpuSeconds = median(cpu);
  m.peakMb = median(peak);
  return m;
}

std::string firstLineOf(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, pipe)) out = buffer;
    pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string pagesOf(const fs::path& pdf) {
  std::string pages =
      firstLineOf("pdfinfo '" + pdf.string() + "' 2>/dev/null | sed -n 's/^Pages: *//p'");
  return pages.empty() ? "none" : pages;
}

// The job as the worker thread runs it; keeps a copy of the HTML report for LibreOffice.
int runJob(const Campaign& campaign, const fs::path& reportCopy) {
  auto queue = std::make_shared<WorkerMessageQueue>();
  const std::string rootName = campaign.root.filename().string();
  std::string lower = rootName;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  WorkerParameters base(SendPort(queue), SimpleRunnerTextEn::instance());
  KovaDuvivedorWorkerParameters parameters(
      base, campaign.root / ("duvivedor_" + lower + ".md"), campaign.root, campaign.verdeling,
      std::string("Sheet1"), campaign.ritten, KovaDuvivedorTextEn::instance(),
      KovaStackGeneratorTextEn::instance());
  KovaDuvivedorWorker worker(parameters);
  worker.pdfWriter = [&](KovaDuvivedorWorker& w, const std::string& report) {
    if (!reportCopy.empty()) {
      fs::copy_file(fs::path(w.parameters().baseFile).replace_extension("html"), reportCopy,
                    fs::copy_options::overwrite_existing);
    }
    packing_slip::_writePdf(w, report);
  };
  int failures = 0;
  try {
    worker.run();
  } catch (const std::exception& e) {
    std::cerr << "job failed: " << e.what() << "\n";
    return 1;
  }
  // Progress messages pile up in the queue as a UI would drain them; taken as one batch here.
  for (const auto& message : queue->takeAll()) {
    if (const auto* e = std::get_if<ExceptionEvent>(&message)) {
      std::cerr << "packing slip failed: " << e->message << "\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

struct JobRun {
  Measured measured;
  std::string slipPages, stickerPages;
  std::uintmax_t slipBytes = 0;
};

JobRun jobOnce(const Campaign& campaign, const fs::path& reportCopy) {
  JobRun run;
  run.measured = measure([&] { return runJob(campaign, reportCopy); });
  const fs::path slip = campaign.root / "duvivedor_campagne2025.pdf";
  run.slipPages = pagesOf(slip);
  run.stickerPages = pagesOf(campaign.root / "stickers_campagne2025.pdf");
  std::error_code ignored;
  run.slipBytes = fs::file_size(slip, ignored);
  return run;
}

void printRun(const char* label, const Measured& m) {
  std::printf("%-26s %s %7.2f s (cpu %6.2f s) %6.0f MB\n", label, m.ok ? "ok    " : "FAILED",
              m.seconds, m.cpuSeconds, m.peakMb);
}

// LibreOffice Writer converts the report; the benchmark installs it when it is missing.
bool writerAvailable() {
  if (firstLineOf("dpkg-query -W -f='${Status}' libreoffice-writer-nogui libreoffice-writer "
                  "2>/dev/null | grep -c 'install ok installed'") != "0" &&
      !firstLineOf("command -v soffice").empty()) {
    return true;
  }
  std::printf("LibreOffice Writer missing: installing libreoffice-writer-nogui\n");
  std::fflush(stdout);
  const std::string sudo = geteuid() == 0 ? "" : "sudo ";
  return std::system((sudo + "env DEBIAN_FRONTEND=noninteractive apt-get install -y "
                             "--no-install-recommends libreoffice-writer-nogui >/dev/null")
                         .c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("PKG_PDFLIB", KV_BUNDLE_DIR "/data/assets/packages/pkg_pdflib", 0);
  // job_bench [--runs N] [--peer-runs N] [--no-peer] [--no-large]
  // job_bench --job FOLDER STORES: one job run on a campaign kept in FOLDER (made when missing),
  //   one line of figures; what bench/job/compare.sh alternates between builds.
  int runs = 5, peerRuns = 3;
  bool peer = true, large = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--job" && i + 2 < argc) {
      const fs::path folder = argv[i + 1];
      const int stores = std::atoi(argv[i + 2]);
      const Campaign campaign =
          fs::exists(folder / "Campagne2025")
              ? Campaign{folder / "Campagne2025", folder / "pakketverdeling.tsv",
                         folder / "rittenlijst.tsv"}
              : generateCampaign(folder, stores, kExports);
      const JobRun run = jobOnce(campaign, {});
      std::printf("job %s wall %.3f cpu %.3f peak_mb %.1f slip_pages %s sticker_pages %s "
                  "slip_bytes %ju\n",
                  run.measured.ok ? "ok" : "FAILED", run.measured.seconds, run.measured.cpuSeconds,
                  run.measured.peakMb, run.slipPages.c_str(), run.stickerPages.c_str(),
                  run.slipBytes);
      return run.measured.ok ? 0 : 1;
    }
    if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--peer-runs" && i + 1 < argc) peerRuns = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--no-peer") peer = false;
    else if (arg == "--no-large") large = false;
    else {
      std::fprintf(stderr, "usage: job_bench [--runs N] [--peer-runs N] [--no-peer] [--no-large]\n"
                           "       job_bench --job FOLDER STORES\n");
      return 2;
    }
  }

  std::string pattern = (fs::temp_directory_path() / "job_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path folder = pattern;
  std::printf("Campaign of %d stores x %d exports in %s\n", kStores, kExports, folder.c_str());
  const Campaign campaign = generateCampaign(folder / "c1000", kStores, kExports);
  const fs::path report = folder / "report.html";

  std::vector<Measured> jobRuns;
  JobRun last;
  for (int i = 0; i < runs; ++i) {
    last = jobOnce(campaign, i == 0 ? report : fs::path());
    jobRuns.push_back(last.measured);
    printRun(("  job run " + std::to_string(i + 1)).c_str(), last.measured);
  }
  const Measured job = medianOf(jobRuns);
  printRun("job (median):", job);
  std::printf("  packing slip %s pages, %ju bytes; sticker sheet %s pages\n",
              last.slipPages.c_str(), last.slipBytes, last.stickerPages.c_str());

  bool allHold = job.ok;
  if (peer) {
    // LibreOffice with a profile of its own, made by a first small conversion that is not timed.
    const fs::path profile = folder / "lo_profile";
    const fs::path out = folder / "lo_out";
    const auto soffice = [&](const fs::path& html) {
      return std::vector<std::string>{"soffice", "--headless",
                                      "-env:UserInstallation=file://" + profile.string(),
                                      "--convert-to", "pdf:writer_pdf_Export", "--outdir",
                                      out.string(), html.string()};
    };
    {
      FILE* small = std::fopen((folder / "warmup.html").c_str(), "w");
      if (small) {
        std::fputs("<html><body><h1>warm-up</h1></body></html>", small);
        std::fclose(small);
      }
    }
    if (!writerAvailable() || !measure(nullptr, soffice(folder / "warmup.html")).ok ||
        !fs::exists(out / "warmup.pdf")) {
      std::printf("LibreOffice Writer: not available\n");
      allHold = false;
    } else if (fs::exists(report)) {
      std::vector<Measured> peerRunsMeasured;
      for (int i = 0; i < peerRuns; ++i) {
        fs::remove(out / "report.pdf");
        Measured m = measure(nullptr, soffice(report));
        m.ok = m.ok && fs::exists(out / "report.pdf");
        peerRunsMeasured.push_back(m);
        printRun(("  LibreOffice run " + std::to_string(i + 1)).c_str(), m);
      }
      const Measured lo = medianOf(peerRunsMeasured);
      printRun("LibreOffice (median):", lo);
      std::printf("  report %s pages\n", pagesOf(out / "report.pdf").c_str());
      const double ratio = job.seconds > 0 ? lo.seconds / job.seconds : 0;
      const double cpuRatio = job.cpuSeconds > 0 ? lo.cpuSeconds / job.cpuSeconds : 0;
      std::printf("ratio:                     %.1fx faster (wall), %.1fx (cpu)\n", ratio, cpuRatio);
      const bool holds = lo.ok && ratio >= kRatioGoal;
      std::printf("goal %.0fx faster than LibreOffice (wall): %s\n", kRatioGoal,
                  holds ? "holds" : "does not hold");
      allHold = allHold && holds;
    }
  }
  std::printf("peak memory at %d stores:   %.0f MB\n", kStores, job.peakMb);
  if (large) {
    std::printf("Campaign of %d stores x %d exports\n", kLargeStores, kExports);
    const Campaign big = generateCampaign(folder / "c3000", kLargeStores, kExports);
    const JobRun run = jobOnce(big, {});
    printRun("job at 3,000 stores:", run.measured);
    std::printf("  packing slip %s pages, %ju bytes\n", run.slipPages.c_str(), run.slipBytes);
    std::printf("peak memory at %d stores:   %.0f MB\n", kLargeStores, run.measured.peakMb);
    const bool holds = run.measured.ok && run.measured.peakMb < kLargePeakGoal;
    std::printf("goal under %.0f MB at %d stores: %s\n", kLargePeakGoal, kLargeStores,
                holds ? "holds" : "does not hold");
    allHold = allHold && holds;
  }
  fs::remove_all(folder);
  return allHold ? 0 : 1;
}
