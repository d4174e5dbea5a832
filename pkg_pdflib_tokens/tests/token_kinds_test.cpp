#include <gtest/gtest.h>

#include "data_token_factory.hpp"
#include "pkg_pdflib_tokens/tokens.hpp"

namespace pdflib::tokens {
namespace {

// Every class carries the kind of its position in the kind list, so the factory's dispatch and
// the classes cannot drift apart.
TEST(TokenKinds, EachClassHasTheKindOfItsPosition) {
  for (std::size_t i = 0; i < kTokenTypeCount; ++i) {
    const auto type = static_cast<TokenType>(i);
    const TokenType made = testing::withTokenClass(type, []<typename X>() { return X::kType; });
    EXPECT_EQ(made, type) << tokenTypeText(type);
  }
  EXPECT_EQ(enumIndex(TokenType::Annotation), 0);
  EXPECT_EQ(enumIndex(TokenType::Triangle), 53);
  EXPECT_EQ(enumName(TokenType::CDATA), "CDATA");
  EXPECT_EQ(tokenTypeText(TokenType::Strokefillcontext), "TokenType.Strokefillcontext");
}

}  // namespace
}  // namespace pdflib::tokens
