#pragma once

#include <filesystem>
#include <limits>
#include <vector>

#include "pkg_core/async/future.hpp"
#include "pkg_core_ui/vx_log_info.hpp"
#include "pkg_core_ui/vx_log_viewer_actions.hpp"
#include "pkg_flux/vx_store.hpp"

// The run log of the UI thread. Its handlers are registered on its own actions at construction,
// before anyone else's, so an added entry is in the store when later listeners of the same add
// run. Changes are announced on a change channel throttled to one per 100 ms.
class VXLogViewerStore : public VXStore {
 public:
  VXLogViewerStore();

  VXLogViewerActions& actions() { return actions_; }
  // The entries in the order they were added; the reference follows later additions.
  const std::vector<VXLogInfo>& entries() const { return entries_; }

  bool isEmpty() const { return entries_.empty(); }
  std::vector<VXLogInfo> errors() const;
  std::vector<VXLogInfo> warnings() const;
  bool hasErrors() const;
  bool hasWarnings() const;

  // The last `limit` entries (truncated towards zero), oldest first, as a fixed copy; all of them
  // for an infinite or NaN limit (entries() is the live view). A negative limit is a
  // vx::RangeError.
  std::vector<VXLogInfo> fetchAll(double limit = std::numeric_limits<double>::infinity()) const;

  // Writes the entries present now, one line each (time text, two blanks, message, "\n"), as
  // UTF-8, replacing the file as FileExtension::writeSyncSafe does. The future fails with its
  // FileAccessError, which names the file, when the file cannot be written.
  vx::Future<void> writeToFile(const std::filesystem::path& file) const;

 private:
  void doAdd(const VXLogInfo& entry);
  void doClear();

  std::vector<VXLogInfo> entries_;
  VXLogViewerActions actions_;
};
