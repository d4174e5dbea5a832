#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <unordered_set>
#include <utility>

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/interfaces/i_controller_listener.hpp"
#include "pkg_pdflib/generator/tokens/pdflib.hpp"
#include "pkg_pdflib_tokens/token_validation.hpp"

// Gives each page of a play its content as the player starts the page. The tree handed to the
// controller holds its pages empty; the player reads a page's children only once the page has
// begun and lets go of them once it is closed, so a long document never holds the tokens of more
// than one page. Listens to one controller, the first of its listeners, for one play.
class PagesOnDemand : public pdflib::generator::IControllerListener {
 public:
  // The data tokens of the page with that index (0 for the first page of the play).
  using Content = std::function<pdflib::TokenList(std::size_t page)>;

  PagesOnDemand(pdflib::generator::ScriptController& controller, Content content)
      : controller_(controller), content_(std::move(content)) {}

  vx::Future<void> onControllerStartPage() override {
    try {
      pdflib::IToken& page = nextPage();
      pdflib::TokenList data = content_(page_++);
      // Read as the controller reads a script: through its JSON form, by its factory, under the
      // generator's lock; then checked as the script's tree was.
      pdflib::TokenList players;
      players.reserve(data.size());
      pdflib::IToken::lock().synchronized([&] {
        struct Reset {
          ~Reset() { pdflib::IToken::activeFactory() = nullptr; }
        } reset;
        pdflib::IToken::activeFactory() = &controller_.tokenFactory;
        for (pdflib::TokenPtr& token : data) {
          const pdflib::JsonMap json = token->toJson();
          token.reset();
          players.push_back(controller_.tokenFactory.fromJson(json));
        }
      });
      std::unordered_set<const pdflib::IToken*> visited;
      pdflib::tokens::TokenValidation::validate(page, players, visited);
      page.children() = std::move(players);
    } catch (...) {
      return vx::Future<void>::error(std::current_exception());
    }
    return vx::Future<void>::value();
  }
  vx::Future<void> onControllerStartDocument() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerEndDocument() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerEndPage() override { return vx::Future<void>::value(); }
  vx::Future<void> onControllerError(const std::string&) override {
    return vx::Future<void>::value();
  }

 private:
  // The page the player has just begun: the next page of the played tree's documents, in order.
  pdflib::IToken& nextPage() {
    const auto root = controller_.playerRoot();
    if (!root) throw vx::StateError("PagesOnDemand: a page began before the play");
    const pdflib::TokenList& documents = root->children();
    for (; document_ < documents.size(); ++document_, child_ = 0) {
      const pdflib::TokenList& children = documents[document_]->children();
      while (child_ < children.size()) {
        pdflib::IToken& child = *children[child_++];
        if (child.type() == pdflib::TokenType::Page) return child;
      }
    }
    throw vx::StateError("PagesOnDemand: more pages began than the script holds");
  }

  pdflib::generator::ScriptController& controller_;
  Content content_;
  std::size_t page_ = 0;
  std::size_t document_ = 0, child_ = 0;
};
