/*
 * Checks listener handling, provider lookup, value creation and disposal against small models. The
 * provider tests mount first, since mounting is what creates the value, and then read it back
 * through the returned context or inspect the model after disposal. Failures that the provider
 * swallows are observed through its log, which a fixture captures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_state_management/vx_multi_provider.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "test_models.hpp"

namespace {

// Gives the text of a vx::Exception, or a marker that no expected message equals when nothing is
// thrown; other exception types pass through and fail the test.
std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vx::Exception& e) {
    return e.what();
  }
  return "<no exception>";
}

// Wraps an object the test already holds, so its state can be inspected after the provider has
// been disposed.
template <class T>
std::shared_ptr<VXProvider> providerOf(std::shared_ptr<T> value, bool disposeValue = true) {
  return VXProvider::make<T>({.create = [value](const VXContext&) { return value; },
                              .onCreated = nullptr,
                              .disposeValue = disposeValue});
}

TEST(ChangeNotifierTest, NotifiesOnlyWhileLiveAndDisposeIsIdempotent) {
  CounterModel model;
  int calls = 0;
  model.notifyListeners();  // no listeners: nothing happens
  model.addListener([&] { ++calls; });
  model.increment();
  model.dispose();
  model.dispose();
  model.increment();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(model.disposed());
  EXPECT_FALSE(model.hasListeners());
}

TEST(ChangeNotifierTest, ListenersRemovedDuringANotificationAreSafe) {
  CounterModel model;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference; the real id is stored
  // before increment runs the listeners.
  VXChangeNotifier::ListenerId second = 0;
  VXChangeNotifier::ListenerId first = model.addListener([&] {
    calls.push_back("first");
    model.removeListener(first);   // itself
    model.removeListener(second);  // one not yet called
  });
  second = model.addListener([&] { calls.push_back("second"); });
  model.addListener([&] { calls.push_back("third"); });
  model.increment();
  model.increment();
  // Pass one calls first, skips second because it is already removed, and calls third; pass two
  // finds third alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(ProviderLookupTest, OfMaybeOfAndWatchFindTheNearestExactTypeOrSayWhy) {
  auto outer = std::make_shared<CounterModel>();
  auto inner = std::make_shared<CounterModel>();
  VXContext root;
  // inner is provided after outer and so lies nearer the top, where the search meets it first.
  VXContext ctx =
      root.provide(outer).provide(inner).provide(std::make_shared<MyFormParametersProvider>());

  EXPECT_EQ(VXProvider::of<CounterModel>(ctx), inner);
  EXPECT_EQ(VXProvider::maybeOf<CounterModel>(ctx, {.depend = true}), inner);
  EXPECT_EQ(ReadContext::watch<CounterModel>(ctx), inner);
  EXPECT_EQ(VXProvider::maybeOf<FormParametersProvider>(ctx), nullptr) << "exact type only";
  EXPECT_EQ(messageOf([&] { VXProvider::of<FormParametersProvider>(ctx); }),
            "Provider FormParametersProvider not found.");
  EXPECT_EQ(messageOf([&] { ReadContext::watch<FormParametersProvider>(ctx); }),
            "Provider not found: FormParametersProvider");

  // A null pointer still adds a node, so the lookup reports that the provider exists and watch
  // returns null instead of throwing.
  VXContext absent = root.provide(std::shared_ptr<BuildInfo>());
  EXPECT_EQ(ReadContext::watch<BuildInfo>(absent), nullptr) << "provider exists, value absent";
}

TEST(ProviderTest, CreatesOnceCallsOnCreatedAndKeepsTheValueAcrossMounts) {
  int creates = 0;
  std::shared_ptr<CounterModel> seen;
  auto provider = VXProvider::make<CounterModel>(
      {.create =
           [&](const VXContext&) {
             ++creates;
             return std::make_shared<CounterModel>();
           },
       .onCreated = [&](const std::shared_ptr<CounterModel>& m) { seen = m; },
       .disposeValue = true});
  // Both mounts start from an unrelated empty context, so the shared value can only come from the
  // provider itself.
  VXContext a = provider->mount(VXContext());
  VXContext b = provider->mount(VXContext());
  EXPECT_EQ(creates, 1);
  EXPECT_EQ(VXProvider::of<CounterModel>(a), seen);
  EXPECT_EQ(VXProvider::of<CounterModel>(b), seen);
}

class ProviderDisposeTest : public ::testing::Test {
 protected:
  // Declared before sub, so it exists before the callback can append to it and is destroyed after
  // the subscription.
  std::vector<std::string> severe;
  vx::LogSubscription sub = vx::Logger::subscribe([this](const vx::LogRecord& r) {
    if (r.loggerName == "VXProvider" && r.level == vx::LogLevel::SEVERE)
      severe.push_back(r.message);
  });
};

TEST_F(ProviderDisposeTest, DisposesOwnedNotifiersOnceAndLogsASecondDisposal) {
  auto owned = std::make_shared<CounterModel>();
  auto borrowed = std::make_shared<CounterModel>();
  auto owner = providerOf(owned, true);
  auto lender = providerOf(borrowed, false);
  owner->mount(VXContext());
  lender->mount(VXContext());
  owner->dispose();
  lender->dispose();
  EXPECT_TRUE(owned->disposed());
  EXPECT_FALSE(borrowed->disposed());
  // Only the owner is disposed twice: its disposed_ flag is set, so this call logs and does
  // nothing else.
  owner->dispose();
  EXPECT_EQ(severe, std::vector<std::string>{"Already disposed"});
}

TEST_F(ProviderDisposeTest, AThrowingDisposeIsLoggedAndDisposalGoesOn) {
  auto first = std::make_shared<CounterModel>();
  // Disposal runs in reverse, so the throwing model goes first; the catch in VXProvider::dispose
  // lets the loop reach the counter model.
  VXMultiProvider multi({providerOf(first), providerOf(std::make_shared<ThrowingDisposeModel>())});
  multi.mount(VXContext());
  multi.dispose();
  EXPECT_EQ(severe, std::vector<std::string>{"dispose failed"});
  EXPECT_TRUE(first->disposed());
}

TEST(MultiProviderTest, NestsInListOrderAndStandsInANullProviderForAnEmptyList) {
  struct A {};
  struct B {};
  std::shared_ptr<A> aSeenByB;
  std::shared_ptr<B> bSeenByA;
  VXMultiProvider multi({VXProvider::make<A>({.create =
                                                  [&](const VXContext& c) {
                                                    // A is mounted on the empty context, so B is not
                                                    // found here, while B's create below runs on a
                                                    // context that already holds A.
                                                    bSeenByA = VXProvider::maybeOf<B>(c);
                                                    return std::make_shared<A>();
                                                  },
                                              .onCreated = nullptr,
                                              .disposeValue = true}),
                         VXProvider::make<B>({.create =
                                                  [&](const VXContext& c) {
                                                    aSeenByB = VXProvider::of<A>(c);
                                                    return std::make_shared<B>();
                                                  },
                                              .onCreated = nullptr,
                                              .disposeValue = true})});
  VXContext below = multi.mount(VXContext());
  EXPECT_EQ(aSeenByB, VXProvider::of<A>(below));
  EXPECT_EQ(bSeenByA, nullptr);

  VXMultiProvider empty({});
  ASSERT_EQ(empty.providers().size(), 1u);
  EXPECT_NE(VXProvider::maybeOf<NullProvider>(empty.mount(VXContext())), nullptr);
}

}  // namespace
