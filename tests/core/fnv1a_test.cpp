#include "core/fnv1a.h"

#include <gtest/gtest.h>

namespace vardoke::core {
namespace {

// The program's basis is 1469598103934665603, not the textbook 14695981039346656037: the
// expected values follow from that basis, worked out by hand (xor, then multiply, mod 2^64).
TEST(Fnv1a64, KnownValues) {
  EXPECT_EQ(fnv1a64(std::string_view{}), 1469598103934665603ull);
  EXPECT_EQ(fnv1a64(std::string_view{"a"}), 4953267810257967366ull);
  EXPECT_EQ(fnv1a64(std::string_view{"foobar"}), 9870438755804841970ull);
}

TEST(Fnv1a64, ContinuesFromSeed) {
  EXPECT_EQ(fnv1a64(std::string_view{"bar"}, fnv1a64(std::string_view{"foo"})),
            fnv1a64(std::string_view{"foobar"}));
}

}  // namespace
}  // namespace vardoke::core
