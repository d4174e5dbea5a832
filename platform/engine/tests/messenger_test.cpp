// The messenger and the JSON method layer, without a display.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "vxengine/vx_method_channel.hpp"

using nlohmann::json;
using vx::MethodReply;

namespace {

vx::Bytes bytesOf(const std::string& text) { return vx::Bytes(text.begin(), text.end()); }
std::string textOf(const vx::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Sends `message` and returns the reply it got before send returned.
std::optional<vx::Bytes> sendNow(VxMessenger& m, const std::string& channel,
                                 const vx::Bytes& message) {
  std::optional<vx::Bytes> reply;
  // Writes to a local by reference, so this helper is only for handlers that do not keep the
  // responder and answer later.
  m.send(channel, message, [&](vx::Bytes r) { reply = std::move(r); });
  return reply;
}

TEST(Messenger, ChannelWithoutHandlerAnswersNotImplemented) {
  VxMessenger m;
  // A handler on another channel shows that the lookup goes by name and not by whether some
  // handler exists.
  m.setHandler("other", [](vx::Bytes, vx::Responder r) { r.send(bytesOf("{}")); });
  auto reply = sendNow(m, "vx/nobody", vx::encodeCall("anything", nullptr));
  ASSERT_TRUE(reply);
  EXPECT_EQ(json::parse(textOf(*reply)), json({{"notImplemented", true}}));

  // A removed handler leaves its channel unserved again.
  m.setHandler("other", {});
  EXPECT_EQ(json::parse(textOf(*sendNow(m, "other", bytesOf("{}")))),
            json({{"notImplemented", true}}));
}

// Changes three buffers after they were handed over: the handler's message, the sender's message
// and the reply. The other side must still see "abc" and "first".
TEST(Messenger, MessagesAndRepliesAreCopies) {
  VxMessenger m;
  vx::Bytes kept;
  std::optional<vx::Responder> later;
  m.setHandler("copy", [&](vx::Bytes message, vx::Responder r) {
    // Taken before the change below, so it records what arrived.
    kept = message;
    message[0] = 'X';  // the handler's copy is its own
    // Holding a copy keeps the responder's state alive. Without it the sender would get a no_reply
    // error as soon as send ended.
    later = r;
  });
  vx::Bytes sent = bytesOf("abc");
  std::optional<vx::Bytes> reply;
  m.send("copy", sent, [&](vx::Bytes r) { reply = std::move(r); });
  sent[1] = 'Z';  // nor does the sender's later change reach the handler
  EXPECT_EQ(textOf(sent), "aZc");
  EXPECT_EQ(textOf(kept), "abc");

  // A reply given later arrives then, as a copy of the responder's buffer, and only once.
  EXPECT_FALSE(reply);
  vx::Bytes answer = bytesOf("first");
  later->send(answer);
  answer[0] = 'F';
  // Dropped, since the shared state is already marked as answered.
  later->send(bytesOf("second"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(textOf(*reply), "first");
}

TEST(Messenger, ResponderDroppedWithoutAnswerRepliesNoReply) {
  VxMessenger m;
  m.setHandler("silent", [](vx::Bytes, vx::Responder) {});
  // The last responder copy is the local one in VxMessenger::send, so the error arrives while send
  // returns and the optional is filled before it is dereferenced.
  MethodReply reply = vx::decodeReply(*sendNow(m, "silent", vx::encodeCall("m", nullptr)));
  EXPECT_EQ(reply.kind, MethodReply::Kind::Error);
  EXPECT_EQ(reply.errorCode, "no_reply");
}

TEST(MethodChannel, HandlerRepliesReachTheCaller) {
  VxMessenger m;
  // Each branch takes a different way out of a handler: a result, an error, an exception, and
  // notImplemented for a name it does not know.
  vx::setMethodHandler(m, "calc", [](const vx::MethodCall& call, vx::MethodResult result) {
    if (call.method == "add")
      result.success(call.args["a"].get<int>() + call.args["b"].get<int>());
    else if (call.method == "fail")
      result.error("bad_input", "cannot do that");
    else if (call.method == "throw")
      throw std::runtime_error("handler broke");
    else
      result.notImplemented();
  });

  struct Case {
    const char* name;
    const char* method;
    MethodReply::Kind kind;
    // Null wherever the kind is not Result, because error and notImplemented replies leave this
    // field at its default.
    json result;
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"result", "add", MethodReply::Kind::Result, 5, "", ""},
      {"error", "fail", MethodReply::Kind::Error, nullptr, "bad_input", "cannot do that"},
      {"exception becomes error", "throw", MethodReply::Kind::Error, nullptr, "exception",
       "handler broke"},
      {"unknown method", "divide", MethodReply::Kind::NotImplemented, nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<MethodReply> reply;
    // The same arguments go with each method, but only add reads them: 2 + 3 gives the 5 in the
    // table.
    vx::invokeMethodAsync(m, "calc", c.method, {{"a", 2}, {"b", 3}},
                          [&](const MethodReply& r) { reply = r; });
    // Holds without running a main loop, because the handler answers inside send.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->kind, c.kind);
    EXPECT_EQ(reply->result, c.result);
    EXPECT_EQ(reply->errorCode, c.code);
    EXPECT_EQ(reply->errorMessage, c.message);
  }

  // The waiting form returns the result and turns the other two forms into exceptions.
  EXPECT_EQ(vx::invokeMethod(m, "calc", "add", {{"a", 1}, {"b", 1}}), json(2));
  try {
    vx::invokeMethod(m, "calc", "fail");
    // Reached only if the call returned normally; FAIL then ends the test.
    FAIL() << "no exception";
  } catch (const vx::PlatformException& e) {
    EXPECT_EQ(e.code(), "bad_input");
    EXPECT_STREQ(e.what(), "cannot do that");
  }
  try {
    vx::invokeMethod(m, "calc", "divide");
    FAIL() << "no exception";
  } catch (const vx::PlatformException& e) {
    // invokeMethod supplies this code itself, as a notImplemented reply carries none.
    EXPECT_EQ(e.code(), "not_implemented");
  }
}

TEST(MethodChannel, MalformedMessagesAndRepliesAreErrors) {
  VxMessenger m;
  // Turns true only if a malformed message gets past the checks that setMethodHandler puts before
  // the handler.
  bool called = false;
  vx::setMethodHandler(m, "c", [&](const vx::MethodCall&, vx::MethodResult r) {
    called = true;
    r.success();
  });
  // Each text stops at a later check than the one before: not JSON, not an object, no method key,
  // and a method that is not a string.
  for (const char* message : {"not json", "[1]", "{\"args\":1}", "{\"method\":3}"}) {
    SCOPED_TRACE(message);
    MethodReply reply = vx::decodeReply(*sendNow(m, "c", bytesOf(message)));
    EXPECT_EQ(reply.kind, MethodReply::Kind::Error);
    EXPECT_EQ(reply.errorCode, "bad_message");
  }
  EXPECT_FALSE(called);

  // Among these, {} has none of the known keys, {"error":3} has an error that is not an object,
  // and 42 is not an object at all.
  for (const char* reply : {"", "{}", "{\"error\":3}", "42"}) {
    SCOPED_TRACE(reply);
    EXPECT_EQ(vx::decodeReply(bytesOf(reply)).errorCode, "bad_reply");
  }
}

}  // namespace
