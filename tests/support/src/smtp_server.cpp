/*
 * Runs a Python mail server as a child process and collects what it stores. The constructor writes
 * the script, makes the key and certificate, forks, then blocks until the child prints its port
 * into a pipe. Mails come back through the mail folder, which messages() reads afresh on each
 * call. The destructor ends the child through stop().
 */
#include "kvtest/smtp_server.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace kvtest {

namespace {

// Serves until it is terminated.
const char* kServer = R"PY(
import asyncio, os, ssl, sys
from aiosmtpd.smtp import SMTP
cert, key, out = sys.argv[1:4]

class Keep:
    count = 0
    async def handle_DATA(self, server, session, envelope):
        Keep.count += 1
        path = os.path.join(out, "mail-%03d.eml" % Keep.count)
        with open(path + ".part", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        os.rename(path + ".part", path)
        return "250 OK"

async def main():
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(Keep(), tls_context=ctx, require_starttls=True, hostname="localhost"),
        "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await asyncio.Event().wait()

asyncio.run(main())
)PY";

}  // namespace

SmtpServer::SmtpServer() {
  const auto script = dir_.write("smtp_server.py", kServer);
  std::filesystem::create_directories(dir_ / "mail");
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
      " -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " + (dir_ / "key.pem").string() +
      " -out " + caFile() + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) throw std::runtime_error("openssl could not make a certificate");

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("no pipe for the SMTP server");
  const std::string scriptPath = script.string(), cert = caFile(), key = (dir_ / "key.pem").string(),
                    mail = (dir_ / "mail").string();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    // Debian's interpreter, where python3-aiosmtpd lives.
    execl("/usr/bin/python3", "python3", scriptPath.c_str(), cert.c_str(), key.c_str(), mail.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Without this the parent would itself hold the pipe open, and a child that dies before printing
  // would leave fscanf waiting for ever instead of seeing end of file.
  close(out[1]);
  FILE* reader = fdopen(out[0], "r");
  // The script binds port 0, so the kernel picks a free port; once its number arrives, the socket
  // is already listening.
  const bool started = pid_ > 0 && reader != nullptr && std::fscanf(reader, "%d", &port_) == 1;
  if (reader != nullptr) fclose(reader);
  if (!started) {
    stop();
    throw std::runtime_error("the SMTP server did not start");
  }
}

SmtpServer::~SmtpServer() { stop(); }

void SmtpServer::stop() {
  // Makes a second stop() harmless, and keeps 0 or a failed fork's -1 from kill(), which would
  // signal whole groups of processes.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

std::vector<std::string> SmtpServer::messages() const {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "mail")) {
    // A mail is written as "mail-001.eml.part" and renamed when complete, so half-written ones are
    // skipped.
    if (entry.path().extension() == ".eml") files.push_back(entry.path());
  }
  // Directory order is unspecified; the zero-padded counter puts "mail-002.eml" before
  // "mail-010.eml".
  std::sort(files.begin(), files.end());
  std::vector<std::string> messages;
  for (const auto& file : files) messages.push_back(readFile(file));
  return messages;
}

}  // namespace kvtest
