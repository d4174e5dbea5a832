#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "kvtest/temp_dir.hpp"

namespace kvtest {

// A real SMTP server (Debian's aiosmtpd) on 127.0.0.1 that insists on STARTTLS, with a
// certificate made by openssl for this run. Every mail it accepts is written to a file of its
// own; `caFile` is the certificate a client must trust.
class SmtpServer {
 public:
  SmtpServer();
  ~SmtpServer();
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1"; }
  std::string caFile() const { return (dir_ / "cert.pem").string(); }

  // The raw messages received so far, oldest first.
  std::vector<std::string> messages() const;
  // Stops the server; later connections are refused.
  void stop();

 private:
  TempDir dir_{"kvsmtp"};
  int pid_ = 0;
  int port_ = 0;
};

}  // namespace kvtest
