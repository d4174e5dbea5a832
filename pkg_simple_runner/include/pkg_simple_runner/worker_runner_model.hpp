#pragma once

#include <memory>
#include <string>

#include "pkg_core/vx_build_version.hpp"
#include "pkg_core_ui/vx_log_viewer_store.hpp"
#include "pkg_simple_runner/bread_crumb_list.hpp"
#include "pkg_state_management/vx_change_notifier.hpp"

// What the worker runner shows: the process's one log store and breadcrumb list, and the
// package whose runs they record.
class WorkerRunnerModel : public VXChangeNotifier {
 public:
  explicit WorkerRunnerModel(const VXBuildVersion& buildVersion);

  // Shared by every runner of the process, made on first use.
  static std::shared_ptr<VXLogViewerStore> sharedStore();
  static std::shared_ptr<BreadCrumbList> sharedCrumbs();

  const std::shared_ptr<VXLogViewerStore>& store() const { return store_; }
  const std::shared_ptr<BreadCrumbList>& crumbs() const { return crumbs_; }

  // "package/version/user@host (linux)", "--" for what is not known.
  std::string logHeader() const;
  void addLogInfo(const VXLogInfo& entry);
  void addCrumb(const BreadCrumb& item);
  void clear();

 private:
  std::string packageName_;
  std::string versionNumber_;
  std::shared_ptr<VXLogViewerStore> store_;
  std::shared_ptr<BreadCrumbList> crumbs_;
};
