#include "pkg_core_ui/vx_log_viewer_store.hpp"

#include <chrono>
#include <cmath>

#include "pkg_core/file_extension.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_flux_store_trigger_extension.hpp"
#include "pkg_rate_limit/vx_throttler.hpp"

using namespace std::chrono_literals;

VXLogViewerStore::VXLogViewerStore() {
  withTransformer(VXThrottler<VXStore*>(100ms));
  VXFluxStoreTriggerExtension::triggerOnActionV2(*this, actions_.add,
                                                 [this](const VXLogInfo& entry) { doAdd(entry); });
  VXFluxStoreTriggerExtension::triggerOnActionV2(*this, actions_.clear, [this] { doClear(); });
}

void VXLogViewerStore::doAdd(const VXLogInfo& entry) { entries_.push_back(entry); }

void VXLogViewerStore::doClear() { entries_.clear(); }

namespace {

std::vector<VXLogInfo> withSeverity(const std::vector<VXLogInfo>& entries, ErrorSeverity severity) {
  std::vector<VXLogInfo> out;
  for (const VXLogInfo& e : entries) {
    if (e.severity() == severity) out.push_back(e);
  }
  return out;
}

bool anyWithSeverity(const std::vector<VXLogInfo>& entries, ErrorSeverity severity) {
  for (const VXLogInfo& e : entries) {
    if (e.severity() == severity) return true;
  }
  return false;
}

}  // namespace

std::vector<VXLogInfo> VXLogViewerStore::errors() const {
  return withSeverity(entries_, ErrorSeverity::error);
}

std::vector<VXLogInfo> VXLogViewerStore::warnings() const {
  return withSeverity(entries_, ErrorSeverity::warning);
}

bool VXLogViewerStore::hasErrors() const { return anyWithSeverity(entries_, ErrorSeverity::error); }

bool VXLogViewerStore::hasWarnings() const {
  return anyWithSeverity(entries_, ErrorSeverity::warning);
}

std::vector<VXLogInfo> VXLogViewerStore::fetchAll(double limit) const {
  if (std::isinf(limit) && limit > 0) return entries_;
  if (std::isnan(limit)) return entries_;
  if (limit < 0)
    throw vx::RangeError("fetchAll: limit must not be negative, got " + std::to_string(limit));
  // A limit beyond the entries there are (1e20 does not fit a size) asks for all of them.
  if (limit >= static_cast<double>(entries_.size())) return entries_;
  const auto n = static_cast<std::size_t>(std::trunc(limit));
  const std::size_t from = entries_.size() > n ? entries_.size() - n : 0;
  return std::vector<VXLogInfo>(entries_.begin() + static_cast<std::ptrdiff_t>(from),
                                entries_.end());
}

vx::Future<void> VXLogViewerStore::writeToFile(const std::filesystem::path& file) const {
  // A snapshot: entries added while the file is written do not disturb the writing. Written like
  // every output, beside the file and renamed onto it: never through a link planted at its name,
  // and never a log cut short in place.
  const std::vector<VXLogInfo> snapshot = entries_;
  try {
    FileExtension::writeSyncSafe(file, [&](const FileExtension::Put& put) {
      for (const VXLogInfo& entry : snapshot) {
        put(entry.toString());
        put("\n");
      }
    });
  } catch (...) {
    return vx::Future<void>::error(std::current_exception());
  }
  return vx::Future<void>::value();
}
