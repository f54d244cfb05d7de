// Neighbour patterns of the OmniScale rules as (mask, value) pairs: a rule's pattern test holds when
// (pattern & mask) == value for any of its pairs.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "enhance/omniscale.h"

namespace vardoke::enhance {
namespace {

// One pattern test of a rule: it holds when the pattern's bits under mask equal value.
struct Test {
  std::uint8_t mask, value;
};

struct RuleTests {
  int rule;
  std::initializer_list<Test> tests;
};

// Rules 5 to 17 are listed in order of precedence: build_table keeps the first of them that
// matches.
const RuleTests kRules[] = {
    {1, {{0xbf, 0x37}, {0xdb, 0x13}}},
    {2, {{0xdb, 0x49}, {0xef, 0x6d}}},
    {3, {{0x0b, 0x0b}, {0xfe, 0x4a}, {0xfe, 0x1a}}},
    {4,
     {{0x6f, 0x2a}, {0x5b, 0x0a}, {0xbf, 0x3a}, {0xdf, 0x5a}, {0x9f, 0x8a}, {0xcf, 0x8a}, {0xef, 0x4e},
      {0x3f, 0x0e}, {0xfb, 0x5a}, {0xbb, 0x8a}, {0x7f, 0x5a}, {0xaf, 0x8a}, {0xeb, 0x8a}}},
    {5, {{0x0b, 0x08}}},
    {6, {{0x0b, 0x02}}},
    {7, {{0x2f, 0x2f}}},
    {8, {{0xbf, 0x37}, {0xdb, 0x13}}},
    {9, {{0xdb, 0x49}, {0xef, 0x6d}}},
    {10, {{0xbf, 0x8f}, {0x7e, 0x0e}}},
    {11, {{0x7e, 0x2a}, {0xef, 0xab}}},
    {12, {{0x1b, 0x03}, {0x4f, 0x43}, {0x8b, 0x83}, {0x6b, 0x43}}},
    {13, {{0x4b, 0x09}, {0x8b, 0x89}, {0x1f, 0x19}, {0x3b, 0x19}}},
    {14, {{0xfb, 0x6a}, {0x6f, 0x6e}, {0x3f, 0x3e}, {0xfb, 0xfa}, {0xdf, 0xde}, {0xdf, 0x1e}}},
    {15,
     {{0x4f, 0x4b}, {0x9f, 0x1b}, {0x2f, 0x0b}, {0xbe, 0x0a}, {0xee, 0x0a}, {0x7e, 0x0a}, {0xeb, 0x4b},
      {0x3b, 0x1b}}},
    {16, {{0x0b, 0x01}}},
    {17, {{0x0b, 0x00}}},
};

// Stops at the first pair that holds; a rule with no pairs never matches.
bool matches(const RuleTests& rule, unsigned pattern) {
  for (const Test& t : rule.tests) {
    if ((pattern & t.mask) == t.value) return true;
  }
  return false;
}

std::array<std::uint16_t, 256> build_table() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned p = 0; p < 256; ++p) {
    // Layout of an entry: the low five bits hold one rule number (18 to 5), bits 5 to 8 flag rules
    // 1 to 4 (bit 4 + rule). Example: pattern 0 matches only rule 17, giving entry 17.
    std::uint16_t entry = 18;  // the wide diagonal when nothing else matches
    for (const RuleTests& rule : kRules) {
      if (!matches(rule, p)) continue;
      if (rule.rule <= 4) {
        // Flags can pile up: a pattern matching rule 3 gives 18 | 0x80 = 0x92, and a later rule 5
        // then gives 0x80 | 5 = 0x85.
        entry = static_cast<std::uint16_t>(entry | (1u << (4 + rule.rule)));
      } else if ((entry & 0x1F) == 18) {
        // Only the first matching rule from 5 to 17 replaces 18; later matches leave it alone.
        entry = static_cast<std::uint16_t>((entry & ~0x1Fu) | static_cast<unsigned>(rule.rule));
      }
    }
    table[p] = entry;
  }
  return table;
}

}  // namespace

std::uint16_t omniscale_pattern_rule(unsigned pattern) {
  // Built once, on the first call; the low eight bits of the pattern pick the entry.
  static const std::array<std::uint16_t, 256> table = build_table();
  return table[pattern & 0xFFu];
}

}  // namespace vardoke::enhance
