/*
 * Runs a server program under Mono as a child process and stops it again, driven by GLib sources
 * on the thread-default main context. isPresent() has to return true before start() or stop(),
 * which throw otherwise, because it resolves the two paths that start() puts on the command line.
 * start() gathers the child's output from two pipes into one shared text and searches it after a
 * fixed wait. Results come through callbacks, so the caller has to keep iterating that context.
 */
#include "pkg_local_services/sql_query_service.hpp"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core/vx_paths.hpp"
#include "pkg_core/vx_tracer_mixin.hpp"
#include "pkg_local_services/executable_lookup.hpp"
#include "pkg_local_services/install_hints.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "pkg_sql_socket_connection/sql_application_ports.hpp"
#include "pkg_sql_socket_connection/sql_socket_server.hpp"

namespace {

// Serves twice: as time for the server to report a port conflict, and as time for it to end after
// SIGTERM.
constexpr guint kWaitMs = 2000;

vx::Logger& logger() { return vx::Logger::get("SqlQueryService"); }

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // Goes on behind the inserted text, so a `to` that contains `from` is not replaced again. One
  // pass can leave a match: "a///b" with "//" to "/" gives "a//b".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Runs `callback` once after `ms` on the thread-default main context.
void after(guint ms, std::function<void()> callback) {
  GSource* source = g_timeout_source_new(ms);
  // On the heap because the callback outlives this call; the destroy notify deletes it when the
  // source goes away.
  auto* heap = new std::function<void()>(std::move(callback));
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, g_main_context_get_thread_default());
  g_source_unref(source);
}

}  // namespace

// The server's collected output; shared with the stream readers, which may outlive a stop.
struct SqlQueryService::Output {
  std::string text;
};

namespace {

struct StreamReader {
  std::shared_ptr<SqlQueryService::Output> output;
  int fd;
};

// Each time the descriptor is ready, the main loop reads one chunk of at most 4096 bytes. The
// condition is ignored because a hang-up can come with data still in the pipe; end of file or a
// read error removes the source, which closes the descriptor and frees the reader.
void readInBackground(const std::shared_ptr<SqlQueryService::Output>& output, int fd) {
  GSource* source =
      g_unix_fd_source_new(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
  auto* reader = new StreamReader{output, fd};
  g_source_set_callback(source,
                        G_SOURCE_FUNC(+[](gint fd, GIOCondition, gpointer data) -> gboolean {
                          auto* r = static_cast<StreamReader*>(data);
                          char chunk[4096];
                          const ssize_t n = ::read(fd, chunk, sizeof chunk);
                          if (n <= 0) return G_SOURCE_REMOVE;
                          const std::string received(chunk, static_cast<size_t>(n));
                          r->output->text += received;
                          VXTracerMixin::trace(logger(), {.message = received});
                          return G_SOURCE_CONTINUE;
                        }),
                        reader, [](gpointer data) {
                          auto* r = static_cast<StreamReader*>(data);
                          ::close(r->fd);
                          delete r;
                        });
  g_source_attach(source, g_main_context_get_thread_default());
  g_source_unref(source);
}

}  // namespace

SqlQueryService::SqlQueryService() = default;
SqlQueryService::~SqlQueryService() = default;

// Prefers the two bundled folders, in the order listed, and asks the environment variable only
// when neither is a directory. "." means nothing was found; one trailing slash is dropped so that
// callers can append "/bin/...".
std::string SqlQueryService::findBinFolder(const std::string& executableFolder) {
  const std::string package =
      std::string(SqlSocketServer::kAssetFolder) + "/packages/" + SqlSocketServer::kPackageName;
  const std::string candidates[] = {
      replaceAll("data\\" + replaceAll(package, "/", "\\"), "\\", "/"),
      "../Frameworks/App.framework/Resources/" + package,
  };
  std::string result = ".";
  for (const auto& candidate : candidates) {
    const std::string folder = replaceAll(executableFolder + "/" + candidate, "//", "/");
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
      result = folder;
      break;
    }
  }
  if (result == ".") {
    if (const char* variable = std::getenv(SqlSocketServer::kFolderVariable)) result = variable;
  }
  if (!result.empty() && result.back() == '/') result.pop_back();
  return result;
}

// Caches failures too: present_ becomes false before the search, so a missing Mono throws its hint
// on the first call and later calls return false. A missing server program gives false without a
// hint.
bool SqlQueryService::isPresent() {
  if (present_) return *present_;
  present_ = false;
  monoPath_ = ExecutableLookup::findWidened("mono").value_or("");
  if (monoPath_.empty()) throw LocalServiceNotPresentException(InstallHints::kMono);
  std::error_code ec;
  present_ = std::filesystem::exists(monoPath_, ec);
  if (!*present_) return false;
  serverPath_ =
      findBinFolder(VXPaths::executable().string()) + "/bin/linux/" + SqlSocketServer::kProgramName;
  present_ = std::filesystem::exists(serverPath_, ec);
  return *present_;
}

int SqlQueryService::serverPid() const { return pid_.value_or(-1); }

void SqlQueryService::requireAvailable() const {
  if (!present_) throw LocalServiceNotPresentException("SqlQueryService is not initialized.");
  if (!*present_) throw LocalServiceNotPresentException("SqlQueryService is not available.");
}

// Returns once the child is spawned. `done` runs about two seconds later with the pid, or after a
// port conflict about four seconds later, because stop() waits again.
void SqlQueryService::start(std::function<void(int)> done) {
  requireAvailable();
  const std::string port = std::to_string(portOf(SqlApplicationPorts::example));
  std::vector<char*> argv = {monoPath_.data(), serverPath_.data(), const_cast<char*>(port.c_str()),
                             nullptr};
  GPid pid = 0;
  gint outFd = -1;
  gint errFd = -1;
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would reap the child itself and the child watch below
  // could not be used.
  if (!g_spawn_async_with_pipes(
          nullptr, argv.data(), nullptr,
          static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDIN_FROM_DEV_NULL),
          nullptr, nullptr, &pid, nullptr, &outFd, &errFd, &error)) {
    const std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw vx::Exception("Could not start " + monoPath_ + ": " + message);
  }
  // Reaped when it ends, so that a stopped server leaves no zombie; its exit is not reported.
  GSource* watch = g_child_watch_source_new(pid);
  g_source_set_callback(
      watch, G_SOURCE_FUNC(+[](GPid child, gint, gpointer) { g_spawn_close_pid(child); }), nullptr,
      nullptr);
  g_source_attach(watch, g_main_context_get_thread_default());
  g_source_unref(watch);

  pid_ = pid;
  output_ = std::make_shared<Output>();
  readInBackground(output_, outFd);
  readInBackground(output_, errFd);

  auto output = output_;
  // Holding the output itself ties the check to this start, even if output_ is replaced meanwhile.
  // `this` is a plain pointer, so the service has to live until the timer fires.
  after(kWaitMs, [this, output, done = std::move(done)]() {
    const std::string& text = output->text;
    if (text.find("Address already in use") != std::string::npos ||
        text.find("System.Net.Sockets.SocketException") != std::string::npos) {
      // stop() clears the pid before it waits, so `done` gets -1 unless another start() came in
      // between.
      stop([this, done]() { done(serverPid()); });
      return;
    }
    done(serverPid());
  });
}

void SqlQueryService::stop(std::function<void()> done) {
  requireAvailable();
  // With no server, `done` runs inside this call and not from the main loop.
  if (!pid_ || *pid_ == -1) {
    pid_.reset();
    done();
    return;
  }
  const bool killed = ::kill(*pid_, SIGTERM) == 0;
  // Forgotten at once, so serverPid() gives -1 during the wait and a second stop() does not signal
  // a pid that may have been reused.
  pid_.reset();
  after(kWaitMs, [killed, done = std::move(done)]() {
    // kill() fails, for example, when the server has already ended and been reaped; `done` runs
    // all the same.
    if (!killed) VXTracerMixin::error(logger(), "SqlQueryService could not be killed...");
    done();
  });
}
