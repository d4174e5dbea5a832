/*
 * Checks the text of feedback and crash mails, their date and id headers, and how the mailer sends
 * or refuses to send them. The text tests compare built messages with exact strings; the sending
 * tests talk to FakeSmtp, a Python child that serves one connection and records envelope lines and
 * mail data in a file. A sending test must finish its connection before it calls captured(), which
 * waits for that child to end.
 */
#include "pkg_simple_runner/report_mail.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kvtest/temp_dir.hpp"
#include "pkg_simple_runner/smtp_mailer.hpp"

namespace {

// A one-connection SMTP server on loopback. With "tls" it offers STARTTLS using the given
// certificate; it writes everything received after DATA to the capture file.
const char* kServer = R"PY(
import socket, ssl, sys
mode, cert, key, capture = sys.argv[1:5]
srv = socket.socket(); srv.bind(("127.0.0.1", 0)); srv.listen(1)
print(srv.getsockname()[1], flush=True)
srv.settimeout(20)
conn, _ = srv.accept()
f = conn.makefile("rb")
def say(line):
    conn.sendall((line + "\r\n").encode())
say("220 localhost ESMTP test")
tls = False
open(capture, "wb").close()
while True:
    line = f.readline()
    if not line:
        break
    cmd = line.decode(errors="replace").strip().upper()
    if cmd.startswith("EHLO"):
        if mode == "tls" and not tls:
            conn.sendall(b"250-localhost\r\n250 STARTTLS\r\n")
        else:
            say("250 localhost")
    elif cmd.startswith("HELO"):
        say("250 localhost")
    elif cmd == "STARTTLS" and mode == "tls":
        say("220 go ahead")
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); ctx.load_cert_chain(cert, key)
        try:
            conn = ctx.wrap_socket(conn, server_side=True)
        except Exception:
            break
        f = conn.makefile("rb"); tls = True
    elif cmd.startswith("MAIL") or cmd.startswith("RCPT"):
        with open(capture, "ab") as out: out.write(line)
        say("250 ok")
    elif cmd == "DATA":
        say("354 go on")
        data = b""
        while not data.endswith(b"\r\n.\r\n"):
            chunk = f.readline()
            if not chunk: break
            data += chunk
        with open(capture, "ab") as out: out.write(data)
        say("250 queued")
    elif cmd == "QUIT":
        say("221 bye"); break
    else:
        say("502 no")
conn.close()
)PY";

// Owns the child that runs the script above. The script listens before it prints its port, so a
// client can connect as soon as the constructor returns.
class FakeSmtp {
 public:
  FakeSmtp(const kvtest::TempDir& dir, bool tls) : capture_(dir / "capture.txt") {
    const auto script = dir.write("smtp.py", kServer);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
        " -addext subjectAltName=DNS:localhost -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) throw std::runtime_error("openssl failed");
    // Self-signed, so the client checks the server against the certificate itself.
    caFile_ = cert;
    const std::string run = "python3 " + script.string() + (tls ? " tls " : " plain ") + cert +
                            " " + key + " " + capture_.string();
    pipe_ = popen(run.c_str(), "r");
    // Blocks until the child has printed its port; a child that dies first gives end of file and
    // ends up in the exception.
    if (pipe_ == nullptr || std::fscanf(pipe_, "%d", &port_) != 1)
      throw std::runtime_error("no server");
  }
  ~FakeSmtp() {
    // No signal is needed: the script ends with its one connection, or after 20 s without one.
    if (pipe_ != nullptr) pclose(pipe_);
  }
  MailServer server() const { return {"localhost", port_, caFile_}; }
  std::string captured() {
    // Waits for the script to exit, so the capture file is complete when it is read. Clearing the
    // pointer keeps the destructor or a second call from closing the pipe again.
    if (pipe_ != nullptr) pclose(pipe_);
    pipe_ = nullptr;
    return kvtest::readFile(capture_);
  }

 private:
  std::filesystem::path capture_;
  std::string caFile_;
  FILE* pipe_ = nullptr;
  int port_ = 0;
};

const VXBuildVersion kBuild{"kovaslip", "Build 2026-01-01 - 00:00:00", "Revision 1",
                            "Version 0.1.63"};
const ReportMailAddresses kAddresses{
    "noreply@example.org", "support@example.org", {"a@example.org", "b@example.org"}};

TEST(ReportMail, SubjectsHeaderAndBodies) {
  // Without a user name the header shows `--` in its place, and of "Version 0.1.63" only the
  // number is used.
  const std::string header = logHeader(kBuild, std::nullopt, "box");
  EXPECT_EQ(header, "kovaslip/0.1.63/--@box (linux)");
  EXPECT_EQ(logHeader(kBuild, "ann", "box"), "kovaslip/0.1.63/ann@box (linux)");

  const MailMessage feedback = feedbackMail(kBuild, kAddresses, header, "<b>bad</b>", "PNG");
  EXPECT_EQ(feedback.subject, "[FEEDBACK] kovaslip 0.1.63");
  EXPECT_EQ(feedback.from.name, "kovaslip");
  EXPECT_EQ(feedback.text, header + "\r\n\r\n<b>bad</b>\r\n");
  EXPECT_EQ(feedback.html, "<p>" + header +
                               "</p><p></p><p>&lt;b&gt;bad&lt;/b&gt;</p><p></p>"
                               "<p><img src=\"cid:screenshot@1.0\" alt=\"screenshot\"/></p>");
  ASSERT_EQ(feedback.attachments.size(), 1u);
  EXPECT_EQ(feedback.attachments[0].contentId, "<screenshot@1.0>");

  const MailMessage crash =
      crashReportMail(kBuild, kAddresses, header, "Oops\nline two", std::nullopt);
  EXPECT_EQ(crash.subject, "[FEEDBACK] kovaslip 0.1.63");
  // A missing stack is written as the word null. The line break inside the error stays in the
  // plain body, while the HTML body gives each line its own paragraph.
  EXPECT_EQ(crash.text, header + "\r\n\r\nOops\nline two\r\nnull\r\n");
  EXPECT_EQ(crash.html,
            "<p>" + header + "</p><p></p><p>Oops</p>\n<p>line two</p><p></p><p>null</p><p></p>");
  EXPECT_TRUE(crash.attachments.empty());

  // Error and stack texts are text in the HTML body, escaped as the feedback note is; the plain
  // body keeps them as they are.
  const MailMessage markup = crashReportMail(kBuild, kAddresses, "a<b>@box", "Bad <tag> & \"x\"",
                                             std::string("at f<int>()"));
  EXPECT_EQ(markup.html,
            "<p>a&lt;b&gt;@box</p><p></p><p>Bad &lt;tag&gt; &amp; &quot;x&quot;</p><p></p>"
            "<p>at f&lt;int&gt;()</p><p></p>");
  EXPECT_EQ(markup.text, "a<b>@box\r\n\r\nBad <tag> & \"x\"\r\nat f<int>()\r\n");
}

TEST(SmtpMailer, DateAndMessageIdHeaders) {
  // 2026-12-17 19:29:18 UTC in three zones; names stay English whatever the locale.
  const std::time_t when = 1797535758;
  // POSIX zone strings count westward: CET-1 lies one hour ahead of UTC, so 19:29:18 becomes
  // 20:29:18 +0100, and NST+3:30 lies behind, giving 15:59:18 -0330. The half hour shows that the
  // offset is written in hours and minutes, not as a decimal fraction.
  const struct {
    const char* zone;
    const char* date;
  } cases[] = {{"UTC0", "Thu, 17 Dec 2026 19:29:18 +0000"},
               {"CET-1", "Thu, 17 Dec 2026 20:29:18 +0100"},
               {"NST+3:30", "Thu, 17 Dec 2026 15:59:18 -0330"}};
  const char* saved = std::getenv("TZ");
  // Copied now, because the setenv() calls below can invalidate the pointer from getenv().
  const std::string before = saved ? saved : "";
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    // Makes the C library take up the new TZ before the next conversion.
    tzset();
    EXPECT_EQ(mailDate(when), c.date) << c.zone;
  }
  // A variable that was not set before is removed again, so later tests see the zone they would
  // have had without this one.
  if (saved)
    setenv("TZ", before.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  const std::string id = newMessageId("noreply@example.org");
  // The 36 characters fit a UUID, 32 hex digits and four dashes, and the part after the @ is the
  // sender's domain.
  EXPECT_TRUE(std::regex_match(id, std::regex("<[0-9a-f-]{36}@example\\.org>"))) << id;
  EXPECT_NE(newMessageId("noreply@example.org"), id) << "every mail has its own";
  // This address has no domain to take, so only a non-empty host without spaces or brackets is
  // asked for.
  EXPECT_TRUE(std::regex_match(newMessageId("no-domain"), std::regex("<[0-9a-f-]{36}@[^@<> ]+>")));
}

TEST(SmtpMailer, SendsOverStartTlsWithAttachment) {
  kvtest::TempDir dir;
  FakeSmtp smtp(dir, true);
  // The image bytes are no real picture; the checks below look only at the attachment's headers.
  const MailMessage message = feedbackMail(kBuild, kAddresses, "head", "it broke", "\x89PNG-bytes");
  // Returns the text to show to the user: the thanks on success, another text when sending fails.
  const std::string shown = sendFeedbackMail(SmtpMailer(smtp.server()), message, nullptr);
  EXPECT_EQ(shown, kFeedbackThanks);
  const std::string data = smtp.captured();
  // The capture holds the envelope lines ahead of the mail, so the real recipients can be checked
  // and not just the headers.
  EXPECT_NE(data.find("RCPT TO:<support@example.org>"), std::string::npos) << data;
  EXPECT_NE(data.find("RCPT TO:<b@example.org>"), std::string::npos);
  EXPECT_NE(data.find("Subject: [FEEDBACK] kovaslip 0.1.63"), std::string::npos);
  EXPECT_NE(data.find("Content-ID: <screenshot@1.0>"), std::string::npos);
  EXPECT_NE(data.find("attachment; filename=\"screenshot.png\""), std::string::npos) << data;
  EXPECT_NE(data.find("Content-Type: image/png"), std::string::npos);
  EXPECT_NE(data.find("it broke"), std::string::npos);
  // The line ends on both sides make sure that the date is a complete header line of its own.
  EXPECT_TRUE(
      std::regex_search(data, std::regex("\r\nDate: [A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} "
                                         "\\d{2}:\\d{2}:\\d{2} [+-]\\d{4}\r\n")))
      << data;
  EXPECT_TRUE(
      std::regex_search(data, std::regex("\r\nMessage-ID: <[0-9a-f-]{36}@example\\.org>\r\n")));
}

TEST(SmtpMailer, RefusesServersItCannotTrust) {
  {
    kvtest::TempDir dir;
    // In plain mode the server does not offer STARTTLS.
    FakeSmtp smtp(dir, false);
    EXPECT_THROW(
        SmtpMailer(smtp.server()).send(crashReportMail(kBuild, kAddresses, "h", "secret", {})),
        MailException);
    // The script creates the capture file empty right after its greeting, so an empty text means
    // that the client left before naming sender or recipients.
    EXPECT_EQ(smtp.captured(), "");
  }
  {
    kvtest::TempDir dir;
    FakeSmtp smtp(dir, true);
    MailServer untrusted = smtp.server();
    // The server offers STARTTLS this time, but the client has no authority to check its
    // certificate against, so the connection must end before the envelope is sent.
    untrusted.caFile = "/nonexistent-ca.pem";
    const std::string shown = sendFeedbackMail(
        SmtpMailer(untrusted), feedbackMail(kBuild, kAddresses, "h", "secret", "x"), nullptr);
    EXPECT_NE(shown, kFeedbackThanks);
    EXPECT_EQ(smtp.captured(), "");
  }
  EXPECT_THROW(SmtpMailer(MailServer{}).send(MailMessage{}), MailException);
}

TEST(ReportMail, CrashReportWritesConsoleLinesAndFailsQuietly) {
  // Static so that the lambda below can reach it without a capture. A static keeps its contents
  // when gtest repeats the test in one process, hence the clear().
  static std::vector<std::string> printed;
  printed.clear();
  std::ostringstream console;
  reportCrash(SmtpMailer(MailServer{}), kBuild, &kAddresses, "Oops", std::nullopt, console,
              [](const std::string& s) { printed.push_back(s); });
  EXPECT_EQ(console.str(), "Oops\nnull\n");
  ASSERT_EQ(printed.size(), 2u);
  // The failed send does not throw out of reportCrash(); it is told through the print function,
  // and the console stream holds just the error and the stack.
  EXPECT_EQ(printed[0], "Message not sent: No mail server configured");

  std::ostringstream early;
  // Without addresses no mail is tried, and the reason goes to the console stream after the error
  // and the stack.
  reportCrash(SmtpMailer(MailServer{}), kBuild, nullptr, "Oops", "at main", early, nullptr);
  EXPECT_EQ(early.str(), "Oops\nat main\nNo feedback addresses yet: crash report not sent\n");
}

}  // namespace
