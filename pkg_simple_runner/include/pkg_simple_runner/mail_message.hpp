#pragma once

#include <string>
#include <vector>

// One mail address with an optional display name.
struct MailAddress {
  std::string address;
  std::string name;
};

// A file sent with a mail, not shown inline.
struct MailAttachment {
  std::string bytes;
  std::string contentType;
  std::string fileName;
  std::string contentId;  // with its angle brackets, e.g. "<screenshot@1.0>"
};

// One mail: plain-text and HTML alternatives, optional attachments.
struct MailMessage {
  MailAddress from;
  std::string recipient;
  std::vector<std::string> ccRecipients;
  std::string subject;
  std::string text;
  std::string html;
  std::vector<MailAttachment> attachments;
};
