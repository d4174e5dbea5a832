#pragma once

#include <string>
#include <vector>

// The addresses of the feedback and crash-report mails.
struct FeedbackData {
  std::string from = "no-reply@kova.example";
  std::string to = "feedback@kova.example";
  std::vector<std::string> cc = {"support@kova.example", "development@kova.example"};
};
