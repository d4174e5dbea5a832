/*
 * Links a log store to a viewer through three callbacks. Additions and clears are passed on at
 * once; with a finite line limit an addition also starts a delayed scroll to the end. The
 * subscriptions run from construction until dispose.
 */
#include "pkg_widgets/vx_log_viewer_state.hpp"

#include <cmath>

#include "pkg_core/vx_tracer_mixin.hpp"

VXLogViewerState::VXLogViewerState(std::shared_ptr<VXLogViewerStore> store, double maxLines,
                                   std::function<void(const VXLogInfo&)> added,
                                   std::function<void()> cleared,
                                   std::function<void()> scrollToBottom)
    : store_(std::move(store)),
      maxLines_(maxLines),
      added_(std::move(added)),
      cleared_(std::move(cleared)),
      scrollToBottom_(std::move(scrollToBottom)),
      logger_(vx::Logger::get("VXLogViewer")),
      addSubscription_(store_->actions().add.listen([this](const VXLogInfo& e) { ON_AddItem(e); })),
      clearSubscription_(store_->actions().clear.listen([this] { ON_Clear(); })) {
  VXTracerMixin::trace(logger_);
}

VXLogViewerState::~VXLogViewerState() { dispose(); }

std::uint32_t VXLogViewerState::messageColor(ErrorSeverity severity) {
  // Picked by the severity's numeric value, so the enum's order matters. Colours carry alpha in
  // the top byte; the default is a slightly transparent black.
  switch (static_cast<int>(severity)) {
    case 0:
      return 0xFFFF0000;
    case 1:
      return 0xFFDC3545;
    case 2:
      return 0xFFFFC107;
    case 3:
      return 0xFF2196F3;
    case 4:
      return 0xFF198754;
    default:
      return 0xDD000000;
  }
}

void VXLogViewerState::ON_AddItem(const VXLogInfo& entry) {
  VXTracerMixin::trace(logger_);
  added_(entry);
  // With no limit on the lines no scroll is scheduled here; the viewer follows the end by itself.
  if (std::isinf(maxLines_)) return;
  // Each addition postpones the scroll: a burst scrolls once, after its last entry.
  scroll_ = std::make_unique<vx::Timer>(kScrollDelay, [this] { scrollToBottom_(); });
}

void VXLogViewerState::ON_Clear() {
  VXTracerMixin::trace(logger_);
  cleared_();
}

void VXLogViewerState::dispose() {
  // A pending scroll would call back into this object, so its timer is dropped along with the
  // subscriptions.
  scroll_.reset();
  addSubscription_.cancel();
  clearSubscription_.cancel();
}
