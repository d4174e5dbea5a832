/*
 * Gives a picked file its hash and text form, and streams a file's content in chunks of up to 64
 * KiB. openRead leaves the disk alone until someone listens; each listening gets its own
 * FileReading, whose step opens the file, reads one chunk and queues the next step as a microtask.
 * Pausing lets that chain run out and resuming starts it again. The end of the file, a failure and
 * a cancel each close the file.
 */
#include "pkg_core_ui/vx_platform_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "pkg_core/async/microtask.hpp"
#include "pkg_core/async/stream_controller.hpp"
#include "pkg_core/vx_exception.hpp"

// The bytes take no part, and the stream counts by the address of its object, so two values for
// one path with separate streams normally hash differently.
std::size_t VXPlatformFile::hashCode() const {
  return std::hash<std::string>{}(path) ^ std::hash<std::string>{}(name) ^
         std::hash<const void*>{}(readStream.get()) ^ std::hash<std::int64_t>{}(size);
}

std::string VXPlatformFile::toString() const {
  std::string bytesText = "null";
  if (bytes) {
    bytesText = "[";
    for (std::size_t i = 0; i < bytes->size(); ++i) {
      if (i > 0) bytesText += ", ";
      bytesText += std::to_string((*bytes)[i]);
    }
    bytesText += "]";
  }
  return "VXPlatformFile(path: " + path + ", name: " + name + ", bytes: " + bytesText +
         ", readStream: " + (readStream ? "Stream" : "null") + ", size: " + std::to_string(size) +
         ")";
}

namespace {

// One listening of a file: reads a chunk per microtask until the end, a pause or a cancel.
struct FileReading : std::enable_shared_from_this<FileReading> {
  std::string path;
  std::FILE* file = nullptr;
  vx::StreamController<VXByteChunk> out = vx::StreamController<VXByteChunk>::single();
  bool paused = false;
  // True while a step is queued. Without it, a resume during a queued step would start a second
  // chain of reads.
  bool scheduled = false;

  ~FileReading() { closeFile(); }

  void closeFile() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
  }

  // Closes the output and drops the hooks that keep this reading alive.
  void finish() {
    closeFile();
    out.close();
    // The cancel hook holds the owning pointer, so dropping it may leave the one taken in schedule
    // as the last. That one keeps the members valid until step returns.
    out.setOnPause(nullptr);
    out.setOnResume(nullptr);
    out.setOnCancel(nullptr);
  }

  void schedule() {
    if (scheduled) return;
    scheduled = true;
    // Weak, so that a queued step does not keep a cancelled reading alive; it then finds nothing
    // to lock and does nothing.
    std::weak_ptr<FileReading> weak = weak_from_this();
    vx::scheduleMicrotask([weak] {
      if (auto self = weak.lock()) {
        self->scheduled = false;
        self->step();
      }
    });
  }

  void step() {
    if (paused || out.isClosed()) return;
    if (file == nullptr) {
      file = std::fopen(path.c_str(), "rb");
      if (file == nullptr) {
        out.addError(std::make_exception_ptr(
            vx::Exception("Cannot open " + path + ": " + std::strerror(errno))));
        finish();
        return;
      }
    }
    VXByteChunk chunk(64 * 1024);
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file);
    if (n > 0) {
      chunk.resize(n);
      out.add(chunk);
    }
    // A short read means the end or an error. A file of exactly 64 KiB fills the first chunk, so a
    // second read, which returns 0 and adds no chunk, finds the end.
    if (n < 64 * 1024) {
      // The error flag belongs to the open file, so it has to be read before closeFile.
      const bool failed = std::ferror(file) != 0;
      closeFile();
      if (failed) out.addError(std::make_exception_ptr(vx::Exception("Cannot read " + path)));
      finish();
      return;
    }
    schedule();
  }
};

}  // namespace

std::shared_ptr<const vx::Stream<VXByteChunk>> VXPlatformFile::openRead(const std::string& path) {
  return std::make_shared<const vx::Stream<VXByteChunk>>(
      [path](vx::StreamHandlers<VXByteChunk> handlers) {
        auto reading = std::make_shared<FileReading>();
        reading->path = path;
        std::weak_ptr<FileReading> weak = reading;
        // The controller's hooks own the reading for as long as someone listens.
        reading->out.setOnPause([weak] {
          if (auto r = weak.lock()) r->paused = true;
        });
        reading->out.setOnResume([weak] {
          if (auto r = weak.lock()) {
            r->paused = false;
            r->schedule();
          }
        });
        // The one strong pointer among the hooks. It forms a cycle, as the reading owns the
        // controller that owns this hook; finish or the reset here breaks it.
        reading->out.setOnCancel([reading]() mutable {
          reading->closeFile();
          reading.reset();
        });
        auto sub = reading->out.stream().listen(std::move(handlers));
        reading->schedule();
        return sub;
      },
      false);
}
