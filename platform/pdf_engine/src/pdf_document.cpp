#include "pdf_document.hpp"

#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFWriter.hh>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

std::string pdfDate(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "D:%Y%m%d%H%M%SZ", &parts);
  return buffer;
}

}  // namespace

PdfDocument::PdfDocument() {
  pdf_.emptyPDF();
  pdf_.setSuppressWarnings(true);
  pages_ = pdf_.getRoot().getKey("/Pages");
  kids_ = pages_.getKey("/Kids");
}

QPDFObjectHandle PdfDocument::appendPage() {
  QPDFObjectHandle page = pdf_.makeIndirectObject(QPDFObjectHandle::newDictionary());
  page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
  page.replaceKey("/Parent", pages_);
  kids_.appendItem(page);
  return page;
}

void PdfDocument::setInfo(const std::string& key, const std::string& value) { info_[key] = value; }

void PdfDocument::setCatalogEntry(const std::string& key, QPDFObjectHandle value) {
  pdf_.getRoot().replaceKey(key, value);
}

void PdfDocument::write(const std::string& filename, const WriteSettings& settings,
                        std::time_t now) {
  pages_.replaceKey("/Count", QPDFObjectHandle::newInteger(pageCount()));
  pdf_.updateAllPagesCache();

  QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
  for (const auto& [key, value] : info_) {
    info.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(value));
  }
  info.replaceKey("/Producer", QPDFObjectHandle::newString("kovaslip PDF engine 10.0.0"));
  info.replaceKey("/CreationDate", QPDFObjectHandle::newString(pdfDate(now)));
  info.replaceKey("/ModDate", QPDFObjectHandle::newString(pdfDate(now)));
  pdf_.getTrailer().replaceKey("/Info", pdf_.makeIndirectObject(info));
  if (!settings.pageMode.empty()) {
    pdf_.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/" + settings.pageMode));
  }

  try {
    // Linearization compresses every object stream in each of its two passes; the fastest level
    // costs a few per cent of size and takes the writer from the larger part of a long run's time.
    Pl_Flate::setCompressionLevel(Z_BEST_SPEED);
    // Our own stream, checked when it is flushed and closed: the writer lets a failed flush pass,
    // and a PDF cut short by a full disk must fail here, not be moved into place as complete.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(filename.c_str(), "wb"), &std::fclose);
    if (!out) throw std::runtime_error(std::strerror(errno));
    QPDFWriter writer(pdf_);
    writer.setOutputFile(filename.c_str(), out.get(), false);
    writer.forcePDFVersion(settings.version);
    writer.setObjectStreamMode(settings.objectStreams ? qpdf_o_generate : qpdf_o_disable);
    writer.setLinearization(settings.linearize);
    writer.setDeterministicID(settings.deterministic);
    writer.write();
    const bool written = std::fflush(out.get()) == 0 && std::ferror(out.get()) == 0;
    const int writeError = errno;
    if (std::fclose(out.release()) != 0 || !written) {
      throw std::runtime_error(std::strerror(written ? errno : (writeError ? writeError : EIO)));
    }
  } catch (const std::exception& e) {
    throw EngineError("Cannot write PDF file '" + filename + "': " + e.what());
  }
}

}  // namespace pdf_engine
