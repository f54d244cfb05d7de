#include "support/sqz_samples.h"

#include "support/sqz_writer.h"

namespace vardoke::testkit {

std::vector<SqzSample> malformed_sqz_samples() {
  const std::string bad_header = "sqz: bad header";
  const std::string truncated = "sqz: truncated stream";
  const std::string non_literal = "sqz: non-literal code after reset";
  std::vector<SqzSample> samples;
  samples.push_back({"FourBytes", {0x00, 0x10, 0x03, 0x00}, bad_header});
  samples.push_back({"Empty", {}, bad_header});
  samples.push_back({"MethodTwo", {0x00, 0x20, 0x03, 0x00, 0x30, 0xC0, 0x80}, bad_header});
  samples.push_back({"MethodInLowNibble", {0x00, 0x01, 0x03, 0x00, 0x30, 0xC0, 0x80}, bad_header});
  // The high nibble of byte 0 is not part of the length, so this length is 0.
  samples.push_back({"LengthZero", {0xF0, 0x10, 0x00, 0x00, 0x30, 0xC0, 0x80}, bad_header});
  samples.push_back({"FirstCodeCutShort", {0x00, 0x10, 0x03, 0x00, 0x30}, truncated});
  // "aaa" with a declared length of 4: the stream ends before the fourth byte.
  samples.push_back({"StopsEarly", {0x00, 0x10, 0x04, 0x00, 0x30, 0xC0, 0x80}, truncated});
  samples.push_back({"FirstCode258", SqzBitWriter(3).code(258, 9).code(97, 9).finish(), non_literal});
  samples.push_back({"FirstCode256", SqzBitWriter(3).code(256, 9).code(97, 9).finish(), non_literal});
  samples.push_back({"ResetThenReset", SqzBitWriter(3).code(97, 9).code(256, 9).code(256, 9).finish(), non_literal});
  samples.push_back({"ResetThenEntry", SqzBitWriter(3).code(97, 9).code(256, 9).code(300, 9).finish(), non_literal});
  samples.push_back({"CodeAboveNext", SqzBitWriter(3).code(97, 9).code(259, 9).finish(), "sqz: bad code"});
  // After a reset read as 257 the previous code still names an entry of the old dictionary. The new
  // entry 258 then points at old entry 260, whose prefix is 258 again: a chain without a root.
  samples.push_back({"DictionaryCycle",
                     SqzBitWriter(100)
                         .code('a', 9).code('b', 9).code(258, 9).code(259, 9).code(260, 9)
                         .code(256, 9).code(257, 9).code(258, 9).code(258, 9)
                         .finish(),
                     "sqz: corrupt dictionary chain"});
  // "aaa" declared as 2 bytes: the last string runs past the end.
  samples.push_back({"Overshoot", {0x00, 0x10, 0x02, 0x00, 0x30, 0xC0, 0x80}, "sqz: output size mismatch"});
  return samples;
}

}  // namespace vardoke::testkit
