#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kovaslip/kova_duvivedor_worker.hpp"
#include "pkg_pdflib/generator/interfaces/i_controller_listener.hpp"

// Turns the job's Markdown report into the paginated packing-slip PDF.
namespace packing_slip {

std::vector<std::string> _reportToLines(const std::string& report);
std::string _formatLine(const std::string& line);
std::vector<std::vector<std::string>> _paginateLines(const std::vector<std::string>& lines);
std::vector<std::vector<std::string>> paginateReport(const std::string& report);

// Splits every page whose paragraphs do not fit its body frame (as `fits` tells) after its
// longest head that fits; the rest becomes the next page, without a blank paragraph at its top.
std::vector<std::vector<std::string>> _fitPagesToFrame(
    std::vector<std::vector<std::string>> pages,
    const std::function<bool(const std::vector<std::string>&)>& fits);

// The pages that _fitPagesToFrame(paginateReport(report), fits) makes, as the number of the
// report's lines each holds, in order: pages cover the report's lines from its first top-level
// heading on, without a gap.
std::vector<std::size_t> _fitReportPages(
    const std::string& report, const std::function<bool(const std::vector<std::string>&)>& fits);

// The paragraphs of the pages _fitReportPages counted, made again one page at a time, in order;
// lets go of the report once it has given the last page.
class ReportPages {
 public:
  ReportPages(std::shared_ptr<const std::string> report, std::vector<std::size_t> lineCounts);
  std::size_t size() const { return lineCounts_.size(); }
  // The next page's paragraphs; std::out_of_range past the last page.
  std::vector<std::string> next();

 private:
  std::shared_ptr<const std::string> report_;
  std::vector<std::size_t> lineCounts_;
  std::size_t page_ = 0;
  std::size_t offset_ = 0;  // where the next page's first line begins
};

// The job's PDF step: reports its failures through the reply port and does not throw for them.
void _writePdf(KovaDuvivedorWorker& worker, std::shared_ptr<const std::string> report);

// Sends one progress message per finished page.
class PdfControllerListener : public pdflib::generator::IControllerListener {
 public:
  PdfControllerListener(const KovaDuvivedorWorkerParameters& parameters, int pageTotal)
      : parameters_(parameters), pageTotal_(pageTotal) {}
  vx::Future<void> onControllerStartDocument() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerEndDocument() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerStartPage() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerEndPage() override;
  vx::Future<void> onControllerError(const std::string&) override {
    return vx::Future<void>::value();
  }

 private:
  const KovaDuvivedorWorkerParameters& parameters_;
  int pageTotal_;
  int finished_ = 0;
};

}  // namespace packing_slip
