#pragma once

// The one instance of a service, made on first use. Each thread gets its own (only the UI thread
// uses the services; tests use fresh threads for fresh state).
template <class Self>
class PerThreadInstance {
 public:
  static Self& instance() {
    thread_local Self self;
    return self;
  }
};
