#pragma once

#include <memory>
#include <stdexcept>
#include <string>

// One answer of an HTTP request.
struct HttpResponse {
  long status = 0;
  std::string body;
};

// Raised for every status outside 200 to 299 and for every failure to connect.
class HttpException : public std::runtime_error {
 public:
  HttpException(const std::string& message, long status = 0)
      : std::runtime_error(message), status(status) {}
  long status;
};

// A blocking HTTP client; one object per pass, as the callers make a new one each time.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpResponse get(const std::string& url) = 0;
  virtual HttpResponse put(const std::string& url) = 0;
};

// libcurl with peer and host checks on for https and bounded waits.
std::unique_ptr<HttpClient> makeCurlHttpClient();
