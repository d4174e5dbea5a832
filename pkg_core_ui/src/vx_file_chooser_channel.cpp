/*
 * Keeps one file-chooser channel per thread: a channel installed on one thread is not seen by
 * another, so install it on the thread that picks.
 */
#include "pkg_core_ui/vx_file_chooser_channel.hpp"

#include "pkg_core/vx_exception.hpp"

namespace {

std::shared_ptr<VXFileChooserChannel>& slot() {
  thread_local std::shared_ptr<VXFileChooserChannel> channel;
  return channel;
}

}  // namespace

void VXFileChooserChannel::install(std::shared_ptr<VXFileChooserChannel> channel) {
  slot() = std::move(channel);
}

// Returns a shared owner, so the channel outlives a call even if another is installed meanwhile.
std::shared_ptr<VXFileChooserChannel> VXFileChooserChannel::installed() {
  if (!slot()) throw vx::StateError("No file-chooser channel is installed");
  return slot();
}
