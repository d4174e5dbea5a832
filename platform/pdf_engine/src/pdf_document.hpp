#pragma once

#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <vector>

#include "flate_queue.hpp"
#include "stream_spool.hpp"

namespace pdf_engine {

// How a finished document goes to disk.
struct WriteSettings {
  std::string version = "1.7";
  bool linearize = false;
  bool objectStreams = false;
  std::string pageMode;        // catalog /PageMode without the slash; empty: none
  bool deterministic = false;  // /ID from the content instead of the clock
};

// A stream of `data`, Flate-compressed once here and written as it is. The writer would
// otherwise compress it in each of its passes, and a font once again for every page that uses it
// while it linearizes. The level is the writer's own, so the file keeps its size.
QPDFObjectHandle flateStream(QPDF& pdf, const std::string& data);

// The object side of one output document, over qpdf: pages appended in order, the information
// dictionary, catalog entries, and the final write.
class PdfDocument {
 public:
  // Page contents are compressed on `flateWorkers` threads beside the caller's; with none, on
  // the caller's own as each page ends.
  explicit PdfDocument(unsigned flateWorkers = FlateQueue::workersForThisMachine());

  QPDF& qpdf() { return pdf_; }
  QPDFObjectHandle indirect(QPDFObjectHandle object) { return pdf_.makeIndirectObject(object); }

  // A new page object, already linked to the page tree; the caller fills it.
  QPDFObjectHandle appendPage();
  int pageCount() { return static_cast<int>(kids_.getArrayNItems()); }

  // A page's contents as flateStream makes them, the compressed data kept out of the heap in a
  // scratch file until the write (in memory when the scratch file has no room). The stream is
  // made at once; its data is compressed on a worker and set in the order the pages came, at
  // a later call or at the write at the latest. Throws what a compression threw (out of memory),
  // at that later call.
  QPDFObjectHandle contentStream(std::string data);

  void setInfo(const std::string& key, const std::string& value);
  void setCatalogEntry(const std::string& key, QPDFObjectHandle value);

  // Throws EngineError naming the file when it cannot be written.
  void write(const std::string& filename, const WriteSettings& settings, std::time_t now);

 private:
  // Sets the data of the streams whose compression is done, in order: all with `all`, else the
  // ready ones and, waiting for them, as many as keep kMostWaiting or fewer pages waiting.
  void placePacked(bool all);

  // Pages whose contents may wait for a worker: two of the queue's batches, one compressed while
  // the next gathers, and few enough that their texts weigh little.
  static constexpr size_t kMostWaiting = 16;

  QPDF pdf_;
  QPDFObjectHandle pages_;
  QPDFObjectHandle kids_;
  QPDFObjectHandle pageType_;  // one /Page name for all pages
  std::shared_ptr<StreamSpool> spool_ = std::make_shared<StreamSpool>();
  std::map<std::string, std::string> info_;
  std::deque<QPDFObjectHandle> waiting_;  // streams made, their data still with packer_
  FlateQueue packer_;                     // last: its workers stop before the rest goes
};

}  // namespace pdf_engine
