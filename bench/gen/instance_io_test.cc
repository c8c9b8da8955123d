#include "gen/instance_io.h"

#include <gtest/gtest.h>

#include <string>

#include "gen/families/families.h"

namespace {

// Reading a written file and writing it again gives the same bytes, with LF
// or CR LF line ends alike.
TEST(ParseInstance, ReadsWhatRenderInstanceWrites) {
  for (const char* family : {"synth3nf", "lossy", "chain", "wide"}) {
    const std::string text = render_instance(generate_family(family, 120, 40, 3).instance);
    std::string crlf;
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    for (const std::string& input : {text, crlf}) {
      Instance read;
      std::string error;
      ASSERT_TRUE(parse_instance(input, &read, &error)) << family << ": " << error;
      EXPECT_EQ(render_instance(read), text) << family;
    }
  }
}

TEST(ParseInstance, RefusesALineThatIsNoListOfNames) {
  for (const char* text : {"a,,b\n\na->b\n", "a,b\n\na-b\n", "a,b\n\na->\n"}) {
    Instance read;
    std::string error;
    EXPECT_FALSE(parse_instance(text, &read, &error)) << text;
    EXPECT_NE(error.find("line"), std::string::npos) << text;
  }
}

}  // namespace
