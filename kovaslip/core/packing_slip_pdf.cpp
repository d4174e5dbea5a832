#include "kovaslip/packing_slip_pdf.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "kovaslip/await_here.hpp"
#include "kovaslip/page_body_measure.hpp"
#include "kovaslip/pages_on_demand.hpp"
#include "kovaslip/pdf_staging.hpp"
#include "kovaslip/pdf_trees.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/pdflib/pdflib_wrapper.hpp"
#include "pkg_simple_runner/send_port_extension.hpp"

namespace packing_slip {
namespace {

constexpr std::size_t kNameWidth = 80;

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

using pdf_trees::markupText;

// The first `width` UTF-16 code units of the text, padded with dots to that width.
std::string fitted(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::size_t charUnits = bytes == 4 ? 2 : 1;
    if (units + charUnits > width) break;
    out.append(text, i, bytes);
    units += charUnits;
    i += bytes;
  }
  return out + std::string(width - units, '.');
}

}  // namespace

std::vector<std::string> _reportToLines(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(report.substr(start, end - start));
  }
  lines.push_back(report.substr(start));
  return lines;
}

std::string _formatLine(const std::string& line) {
  if (startsWith(line, "# ")) return "<h1>" + markupText(line.substr(2)) + "</h1><p></p>";
  if (startsWith(line, "## ")) return "<p></p><h2>" + markupText(line.substr(3)) + "</h2><p></p>";
  if (startsWith(line, "### ")) return "<p></p><h3>" + markupText(line.substr(4)) + "</h3><p></p>";
  if (!startsWith(line, "- ")) return "<p>" + markupText(line) + "</p>";
  const std::size_t colon = line.rfind(": ");
  if (colon != std::string::npos && colon >= 2 && line.back() == 'x') {
    const std::string name = line.substr(2, colon - 2);
    const std::string quantity = line.substr(colon + 2);
    return "<p>\u2022 " + markupText(fitted(name, kNameWidth)) + " " + markupText(quantity) +
           "</p>";
  }
  return "<p>\u2022 " + markupText(line.substr(2)) + "</p>";
}

namespace {

// Hands each page of the lines `forEachLine` hands to the function it is given to `onPage`, in
// order, as soon as the page is complete; pages without a paragraph are left out.
template <typename ForEachLine, typename OnPage>
void paginateEach(ForEachLine forEachLine, OnPage onPage) {
  std::vector<std::string> page;
  bool started = false;  // lines before the first page belong to none
  const auto nextPage = [&] {
    if (!page.empty()) onPage(std::move(page));
    page.clear();
    started = true;
  };
  int count = 0;
  forEachLine([&](const std::string& line) {
    std::string paragraph = _formatLine(line);
    if (startsWith(line, "# ")) {
      nextPage();
      count = 2;
    } else if (startsWith(line, "## ") || startsWith(line, "### ")) {
      count += 3;
      if (count > 57) {
        nextPage();
        count = 2;
      }
    } else {
      count += 1;
    }
    if (page.empty() && startsWith(paragraph, "<p></p>")) paragraph.erase(0, 7);
    if (started) page.push_back(std::move(paragraph));
    if (count > 60) {
      nextPage();
      count = 0;
    }
  });
  if (started && !page.empty()) onPage(std::move(page));
}

template <typename ForEachLine>
std::vector<std::vector<std::string>> paginate(ForEachLine forEachLine) {
  std::vector<std::vector<std::string>> pages;
  paginateEach(forEachLine,
               [&](std::vector<std::string>&& page) { pages.push_back(std::move(page)); });
  return pages;
}

// The lines of the report, one at a time, without a copy of all of them.
auto reportLines(const std::string& report) {
  return [&report](const auto& take) {
    std::string line;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
      line.assign(report, start, end - start);
      take(line);
    }
    line.assign(report, start);
    take(line);
  };
}

// Splits `page` when its paragraphs do not fit the body frame and hands the page, or its parts,
// to `onPage`.
template <typename OnPage>
void fitPage(std::vector<std::string> page,
             const std::function<bool(const std::vector<std::string>&)>& fits, OnPage onPage) {
  const auto blank = [](const std::string& p) { return p.empty() || p == "<p></p>"; };
  // Blank lines at a page's end show nothing; they need no room.
  const auto visible = [&](std::vector<std::string> paragraphs) {
    while (!paragraphs.empty() && blank(paragraphs.back())) paragraphs.pop_back();
    return paragraphs;
  };
  while (true) {
    std::vector<std::string> shown = visible(page);
    if (shown.size() < 2 || fits(shown)) break;
    // The longest head of the page that fits; the rest opens the next page. A first paragraph
    // taller than a whole frame keeps its page to itself.
    std::size_t low = 1, high = shown.size() - 1;
    while (low < high) {
      const std::size_t middle = (low + high + 1) / 2;
      if (fits(std::vector<std::string>(shown.begin(), shown.begin() + middle))) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    std::vector<std::string> rest(
        std::make_move_iterator(page.begin() + static_cast<std::ptrdiff_t>(low)),
        std::make_move_iterator(page.end()));
    page.resize(low);
    onPage(std::move(page));
    if (startsWith(rest.front(), "<p></p>")) rest.front().erase(0, 7);
    page = std::move(rest);
  }
  onPage(std::move(page));
}

}  // namespace

std::vector<std::vector<std::string>> _paginateLines(const std::vector<std::string>& lines) {
  return paginate([&](const auto& take) {
    for (const std::string& line : lines) take(line);
  });
}

// As _paginateLines(_reportToLines(report)), without holding every line of the report at once.
std::vector<std::vector<std::string>> paginateReport(const std::string& report) {
  return paginate(reportLines(report));
}

std::vector<std::vector<std::string>> _fitPagesToFrame(
    std::vector<std::vector<std::string>> pages,
    const std::function<bool(const std::vector<std::string>&)>& fits) {
  std::vector<std::vector<std::string>> fitted;
  for (auto& page : pages) {
    fitPage(std::move(page), fits,
            [&](std::vector<std::string>&& part) { fitted.push_back(std::move(part)); });
  }
  return fitted;
}

std::vector<std::size_t> _fitReportPages(
    const std::string& report, const std::function<bool(const std::vector<std::string>&)>& fits) {
  std::vector<std::size_t> lineCounts;
  paginateEach(reportLines(report), [&](std::vector<std::string>&& page) {
    fitPage(std::move(page), fits,
            [&](std::vector<std::string>&& part) { lineCounts.push_back(part.size()); });
  });
  return lineCounts;
}

ReportPages::ReportPages(std::shared_ptr<const std::string> report,
                         std::vector<std::size_t> lineCounts)
    : report_(std::move(report)), lineCounts_(std::move(lineCounts)) {
  // Lines before the first top-level heading belong to no page.
  const std::string& text = *report_;
  offset_ = startsWith(text, "# ") ? 0 : text.find("\n# ");
  if (offset_ == std::string::npos) offset_ = text.size();
  if (offset_ > 0 && offset_ < text.size()) ++offset_;
  if (lineCounts_.empty()) report_.reset();
}

std::vector<std::string> ReportPages::next() {
  if (page_ >= lineCounts_.size()) throw std::out_of_range("ReportPages: no page left");
  const std::string& report = *report_;
  std::vector<std::string> paragraphs;
  paragraphs.reserve(lineCounts_[page_]);
  for (std::size_t i = 0; i < lineCounts_[page_]; ++i) {
    if (offset_ > report.size()) throw std::out_of_range("ReportPages: no line left");
    const std::size_t end = std::min(report.find('\n', offset_), report.size());
    paragraphs.push_back(_formatLine(report.substr(offset_, end - offset_)));
    offset_ = end + 1;
  }
  if (++page_ == lineCounts_.size()) report_.reset();
  // A page never opens with the blank line in front of a heading.
  if (!paragraphs.empty() && startsWith(paragraphs.front(), "<p></p>")) {
    paragraphs.front().erase(0, 7);
  }
  return paragraphs;
}

vx::Future<void> PdfControllerListener::onControllerEndPage() {
  SendPortExtension::sendProgress(parameters_.sendPort, ++finished_, pageTotal_);
  return vx::Future<void>::value();
}

void _writePdf(KovaDuvivedorWorker& worker, std::shared_ptr<const std::string> report) {
  const std::filesystem::path finalFile = worker._outputFile("pdf");
  // Written beside the final file and renamed over it once complete, so that a failed run keeps
  // the packing slip of the run before and announces no file it did not write.
  const std::filesystem::path baseFile = worker.parameters().baseFile;
  const PdfStaging files{finalFile, FileExtension::newHiddenSibling(finalFile)};
  const auto& temporary = files.temporary;
  std::string footerName = baseFile.stem().string();
  if (!footerName.empty()) footerName[0] = static_cast<char>(std::toupper(footerName[0]));

  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped(clock);
  pdflib::PdflibWrapper wrapper({.usePlopIfNeeded = false});
  try {
    // Text that does not fit a page's frame continues on a page of its own, so no line is lost;
    // the page total of the footers counts those pages too. The pages are fitted first and kept
    // only as the number of the report's lines each holds; each page's text and tokens are made
    // again as the player begins the page, so the play holds one page's, not every page's.
    std::vector<std::size_t> lineCounts;
    {
      PageBodyMeasure measure(wrapper);
      lineCounts = _fitReportPages(
          *report, [&](const std::vector<std::string>& page) { return measure.fits(page); });
    }
    const std::size_t pageTotal = lineCounts.size();
    // The report is let go of once the last page is made, before the document is written.
    ReportPages pages(std::move(report), std::move(lineCounts));
    auto controller = awaitHere(
        clock,
        pdflib::generator::ScriptController::create(
            wrapper,
            pdf_trees::packingSlipPages(
                pageTotal, std::filesystem::absolute(temporary).lexically_normal().string(), ""),
            pdflib::generator::ScriptHandover::HandedOver));
    controller->addControllerListener(
        std::make_shared<PagesOnDemand>(*controller, [&](std::size_t page) {
          return pdf_trees::packingSlipPage(pages.next(), footerName, page + 1, pageTotal);
        }));
    controller->addControllerListener(
        std::make_shared<PdfControllerListener>(worker.parameters(), static_cast<int>(pageTotal)));
    awaitHere(clock, controller->doPlay());
    if (!FileExtension::renameSyncSafe(temporary, finalFile)) {
      throw std::runtime_error(
          worker.parameters().duvivedorText->finishedFileMissing(temporary.string()));
    }
    worker._announceOutputFile(finalFile);
  } catch (...) {
    // Said as the slip that was not written and why; no scratch file of the play stays behind.
    SendPortExtension::sendException(
        worker.parameters().sendPort,
        std::make_exception_ptr(std::runtime_error(
            worker.parameters().duvivedorText->packingSlipFailed() +
            files.failureText(std::current_exception(), *worker.parameters().runnerText))));
    files.discard();
  }
  wrapper.delete_();
}

}  // namespace packing_slip
