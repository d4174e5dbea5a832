/*
 * Runs SqlQueryService against shell scripts that play Mono and the server, so the pids are those
 * of real child processes and the waits take real time. The service delivers its callbacks through
 * GLib sources on the thread-default context. A test that starts a server therefore pushes a
 * context of its own first and turns it with runUntil() until the callback has set a flag.
 */
#include "pkg_local_services/sql_query_service.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "pkg_local_services/install_hints.hpp"
#include "pkg_local_services/local_service_not_present_exception.hpp"
#include "service_test_support.hpp"

using servicetest::ScopedEnv;
using servicetest::StubMachine;

namespace {

// Runs the thread's own main loop until `finished` is set.
void runUntil(GMainContext* context, const bool& finished) {
  while (!finished) g_main_context_iteration(context, TRUE);
}

// A machine whose mono runs the fake server script it is given, with the server in the folder that
// PKG_SQL_SOCKET_CONNECTION names.
struct ServerMachine {
  explicit ServerMachine(const std::string& serverBody) {
    // "$@" is the server path followed by the port, so the server script sees the port as $1. exec
    // keeps the pid that the service spawned, and its signals reach the script directly.
    machine.onPath("mono", "exec /bin/sh \"$@\"");
    servicetest::writeTool(machine.dir(), "server/bin/linux/SqlSocketServer.exe", serverBody);
  }
  StubMachine machine;
  // Needs `machine` to be built first, as the value is a path inside its folder. findBinFolder()
  // drops the trailing slash.
  ScopedEnv folder{"PKG_SQL_SOCKET_CONNECTION", (machine.dir() / "server/").string()};
};

}  // namespace

// Walks up the order of preference: the "." fallback, then the variable, then the Frameworks
// folder, then the data folder. The variable stays set while the folders appear, which shows that
// they win over it.
TEST(SqlQueryService, FindsTheBinFolder) {
  kvtest::TempDir dir;
  const std::string exe = (dir / "app").string();
  std::filesystem::create_directories(exe);
  {
    ScopedEnv unset("PKG_SQL_SOCKET_CONNECTION", std::nullopt);
    EXPECT_EQ(SqlQueryService::findBinFolder(exe), ".");
  }
  {
    ScopedEnv variable("PKG_SQL_SOCKET_CONNECTION", "/opt/sqlserver/");
    EXPECT_EQ(SqlQueryService::findBinFolder(exe), "/opt/sqlserver");
    std::filesystem::create_directories(
        dir / "Frameworks/App.framework/Resources/assets/packages/pkg_sql_socket_connection");
    EXPECT_EQ(SqlQueryService::findBinFolder(exe),
              exe +
                  "/../Frameworks/App.framework/Resources/assets/packages/"
                  "pkg_sql_socket_connection");
    std::filesystem::create_directories(dir / "app/data/assets/packages/pkg_sql_socket_connection");
    // The extra slash at the end of the argument must not leave "//" in the result.
    EXPECT_EQ(SqlQueryService::findBinFolder(exe + "/"),
              exe + "/data/assets/packages/pkg_sql_socket_connection");
  }
}

TEST(SqlQueryService, PresenceNeedsMonoAndTheServerProgram) {
  StubMachine noMono;
  noMono.run([] {
    try {
      SqlQueryService::instance().isPresent();
      FAIL() << "expected the Mono hint";
    } catch (const LocalServiceNotPresentException& e) {
      EXPECT_STREQ(e.what(), InstallHints::kMono);
    }
  });
  StubMachine noServer;
  noServer.onPath("mono");
  ScopedEnv folder("PKG_SQL_SOCKET_CONNECTION", (noServer.dir() / "nothing").string());
  noServer.run([&] {
    auto& service = SqlQueryService::instance();
    // Mono is found but the server program is not, which gives false and no exception.
    EXPECT_FALSE(service.isPresent());
    EXPECT_EQ(service.serverPath(),
              (noServer.dir() / "nothing/bin/linux/SqlSocketServer.exe").string());
    EXPECT_THROW(service.start([](int) {}), LocalServiceNotPresentException);
  });
}

TEST(SqlQueryService, StartsOnTheFixedPortAndStops) {
  // exec lets sleep take over the script's pid, so SIGTERM ends it and no grandchild is left
  // behind.
  ServerMachine m("echo \"listening on $1\"; exec /bin/sleep 30");
  m.machine.run([] {
    GMainContext* context = g_main_context_new();
    // Has to come before start(), which attaches its sources to the context that is the thread
    // default at that moment.
    g_main_context_push_thread_default(context);
    auto& service = SqlQueryService::instance();
    ASSERT_TRUE(service.isPresent());
    bool finished = false;
    bool stopped = false;
    int pid = -1;
    service.start([&](int p) {
      pid = p;
      finished = true;
    });
    runUntil(context, finished);
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only tests whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0);
    service.stop([&] { stopped = true; });
    runUntil(context, stopped);
    EXPECT_EQ(service.serverPid(), -1);
    // A zombie would still count as existing, so this also needs the child watch to have run while
    // runUntil() was turning the context.
    EXPECT_NE(::kill(pid, 0), 0) << "the server was stopped and reaped";
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  });
}

TEST(SqlQueryService, PortConflictStopsTheServer) {
  // The script keeps running after its message, so it is the text and not an exit that makes the
  // service stop it.
  ServerMachine m(
      "echo 'Unhandled Exception: System.Net.Sockets.SocketException: Address already in use' >&2;"
      " exec /bin/sleep 30");
  m.machine.run([] {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    auto& service = SqlQueryService::instance();
    ASSERT_TRUE(service.isPresent());
    bool finished = false;
    int pid = 0;
    service.start([&](int p) {
      pid = p;
      finished = true;
    });
    runUntil(context, finished);
    // start() has already stopped the server by itself; with its own wait and that of stop(), the
    // callback comes after about four seconds.
    EXPECT_EQ(pid, -1);
    // No server kept: stop completes at once.
    bool stopped = false;
    service.stop([&] { stopped = true; });
    EXPECT_TRUE(stopped);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  });
}
