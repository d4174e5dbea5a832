/*
 * Puts a consumer and a selector under a provider host in a real GTK window and checks when each
 * rebuilds and whether both let go of the model at the end. A change to the model reaches the
 * widgets once the main loop runs, so each step changes the model, calls settle and then reads the
 * labels.
 */
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <chrono>
#include <string>

#include "pkg_core_ui/widgets/vx_consumer.hpp"
#include "pkg_core_ui/widgets/vx_provider_host.hpp"
#include "pkg_core_ui/widgets/vx_selector.hpp"

namespace {

class ScoreModel : public VXChangeNotifier {
 public:
  int score = 0;
  void add(int n) {
    score += n;
    notifyListeners();
  }
};

// Runs the real main loop until nothing is pending (microtasks included).
void settle() {
  // Keeps polling for the full 200 ms, since a loop with nothing pending at one moment may still
  // get an event later.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < until) {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
}

// Gives null for an empty box and also for a first child that is no label, such as the placeholder
// of a null build.
Gtk::Label* labelIn(Gtk::Box& box) {
  auto children = box.get_children();
  return children.empty() ? nullptr : dynamic_cast<Gtk::Label*>(children.front());
}

TEST(ConsumerWidgetTest, ShowsTheNewValueAfterItsModelChanges) {
  // GTK has to be initialised before the first widget is made. Being declared first, it is also
  // destroyed last.
  Gtk::Main kit;
  auto model = std::make_shared<ScoreModel>();
  int builds = 0, selectorBuilds = 0;
  // Both pointers are filled by the child builder, which the host's constructor runs, and they are
  // valid until the host is deleted.
  vx::ui::VXConsumer<ScoreModel>* consumer = nullptr;
  vx::ui::VXSelector<ScoreModel, bool>* selector = nullptr;
  Gtk::Window window;
  // The provider hands out the test's own model and must not dispose it, so the model can still be
  // examined once the host is gone.
  auto* host = Gtk::manage(new vx::ui::VXProviderHost(
      VXContext(),
      VXProvider::make<ScoreModel>({.create = [model](const VXContext&) { return model; },
                                    .onCreated = nullptr,
                                    .disposeValue = false}),
      [&](const VXContext& ctx) {
        auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
        consumer = Gtk::manage(new vx::ui::VXConsumer<ScoreModel>(
            ctx, [&](const VXContext&, const std::shared_ptr<ScoreModel>& m, Gtk::Widget*) {
              ++builds;
              return Gtk::manage(new Gtk::Label(std::to_string(m->score)));
            }));
        selector = Gtk::manage(new vx::ui::VXSelector<ScoreModel, bool>(
            ctx, [](const ScoreModel& m) { return m.score >= 10; },
            [&](const VXContext&, const std::shared_ptr<ScoreModel>&, const bool& high,
                Gtk::Widget*) -> Gtk::Widget* {
              ++selectorBuilds;
              return high ? Gtk::manage(new Gtk::Label("high")) : nullptr;
            }));
        column->pack_start(*consumer);
        column->pack_start(*selector);
        return column;
      }));
  window.add(*host);
  window.show_all();
  settle();
  ASSERT_NE(labelIn(*consumer), nullptr);
  EXPECT_EQ(labelIn(*consumer)->get_text(), "0");
  EXPECT_EQ(labelIn(*selector), nullptr) << "a null build shows an empty box";

  // Two notifications without a settle in between, to be merged into one rebuild. The score 7
  // stays below 10, so the selected value remains false and the selector does not build again.
  model->add(3);
  model->add(4);
  settle();
  EXPECT_EQ(labelIn(*consumer)->get_text(), "7");
  EXPECT_EQ(builds, 2) << "one rebuild for the batch";
  EXPECT_EQ(selectorBuilds, 1);

  // 7 + 5 = 12 passes the limit of 10, so the selected value turns true and the selector rebuilds
  // with a label.
  model->add(5);
  settle();
  EXPECT_EQ(labelIn(*consumer)->get_text(), "12");
  ASSERT_NE(labelIn(*selector), nullptr);
  EXPECT_EQ(labelIn(*selector)->get_text(), "high");

  window.remove();
  // Destroys the consumer and selector too, which has to end their subscriptions to the model.
  delete host;
  settle();
  EXPECT_FALSE(model->hasListeners()) << "the widgets left with their subscriptions";
  EXPECT_FALSE(model->disposed()) << "the provider does not own the model";
}

}  // namespace
