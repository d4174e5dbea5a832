/*
 * Runs a real SMTP server in a Python child process for tests that send mail. The constructor
 * makes a certificate, starts the script and blocks until it reports its process id and port; from
 * then on mails come back only through files in the mailbox folder, which mails() reads afresh at
 * each call. The folder given to the constructor must outlive the object, as the child goes on
 * writing there.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kvtest/temp_dir.hpp"

// Debian's aiosmtpd on 127.0.0.1, offering STARTTLS with a test certificate made for the test
// and refusing mail before it; every accepted mail lands as one file in the mailbox folder.
// Started by the constructor, stopped by the destructor.
class LocalSmtpServer {
 public:
  explicit LocalSmtpServer(const kvtest::TempDir& dir) : mailbox_(dir / "mailbox") {
    std::filesystem::create_directories(mailbox_);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
        " -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) throw std::runtime_error("openssl failed");
    // The certificate is self-signed and so its own authority: clients check the server against
    // this same file.
    caFile_ = cert;
    const auto script = dir.write("smtpd.py", kScript);
    // Debian's interpreter, where python3-aiosmtpd is installed.
    const std::string run = "exec /usr/bin/python3 " + script.string() + " " + cert + " " + key +
                            " " + mailbox_.string();
    // Because of `exec` in the command, Python takes the place of popen's shell, and the process
    // that is signalled is the one pclose() waits for.
    pipe_ = popen(run.c_str(), "r");
    // Blocks until the script prints its line, which it does only after the server has started, so
    // the port can be used at once.
    if (pipe_ == nullptr || std::fscanf(pipe_, "%d %d", &pid_, &port_) != 2) {
      throw std::runtime_error("the SMTP server did not start");
    }
  }
  ~LocalSmtpServer() {
    // The script loops for ever, so without this signal pclose() would not return.
    if (pid_ > 0) kill(pid_, SIGTERM);
    if (pipe_ != nullptr) pclose(pipe_);
  }

  int port() const { return port_; }
  const std::string& caFile() const { return caFile_; }

  // The mails received so far, oldest first.
  std::vector<std::string> mails() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(mailbox_)) {
      // Mails still being written end in .tmp and get their final name when complete, so a
      // half-written one is not picked up.
      if (entry.path().extension() == ".eml") files.push_back(entry.path());
    }
    // Names are zero-padded counters, so sorting by name gives the order of arrival: 000000.eml
    // before 000001.eml.
    std::sort(files.begin(), files.end());
    std::vector<std::string> texts;
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      texts.push_back(text.str());
    }
    return texts;
  }

 private:
  // Binding a probe socket to port 0 makes the system choose a free port, which the controller
  // then uses. Each mail is numbered by the count of files already in the folder and starts with
  // an added X-Rcpt line. The flush matters: output to a pipe is buffered, and the constructor
  // would wait for a line that never arrives.
  static constexpr const char* kScript = R"PY(
import asyncio, os, socket, ssl, sys, time
from aiosmtpd.controller import Controller
cert, key, mailbox = sys.argv[1:4]
class Mailbox:
    async def handle_DATA(self, server, session, envelope):
        name = os.path.join(mailbox, "%06d" % len(os.listdir(mailbox)))
        with open(name + ".tmp", "wb") as out:
            out.write(("X-Rcpt: " + ",".join(envelope.rcpt_tos) + "\r\n").encode())
            out.write(envelope.original_content or envelope.content)
        os.rename(name + ".tmp", name + ".eml")
        return "250 OK"
probe = socket.socket(); probe.bind(("127.0.0.1", 0)); port = probe.getsockname()[1]; probe.close()
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
controller = Controller(Mailbox(), hostname="127.0.0.1", port=port, tls_context=context,
                        require_starttls=True)
controller.start()
print(os.getpid(), port, flush=True)
while True:
    time.sleep(3600)
)PY";

  std::filesystem::path mailbox_;
  std::string caFile_;
  FILE* pipe_ = nullptr;
  // Zero until the script has reported. The destructor signals only a positive id, as kill() with
  // 0 would reach the test's whole process group.
  int pid_ = 0;
  int port_ = 0;
};
