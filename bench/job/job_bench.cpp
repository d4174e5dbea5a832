// The whole packing-slip job on synthetic campaigns of three shapes, each run in a fresh process,
// against LibreOffice converting the job's own HTML report to PDF, the two alternated round by
// round: medians of wall and CPU time, the ratios, the report's size per slip page, peak memory
// at 1,000, 3,000 and 10,000 stores of each shape, and whether each goal holds.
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
constexpr int kLargeStores[] = {3000, 10000};
constexpr int kExports = 20;
constexpr double kRatioGoal = 50.0;  // times faster than LibreOffice on the same report
constexpr int kPeakGoalStores = 10000;
constexpr double kPeakGoal = 200.0;  // MB peak at kPeakGoalStores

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

// The job as the worker thread runs it; keeps a copy of the HTML report for LibreOffice, and of
// the report itself beside it (`.md`).
int runJob(const Campaign& campaign, const fs::path& reportCopy) {
  auto queue = std::make_shared<WorkerMessageQueue>();
  const std::string rootName = campaign.root.filename().string();
  std::string lower = rootName;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  WorkerParameters base(SendPort(queue), SimpleRunnerTextEn::instance());
  KovaDuvivedorWorkerParameters parameters(base, campaign.root / ("duvivedor_" + lower + ".md"),
                                           campaign.root, campaign.verdeling, std::string("Sheet1"),
                                           campaign.ritten, KovaDuvivedorTextEn::instance(),
                                           KovaStackGeneratorTextEn::instance());
  KovaDuvivedorWorker worker(parameters);
  worker.pdfWriter = [&](KovaDuvivedorWorker& w, std::shared_ptr<const std::string> report) {
    const auto kept = reportCopy.empty() ? nullptr : report;
    packing_slip::_writePdf(w, std::move(report));
    if (kept) {
      // The job's HTML copy is a scratch file it removes; the same text, kept.
      std::FILE* out = std::fopen(reportCopy.c_str(), "wb");
      const std::string html = "<html><body>" + reportHtml(*kept) + "</body></html>";
      if (!out || std::fwrite(html.data(), 1, html.size(), out) != html.size()) _exit(3);
      std::fclose(out);
      fs::path markdown = reportCopy;
      out = std::fopen(markdown.replace_extension(".md").c_str(), "wb");
      if (!out || std::fwrite(kept->data(), 1, kept->size(), out) != kept->size()) _exit(3);
      std::fclose(out);
    }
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
  // job_bench --job FOLDER STORES [named|marked]: one job run on a campaign kept in FOLDER (made
  //   when missing, of the wide shape unless named),
  //   one line of figures; what bench/job/compare.sh alternates between builds.
  // job_bench --job FOLDER STORES [named|marked] --here: the same job in this process, unmeasured,
  // for
  //   heap profilers that do not follow a fork (heaptrack).
  // Job and LibreOffice runs alternate, so a busy machine weighs on both alike.
  int runs = 3, peerRuns = 3;
  bool peer = true, large = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--job" && i + 2 < argc) {
      const fs::path folder = argv[i + 1];
      const int stores = std::atoi(argv[i + 2]);
      const CampaignShape shape = i + 3 < argc ? shapeNamed(argv[i + 3]) : CampaignShape::wide;
      const Campaign campaign =
          fs::exists(folder / "Campagne2025")
              ? Campaign{folder / "Campagne2025", folder / "pakketverdeling.tsv",
                         folder / "rittenlijst.tsv"}
              : generateCampaign(folder, stores, kExports, shape);
      if (std::string(argv[argc - 1]) == "--here") return runJob(campaign, {});
      const JobRun run = jobOnce(campaign, {});
      std::printf(
          "job %s wall %.3f cpu %.3f peak_mb %.1f slip_pages %s sticker_pages %s "
          "slip_bytes %ju\n",
          run.measured.ok ? "ok" : "FAILED", run.measured.seconds, run.measured.cpuSeconds,
          run.measured.peakMb, run.slipPages.c_str(), run.stickerPages.c_str(), run.slipBytes);
      return run.measured.ok ? 0 : 1;
    }
    if (arg == "--runs" && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--peer-runs" && i + 1 < argc)
      peerRuns = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--no-peer")
      peer = false;
    else if (arg == "--no-large")
      large = false;
    else {
      std::fprintf(stderr,
                   "usage: job_bench [--runs N] [--peer-runs N] [--no-peer] [--no-large]\n"
                   "       job_bench --job FOLDER STORES [named|marked] [--here]\n");
      return 2;
    }
  }

  std::string pattern = (fs::temp_directory_path() / "job_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path folder = pattern;
  bool allHold = true;

  // LibreOffice with a profile of its own, made by a first small conversion that is not timed.
  const fs::path profile = folder / "lo_profile";
  const fs::path out = folder / "lo_out";
  const auto soffice = [&](const fs::path& html) {
    return std::vector<std::string>{"soffice",
                                    "--headless",
                                    "-env:UserInstallation=file://" + profile.string(),
                                    "--convert-to",
                                    "pdf:writer_pdf_Export",
                                    "--outdir",
                                    out.string(),
                                    html.string()};
  };
  bool peerReady = false;
  if (peer) {
    FILE* small = std::fopen((folder / "warmup.html").c_str(), "w");
    if (small) {
      std::fputs("<html><body><h1>warm-up</h1></body></html>", small);
      std::fclose(small);
    }
    peerReady = writerAvailable() && measure(nullptr, soffice(folder / "warmup.html")).ok &&
                fs::exists(out / "warmup.pdf");
    if (!peerReady) std::printf("LibreOffice Writer: not available\n");
  }

  struct ShapeFigures {
    const char* name;
    Measured job, lo;
    double ratio = 0;
    double reportBytesPerPage = 0;
    std::vector<std::pair<int, Measured>> peaks;  // at kStores and kLargeStores
  };
  const CampaignShape kShapes[] = {CampaignShape::wide, CampaignShape::named,
                                   CampaignShape::marked};
  std::vector<ShapeFigures> shapes;
  for (const CampaignShape shape : kShapes) {
    const char* name = shapeName(shape);
    std::printf("Campaign '%s' of %d stores x %d exports\n", name, kStores, kExports);
    const Campaign campaign = generateCampaign(folder / name, kStores, kExports, shape);
    const fs::path report = folder / (std::string(name) + ".html");
    const JobRun kept = jobOnce(campaign, report);  // untimed: keeps the report for LibreOffice
    std::error_code ignored;
    const std::uintmax_t reportBytes =
        fs::file_size(fs::path(report).replace_extension(".md"), ignored);
    const fs::path peerPdf = out / report.filename().replace_extension("pdf");
    std::vector<Measured> jobRuns, peerRunsMeasured;
    JobRun last = kept;
    for (int i = 0; i < std::max(runs, peerReady ? peerRuns : 0); ++i) {
      if (i < runs) {
        last = jobOnce(campaign, {});
        jobRuns.push_back(last.measured);
        printRun(("  job run " + std::to_string(i + 1)).c_str(), last.measured);
      }
      if (peerReady && i < peerRuns) {
        fs::remove(peerPdf);
        Measured m = measure(nullptr, soffice(report));
        m.ok = m.ok && fs::exists(peerPdf);
        peerRunsMeasured.push_back(m);
        printRun(("  LibreOffice run " + std::to_string(i + 1)).c_str(), m);
      }
    }
    ShapeFigures figures{name, medianOf(jobRuns), Measured{}, 0, 0, {}};
    printRun("job (median):", figures.job);
    const double slipPages = std::atof(last.slipPages.c_str());
    figures.reportBytesPerPage = slipPages > 0 ? static_cast<double>(reportBytes) / slipPages : 0;
    std::printf(
        "  packing slip %s pages, %ju bytes; sticker sheet %s pages; report %ju bytes, "
        "%.0f bytes a slip page\n",
        last.slipPages.c_str(), last.slipBytes, last.stickerPages.c_str(), reportBytes,
        figures.reportBytesPerPage);
    allHold = allHold && figures.job.ok;
    figures.peaks.emplace_back(kStores, figures.job);
    if (peerReady) {
      figures.lo = medianOf(peerRunsMeasured);
      printRun("LibreOffice (median):", figures.lo);
      std::printf("  report %s pages\n", pagesOf(peerPdf).c_str());
      figures.ratio =
          figures.job.seconds > 0 && figures.lo.ok ? figures.lo.seconds / figures.job.seconds : 0;
    }
    fs::remove_all(folder / name);
    if (large) {
      for (const int stores : kLargeStores) {
        std::printf("Campaign '%s' of %d stores x %d exports\n", name, stores, kExports);
        const Campaign big = generateCampaign(folder / "large", stores, kExports, shape);
        const JobRun run = jobOnce(big, {});
        printRun(("job at " + std::to_string(stores) + " stores:").c_str(), run.measured);
        std::printf("  packing slip %s pages, %ju bytes\n", run.slipPages.c_str(), run.slipBytes);
        figures.peaks.emplace_back(stores, run.measured);
        fs::remove_all(folder / "large");
      }
    }
    shapes.push_back(figures);
  }

  std::printf("\n%-8s %12s %12s %14s %16s %s\n", "shape", "job s (cpu)", "LibreOffice",
              "ratio (wall)", "report B/page", "peak MB by stores");
  for (const ShapeFigures& f : shapes) {
    std::printf("%-8s %5.2f (%4.2f) %11.1f %13.1fx %16.0f ", f.name, f.job.seconds,
                f.job.cpuSeconds, f.lo.seconds, f.ratio, f.reportBytesPerPage);
    for (const auto& [stores, m] : f.peaks) {
      std::printf(" %d: %.0f%s", stores, m.peakMb, m.ok ? "" : " (FAILED)");
    }
    std::printf("\n");
  }
  if (peer) {
    bool holds = peerReady;
    for (const ShapeFigures& f : shapes) holds = holds && f.ratio >= kRatioGoal;
    std::printf("goal %.0fx faster than LibreOffice on every shape (wall): %s\n", kRatioGoal,
                holds ? "holds" : "does not hold");
    allHold = allHold && holds;
  }
  if (large) {
    bool holds = true;
    for (const ShapeFigures& f : shapes) {
      for (const auto& [stores, m] : f.peaks) {
        if (stores == kPeakGoalStores) holds = holds && m.ok && m.peakMb < kPeakGoal;
      }
    }
    std::printf("goal under %.0f MB at %d stores of every shape: %s\n", kPeakGoal, kPeakGoalStores,
                holds ? "holds" : "does not hold");
    allHold = allHold && holds;
  }
  fs::remove_all(folder);
  return allHold ? 0 : 1;
}
