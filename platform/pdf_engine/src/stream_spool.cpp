/*
 * Appends stream data to a scratch file and feeds it back to qpdf by object number. keep makes the
 * file on first use and notes where each stream lies; provideStreamData looks that up and copies
 * the range into the pipeline, as often as it is asked.
 */
#include "stream_spool.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <qpdf/Pipeline.hh>
#include <stdexcept>

namespace pdf_engine {

StreamSpool::~StreamSpool() {
  if (fd_ >= 0) close(fd_);
}

bool StreamSpool::keep(QPDFObjGen id, const std::string& data) {
  if (failed_ || id.getGen() != 0) return false;
  if (fd_ < 0) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "kovaslip_streams_XXXXXX");
    if (error) pattern = "/tmp/kovaslip_streams_XXXXXX";
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
      failed_ = true;
      return false;
    }
    // The open descriptor keeps the file usable after its name is gone.
    unlink(pattern.c_str());
  }
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n =
        pwrite(fd_, data.data() + done, data.size() - done, end_ + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // No room or a size limit: what was kept stays readable, the rest stays in memory.
      failed_ = true;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Recorded only after the last byte is written: a failed write leaves no segment, and end_ does
  // not move.
  segments_[id.getObj()] = Segment{end_, data.size()};
  end_ += static_cast<off_t>(data.size());
  return true;
}

void StreamSpool::provideStreamData(QPDFObjGen const& id, Pipeline* pipeline) {
  const auto found = segments_.find(id.getObj());
  if (found == segments_.end()) {
    throw std::runtime_error("stream " + id.unparse(' ') + " was not kept");
  }
  unsigned char buffer[1 << 16];
  size_t done = 0;
  while (done < found->second.size) {
    // The last read is cut to the segment so that it does not run into the next stream: 150000
    // bytes are read as 65536, 65536 and 18928.
    const size_t want = std::min(sizeof buffer, found->second.size - done);
    const ssize_t n = pread(fd_, buffer, want, found->second.offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      throw std::runtime_error(std::string("cannot read back page contents: ") +
                               (n < 0 ? std::strerror(errno) : "file cut short"));
    }
    pipeline->write(buffer, static_cast<size_t>(n));
    done += static_cast<size_t>(n);
  }
  // Reached for an empty stream too, whose loop never runs.
  pipeline->finish();
}

}  // namespace pdf_engine
