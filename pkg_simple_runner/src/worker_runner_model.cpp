/*
 * Feeds log lines and bread crumbs into one store and one crumb list that live for the whole
 * process, so a model built later still holds what an earlier one gathered. Log entries go through
 * the store's actions; crumb changes also notify the model's own listeners.
 */
#include "pkg_simple_runner/worker_runner_model.hpp"

#include <glib.h>

#include "pkg_core/platform_util.hpp"

namespace {

std::string orDashes(const std::string& text) { return text.empty() ? "--" : text; }

}  // namespace

WorkerRunnerModel::WorkerRunnerModel(const VXBuildVersion& buildVersion)
    : packageName_(buildVersion.packageName),
      versionNumber_(buildVersion.versionNumber()),
      store_(sharedStore()),
      crumbs_(sharedCrumbs()) {}

std::shared_ptr<VXLogViewerStore> WorkerRunnerModel::sharedStore() {
  static auto store = std::make_shared<VXLogViewerStore>();
  return store;
}

std::shared_ptr<BreadCrumbList> WorkerRunnerModel::sharedCrumbs() {
  static auto crumbs = std::make_shared<BreadCrumbList>();
  return crumbs;
}

// An empty package name, version 1.2 and no user name on host pc give "--/1.2/--@pc (linux)".
std::string WorkerRunnerModel::logHeader() const {
  const auto& user = PlatformUtil::username();
  const char* host = g_get_host_name();
  return orDashes(packageName_) + "/" + orDashes(versionNumber_) + "/" +
         orDashes(user.value_or("")) + "@" + (host ? host : "--") + " (linux)";
}

void WorkerRunnerModel::addLogInfo(const VXLogInfo& entry) { store_->actions().add.call(entry); }

void WorkerRunnerModel::addCrumb(const BreadCrumb& item) {
  crumbs_->addCrumb(item);
  notifyListeners();
}

void WorkerRunnerModel::clear() {
  store_->actions().clear.call();
  crumbs_->clear();
  notifyListeners();
}
