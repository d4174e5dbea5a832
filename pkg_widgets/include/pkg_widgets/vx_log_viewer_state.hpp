#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "pkg_core/async/timer.hpp"
#include "pkg_core/error_severity.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core_ui/vx_log_viewer_store.hpp"
#include "pkg_flux/vx_action_subscription.hpp"

// The display-free state of VXLogViewer: listens to the store's add and clear actions and hands
// each added entry on (the view appends one line for it; it never rebuilds every line per entry),
// and while it shows only the latest lines scrolls to the end once a burst of additions has been
// quiet for 150 ms.
class VXLogViewerState {
 public:
  static constexpr double kAllLines = std::numeric_limits<double>::infinity();
  static constexpr std::chrono::milliseconds kScrollDelay{150};

  // `added` runs after the store holds the entry; `cleared` after it was emptied.
  VXLogViewerState(std::shared_ptr<VXLogViewerStore> store, double maxLines,
                   std::function<void(const VXLogInfo&)> added, std::function<void()> cleared,
                   std::function<void()> scrollToBottom);
  ~VXLogViewerState();
  VXLogViewerState(const VXLogViewerState&) = delete;
  VXLogViewerState& operator=(const VXLogViewerState&) = delete;

  // Takes effect at the next build; the subscriptions stay on the first store.
  void setMaxLines(double maxLines) { maxLines_ = maxLines; }
  double maxLines() const { return maxLines_; }
  // The lines to show, oldest first.
  std::vector<VXLogInfo> lines() const { return store_->fetchAll(maxLines_); }
  const VXLogViewerStore& store() const { return *store_; }

  // The message colour (0xAARRGGBB) of a severity, by its position in ErrorSeverity.
  static std::uint32_t messageColor(ErrorSeverity severity);
  // Every time text is drawn in this colour.
  static constexpr std::uint32_t kTimeColor = 0xFFDC3545;

  // Cancels a pending scroll and both subscriptions.
  void dispose();

 private:
  void ON_AddItem(const VXLogInfo& entry);
  void ON_Clear();

  std::shared_ptr<VXLogViewerStore> store_;
  double maxLines_;
  std::function<void(const VXLogInfo&)> added_;
  std::function<void()> cleared_;
  std::function<void()> scrollToBottom_;
  vx::Logger& logger_;
  VXActionSubscription addSubscription_;
  VXActionSubscription clearSubscription_;
  std::unique_ptr<vx::Timer> scroll_;
};
