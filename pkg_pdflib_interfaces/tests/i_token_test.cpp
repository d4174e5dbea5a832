/*
 * Checks that child lists turn into lists of maps and back, using a minimal token and a factory
 * that builds it. The reading test installs its own factory in the thread's slot and clears it
 * afterwards, since other code on the same thread shares that slot.
 */
#include "pkg_pdflib_interfaces/i_token.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib_interfaces/i_token_factory.hpp"

namespace pdflib {
namespace {

// A token that writes its "text" only; enough to see lists of children go both ways.
class Leaf : public IToken {
 public:
  explicit Leaf(std::string text) : text_(std::move(text)) {}
  TokenType type() const override { return TokenType::CDATA; }
  const std::optional<std::string>& comment() const override { return comment_; }
  const TokenList& children() const override { return children_; }
  TokenList& children() override { return children_; }
  IToken* parent() const override { return nullptr; }
  void setParent(IToken*) override {}
  JsonMap toJson() const override { return JsonMap{{"type", "CDATA"}, {"text", text_}}; }
  const TokenTypeSet& allowedChildren() const override { return none_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::optional<std::string> comment_;
  TokenList children_;
  // Kept as a member because allowedChildren returns a reference, which must outlive the call.
  TokenTypeSet none_;
};

// Needs a "text" key in each map, as the result of find is dereferenced unchecked.
class LeafFactory : public ITokenFactory {
 public:
  TokenPtr fromJson(const JsonMap& map) override {
    return std::make_shared<Leaf>(map.find("text")->asText());
  }
};

TEST(IToken, ChildrenToJsonMakesANewListOfTheChildrensForms) {
  EXPECT_TRUE(IToken::childrenToJson({})->empty());
  const Value::ListPtr list =
      IToken::childrenToJson({std::make_shared<Leaf>("a"), std::make_shared<Leaf>("b")});
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(*(*list)[1].asMap(), (JsonMap{{"type", "CDATA"}, {"text", "b"}}));
}

TEST(IToken, ChildrenFromJsonReadsTheMapsThroughTheActiveFactory) {
  const JsonList list = {Value(std::make_shared<JsonMap>(JsonMap{{"text", "a"}})), Value(3),
                         Value(std::make_shared<JsonMap>(JsonMap{{"text", "b"}}))};
  // Has to run before a factory is installed; with one active the call would not throw.
  EXPECT_THROW(IToken::childrenFromJson(list), vx::StateError);

  LeafFactory factory;
  IToken::activeFactory() = &factory;
  const TokenList read = IToken::childrenFromJson(list);
  // The factory is a local, so its pointer must leave the slot before the test returns.
  IToken::activeFactory() = nullptr;
  ASSERT_EQ(read.size(), 2u);  // the number is skipped
  // The downcast holds because LeafFactory makes nothing but Leaf.
  EXPECT_EQ(static_cast<const Leaf&>(*read[1]).text(), "b");
}

}  // namespace
}  // namespace pdflib
