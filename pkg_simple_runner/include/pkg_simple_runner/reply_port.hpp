#pragma once

#include <functional>
#include <memory>

#include "pkg_simple_runner/send_port.hpp"

typedef struct _GMainContext GMainContext;

// The UI thread's end of a run's reply port: messages pushed on any thread are handed, in arrival
// order, to the listener on the given main context (the thread default one when null).
class ReplyPort {
 public:
  using Listener = std::function<void(const WorkerMessage&)>;

  explicit ReplyPort(Listener listener, GMainContext* context = nullptr);
  ~ReplyPort();
  ReplyPort(const ReplyPort&) = delete;
  ReplyPort& operator=(const ReplyPort&) = delete;

  SendPort sendPort() const { return SendPort(state_->queue); }
  // Delivers what is queued now; also what the main context runs after each push.
  void drain();
  // Stops delivery; later messages are dropped.
  void close();

  struct State {
    std::shared_ptr<WorkerMessageQueue> queue;
    Listener listener;
    bool open = true;
  };

 private:
  std::shared_ptr<State> state_;
};
