#pragma once

#include <functional>
#include <limits>
#include <map>
#include <vector>

// The process's registry of back-request handlers, asked in ascending priority and, within one
// priority, in order of registration until one consumes the request.
class BackButtonInterceptor {
 public:
  using Handler = std::function<bool()>;
  using Id = int;

  static BackButtonInterceptor& instance();

  Id add(Handler handler, double priority = std::numeric_limits<double>::infinity());
  void remove(Id id);
  // True when a handler consumed the request.
  bool didPopRoute();
  // Observing the platform's back requests while any handler is registered.
  bool observing() const { return observing_; }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };
  std::map<double, std::vector<Entry>> handlers_;
  Id next_ = 1;
  bool observing_ = false;
};
