#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pkg_local_services/abstract_service.hpp"
#include "pkg_local_services/per_thread_instance.hpp"

// The SQL socket server: checks mono and the server program, starts the server on its fixed port
// and stops it again. start and stop run on the thread-default GLib main context and report
// through their callbacks; their 2-second waits do not block that loop.
class SqlQueryService : public AbstractService, public PerThreadInstance<SqlQueryService> {
 public:
  SqlQueryService();
  ~SqlQueryService() override;

  // Whether mono and the server program are present; throws the Mono hint when mono is missing
  // (first check only). A missing server program answers false without a hint.
  bool isPresent() override;

  // Starts the server; `done` gets its process id, or -1 when it reported a port conflict within
  // 2 seconds (it is then stopped again). Throws LocalServiceNotPresentException when the service
  // is not checked or not available, vx::Exception when mono cannot be started.
  void start(std::function<void(int pid)> done);

  // Stops the server started by start; `done` runs after a 2-second grace time, or at once when no
  // server is kept. Throws like start.
  void stop(std::function<void()> done);

  // The folder that holds the server's asset tree, seen from the program folder: the bundle's
  // package folder beside the program, or inside a macOS application bundle; else the folder
  // named by PKG_SQL_SOCKET_CONNECTION; else ".". Without a trailing "/".
  static std::string findBinFolder(const std::string& executableFolder);

  const std::optional<bool>& presence() const { return present_; }
  const std::string& monoPath() const { return monoPath_; }
  const std::string& serverPath() const { return serverPath_; }
  // The process id of the kept server, -1 when none is kept.
  int serverPid() const;

  struct Output;

 private:
  void requireAvailable() const;

  std::optional<bool> present_;
  std::string monoPath_;
  std::string serverPath_;
  std::optional<int> pid_;
  std::shared_ptr<Output> output_;
};
