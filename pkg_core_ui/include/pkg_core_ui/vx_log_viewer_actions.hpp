/*
 * Carries changes to the run log: add brings the new entry, clear has no payload.
 */
#pragma once

#include "pkg_core_ui/vx_log_info.hpp"
#include "pkg_flux/vx_action.hpp"

struct VXLogViewerActions {
  VXAction<VXLogInfo> add;
  VXAction<void> clear;
};
