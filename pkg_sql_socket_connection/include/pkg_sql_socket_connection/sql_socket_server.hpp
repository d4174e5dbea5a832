#pragma once

// Where this package's server program is shipped: below the package's asset folder, in
// "bin/linux/", run by mono.
namespace SqlSocketServer {

// The toolkit's asset folder inside the application bundle.
inline constexpr const char* kAssetFolder = "assets";
inline constexpr const char* kPackageName = "pkg_sql_socket_connection";
inline constexpr const char* kProgramName = "SqlSocketServer.exe";
// Names the server's folder when the bundle has no asset folder for it.
inline constexpr const char* kFolderVariable = "PKG_SQL_SOCKET_CONNECTION";

}  // namespace SqlSocketServer
