#pragma once

#include <sys/types.h>

#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <unordered_map>

namespace pdf_engine {

// Stream data kept in a scratch file instead of the heap: written once, when its page ends, and
// read back by the writer (twice when it linearizes). The file is made in the temporary folder
// and unlinked at once, so nothing of it stays behind however the process ends.
class StreamSpool : public QPDFObjectHandle::StreamDataProvider {
 public:
  StreamSpool() = default;
  ~StreamSpool() override;
  StreamSpool(const StreamSpool&) = delete;
  StreamSpool& operator=(const StreamSpool&) = delete;

  // Keeps `data` as the data of stream `id`. False when the scratch file cannot be made or
  // written (no room, a size limit): the caller keeps the data itself, as does every later call.
  bool keep(QPDFObjGen id, const std::string& data);

  // Throws when the file cannot be read back; the writer then fails like any write failure.
  void provideStreamData(QPDFObjGen const& id, Pipeline* pipeline) override;

 private:
  struct Segment {
    off_t offset = 0;
    size_t size = 0;
  };
  int fd_ = -1;
  bool failed_ = false;
  off_t end_ = 0;
  std::unordered_map<int, Segment> segments_;  // by object number; new streams are generation 0
};

}  // namespace pdf_engine
