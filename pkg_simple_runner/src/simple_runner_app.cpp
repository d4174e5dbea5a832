#include "pkg_simple_runner/simple_runner_app.hpp"

#include "pkg_simple_runner/simple_runner_page.hpp"

EmptyPage::EmptyPage(std::string title) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  auto* bar = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL));
  bar->set_border_width(10);
  bar->get_style_context()->add_class("app-bar");
  bar->pack_start(*makeTitleRow(title), Gtk::PACK_SHRINK);
  pack_start(*bar, Gtk::PACK_SHRINK);
  auto* spinner = Gtk::manage(new Gtk::Spinner());
  spinner->set_size_request(100, 100);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  spinner->start();
  pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

SimpleRunnerApp::SimpleRunnerApp(const VXContext& context, std::string title,
                                 PageBuilder workPage, unsigned splashMs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(context),
      title_(std::move(title)),
      workPage_(std::move(workPage)) {
  page_ = Gtk::manage(new EmptyPage(title_));
  pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
  timer_ = Glib::signal_timeout().connect(
      [this] {
        ready_ = true;
        navigateTo();
        return false;
      },
      splashMs);
  show_all();
}

SimpleRunnerApp::~SimpleRunnerApp() { timer_.disconnect(); }

void SimpleRunnerApp::navigateTo() {
  if (page_ != nullptr) remove(*page_);
  page_ = workPage_(context_);
  pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
  page_->show_all();
}
