// The whole packing-slip job on a synthetic campaign, in a fresh process, against LibreOffice
// converting the job's own HTML report to PDF: wall time, peak memory and the ratio.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
constexpr int kExports = 20;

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

std::string pagesOf(const fs::path& pdf) {
  std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null | sed -n 's/^Pages: *//p'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out.empty() ? "none" : out;
}

// The job as the worker thread runs it; keeps a copy of the HTML report for the peer.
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
    fs::copy_file(fs::path(w.parameters().baseFile).replace_extension("html"), reportCopy,
                  fs::copy_options::overwrite_existing);
    packing_slip::_writePdf(w, report);
  };
  int failures = 0;
  try {
    worker.run();
  } catch (const std::exception& e) {
    std::cerr << "job failed: " << e.what() << "\n";
    return 1;
  }
  for (const auto& message : queue->takeAll()) {
    if (const auto* e = std::get_if<ExceptionEvent>(&message)) {
      std::cerr << "packing slip failed: " << e->message << "\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("PKG_PDFLIB", KV_BUNDLE_DIR "/data/assets/packages/pkg_pdflib", 0);
  // job_bench [folder [--no-peer]]: keep the campaign in `folder`; skip LibreOffice (profiling).
  const bool keep = argc > 1;
  const bool peer = !(argc > 2 && std::string(argv[2]) == "--no-peer");
  fs::path folder = keep ? fs::path(argv[1]) : fs::path();
  if (!keep) {
    std::string pattern = (fs::temp_directory_path() / "job_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    folder = pattern;
  }
  fs::create_directories(folder);
  std::cout << "Generating " << kStores << " stores x " << kExports << " exports in " << folder << "\n";
  const Campaign campaign = generateCampaign(folder, kStores, kExports);
  const fs::path report = folder / "report.html";

  const Measured job = measure([&] { return runJob(campaign, report); });
  const std::string lower = "campagne2025";
  const fs::path slip = campaign.root / ("duvivedor_" + lower + ".pdf");
  const fs::path stickers = campaign.root / ("stickers_" + lower + ".pdf");
  std::printf("job:         %s %7.2f s (cpu %6.2f s) %5.0f MB  (packing slip %s pages, sticker "
              "sheet %s pages)\n",
              job.ok ? "ok    " : "FAILED", job.seconds, job.cpuSeconds, job.peakMb,
              pagesOf(slip).c_str(), pagesOf(stickers).c_str());

  // LibreOffice with a profile of its own, made by a first small conversion that is not timed.
  const fs::path profile = folder / "lo_profile";
  const fs::path out = folder / "lo_out";
  const auto soffice = [&](const fs::path& html) {
    return std::vector<std::string>{"soffice", "--headless",
                                    "-env:UserInstallation=file://" + profile.string(),
                                    "--convert-to", "pdf", "--outdir", out.string(), html.string()};
  };
  if (!peer) return job.ok ? 0 : 1;
  {
    FILE* small = std::fopen((folder / "warmup.html").c_str(), "w");
    if (small) {
      std::fputs("<html><body><h1>warm-up</h1></body></html>", small);
      std::fclose(small);
    }
  }
  if (!measure(nullptr, soffice(folder / "warmup.html")).ok) {
    std::printf("LibreOffice: not available\n");
  } else if (fs::exists(report)) {
    const Measured peer = measure(nullptr, soffice(report));
    std::printf("LibreOffice: %s %7.2f s (cpu %6.2f s) %5.0f MB  (%s pages)\n",
                peer.ok ? "ok    " : "FAILED", peer.seconds, peer.cpuSeconds, peer.peakMb,
                pagesOf(out / "report.pdf").c_str());
    if (job.seconds > 0 && job.cpuSeconds > 0) {
      std::printf("ratio:       %.1fx faster (wall), %.1fx (cpu)\n", peer.seconds / job.seconds,
                  peer.cpuSeconds / job.cpuSeconds);
    }
  }
  if (!keep) fs::remove_all(folder);
  return job.ok ? 0 : 1;
}
