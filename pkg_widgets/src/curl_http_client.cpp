/*
 * Sends blocking HTTP requests through libcurl: get and put share perform, which gathers the body
 * in memory and returns it only for a 2xx status, throwing HttpException otherwise. Each call
 * makes its own handle, so nothing set for one request carries over to the next.
 */
#include <curl/curl.h>

#include <memory>

#include "pkg_widgets/http_client.hpp"

namespace {

// libcurl may call this many times for one body, so it appends. Returning a count other than the
// bytes handed over would make libcurl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

class CurlHttpClient : public HttpClient {
 public:
  HttpResponse get(const std::string& url) override { return perform(url, false); }
  HttpResponse put(const std::string& url) override { return perform(url, true); }

 private:
  static HttpResponse perform(const std::string& url, bool put) {
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw HttpException("cannot start an HTTP request");
    CURL* h = curl.get();
    HttpResponse response;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 10L);
    // This limit covers the whole request, the time spent connecting included.
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl from using signals for its timeouts, since those act on the whole process and
    // not just this thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.body);
    if (put) {
      // A PUT without a body.
      curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PUT");
      // Setting post fields makes this a POST with a declared length of 0; the custom request
      // changes only the method word sent.
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, 0L);
    }
    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK)
      throw HttpException(std::string("HTTP request failed: ") + curl_easy_strerror(code));
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    // Redirects are not followed, so a 302 throws here with its status, while a 204 returns
    // normally.
    if (response.status < 200 || response.status > 299) {
      throw HttpException("HTTP status " + std::to_string(response.status) + " for " + url,
                          response.status);
    }
    return response;
  }
};

}  // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }
