#include "pdf_document.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

#include "engine_error.hpp"
#include "flate_queue.hpp"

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

QPDFObjectHandle flateStream(QPDF& pdf, const std::string& data) {
  std::string packed;
  if (!deflateData(data, packed)) return QPDFObjectHandle::newStream(&pdf, data);
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
  stream.replaceStreamData(packed, QPDFObjectHandle::newName("/FlateDecode"),
                           QPDFObjectHandle::newNull());
  stream.setFilterOnWrite(false);
  return stream;
}

QPDFObjectHandle PdfDocument::contentStream(std::string data) {
  // The object is made now, so that the numbering is the same however the data is compressed.
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf_);
  waiting_.push_back(stream);
  packer_.push(std::move(data));
  placePacked(false);
  return stream;
}

void PdfDocument::placePacked(bool all) {
  while (!waiting_.empty() && (all || waiting_.size() > kMostWaiting || packer_.frontReady())) {
    QPDFObjectHandle stream = std::move(waiting_.front());
    waiting_.pop_front();
    FlateQueue::Packed packed = packer_.pop();
    if (!packed.flate) {
      stream.replaceStreamData(packed.data, QPDFObjectHandle::newNull(),
                               QPDFObjectHandle::newNull());
      continue;
    }
    if (spool_->keep(stream.getObjGen(), packed.data)) {
      stream.replaceStreamData(spool_, QPDFObjectHandle::newName("/FlateDecode"),
                               QPDFObjectHandle::newNull());
    } else {
      stream.replaceStreamData(packed.data, QPDFObjectHandle::newName("/FlateDecode"),
                               QPDFObjectHandle::newNull());
    }
    stream.setFilterOnWrite(false);
  }
}

PdfDocument::PdfDocument(unsigned flateWorkers) : packer_(flateWorkers) {
  pdf_.emptyPDF();
  pdf_.setSuppressWarnings(true);
  pages_ = pdf_.getRoot().getKey("/Pages");
  kids_ = pages_.getKey("/Kids");
  pageType_ = QPDFObjectHandle::newName("/Page");
}

QPDFObjectHandle PdfDocument::appendPage() {
  QPDFObjectHandle page = pdf_.makeIndirectObject(QPDFObjectHandle::newDictionary());
  page.replaceKey("/Type", pageType_);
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
  placePacked(true);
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
    Pl_Flate::setCompressionLevel(kFlateLevel);
    // Our own stream, checked when it is flushed and closed: the writer lets a failed flush pass,
    // and a PDF cut short by a full disk must fail here, not be moved into place as complete.
    // A new file, made by us: a regular file of the name goes first, and a link or anything
    // else planted there makes the open fail instead of being written through.
    struct stat existing {};
    if (lstat(filename.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
      unlink(filename.c_str());
    const int fd =
        open(filename.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error(std::strerror(errno));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(fdopen(fd, "wb"), &std::fclose);
    if (!out) {
      const int error = errno;
      close(fd);
      throw std::runtime_error(std::strerror(error));
    }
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
