#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/ScratchFolder.h"
#include "core/utils/Codec.h"
#include "core/utils/Compression.h"
#include "core/utils/Crypto.h"
#include "core/utils/Encryption.h"

namespace {

using namespace ZQCore::Utils;

std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

std::string Text(const Codec::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Runs a shell command and answers its standard output.
std::string Shell(const std::string& command) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr) << command;
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return out;
}

TEST(Ascii, EveryUtf16UnitAbove127BecomesOneQuestionMark) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain ASCII \x7f", "plain ASCII \x7f"},
      {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
      {"caf\xc3\xa9", "caf?"},              // U+00E9, two bytes
      {"\xe2\x82\xac 5", "? 5"},            // U+20AC, three bytes
      {"a\xf0\x9f\x98\x80z", "a??z"},       // U+1F600: a surrogate pair
      {"\xf4\x8f\xbf\xbf", "??"},           // U+10FFFF
      {"\xff", "?"},                        // never valid
      {"\xe2\x82", "?"},                    // cut short: one malformed sequence
      {"\xe2\x82x", "?x"},
      {"\x80\x80", "??"},                   // stray continuation bytes
      {"\xed\xa0\x80", "???"},              // an encoded surrogate is not UTF-8
      {"\xf0\x9f\x98", "?"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(Codec::ToAscii(input), expected) << Hex(Codec::AsBytes(input));
}

TEST(Encryption, Md5IsUpperCaseHexOfTheAsciiForm) {
  EXPECT_EQ(Encryption::CalculateMD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Encryption::CalculateMD5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Encryption::CalculateMD5Hash("caf\xc3\xa9 \xf0\x9f\x98\x80"), "19A3D486DD027636FD1E3B5FA03F6942");
  EXPECT_EQ(Encryption::CalculateMD5Hash("caf\xc3\xa9 \xf0\x9f\x98\x80"), Encryption::CalculateMD5Hash("caf? ??"));
}

// RFC 4231.
TEST(Crypto, GetHmacMatchesRfc4231AsBase64) {
  EXPECT_EQ(Crypto::GetHMAC(std::string(20, '\x0b'), "Hi There"), "sDRMYdjbOFNcqK/OrwvxK4gdwgDJgz2nJuk3bC4yz/c=");
  EXPECT_EQ(Crypto::GetHMAC("Jefe", "what do ya want for nothing?"), "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
  EXPECT_EQ(Crypto::GetHMAC("", "").size(), 44u);
  EXPECT_EQ(Crypto::GetHMAC("k\xc3\xa9y", "d\xf0\x9f\x98\x80"), Crypto::GetHMAC("k?y", "d??"));
}

TEST(Crypto, HmacPrimitiveMatchesTheOtherRfc4231Cases) {
  std::vector<uint8_t> key4;
  for (uint8_t b = 1; b <= 25; ++b) key4.push_back(b);
  const std::string longKey(131, '\xaa');
  struct Case {
    std::string key, data, expected;
  };
  const Case cases[] = {
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {std::string(key4.begin(), key4.end()), std::string(50, '\xcd'),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {std::string(20, '\x0c'), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},  // first 128 bits
      {longKey, "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {longKey,
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) {
    const auto digest = Hex(Codec::HmacSha256(Codec::AsBytes(c.key), Codec::AsBytes(c.data)));
    EXPECT_EQ(digest.substr(0, c.expected.size()), c.expected);
  }
}

// RFC 4648 section 10.
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Codec::Base64Encode(Codec::AsBytes(plain)), encoded);
    const auto decoded = Codec::Base64Decode(encoded);
    ASSERT_TRUE(decoded.has_value()) << encoded;
    EXPECT_EQ(Text(*decoded), plain);
  }
  const std::string binary("\xfb\xff\xfe\x00\x3e\x3f", 6);  // '+' and '/'
  EXPECT_EQ(Codec::Base64Encode(Codec::AsBytes(binary)), "+//+AD4/");
  EXPECT_EQ(Text(*Codec::Base64Decode("+//+AD4/")), binary);
  const std::string big(100000, 'x');
  const std::string encoded = Codec::Base64Encode(Codec::AsBytes(big));
  EXPECT_EQ(encoded.find('\n'), std::string::npos);
  EXPECT_EQ(Text(*Codec::Base64Decode(encoded)), big);
  EXPECT_EQ(Text(*Codec::Base64Decode("Zm9v\r\nYmFy")), "foobar");
}

TEST(Base64, RejectsMalformedText) {
  for (const char* bad : {"Zg=", "Zm9", "Z===", "=Zg=", "Zg==Zg==", "Zm9v!A==", "Zm-v", "Zm9v\x80"}) {
    EXPECT_FALSE(Codec::Base64Decode(bad).has_value()) << bad;
  }
}

TEST(Compression, TextRoundTripsThroughBase64OfGzip) {
  std::string large;
  for (int i = 0; i < 200000; ++i) large += std::to_string(i * 7919 % 10007) + ",";
  const std::string cases[] = {"", "hello", std::string("nul\0inside", 10), "\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80", large};
  for (const auto& text : cases) {
    const auto packed = Compression::CompressStringGZip(text);
    ASSERT_TRUE(packed.has_value());
    const auto gzip = Codec::Base64Decode(*packed);
    ASSERT_TRUE(gzip.has_value());
    ASSERT_GE(gzip->size(), 18u);
    EXPECT_EQ((*gzip)[0], 0x1f);
    EXPECT_EQ((*gzip)[1], 0x8b);
    const auto unpacked = Compression::DecompressStringGZip(*packed);
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(*unpacked, text);
  }
}

TEST(Compression, DecompressHonoursAByteOrderMarkAndRejectsWhatIsNotGzip) {
  const auto withBom = Codec::GZip(Codec::AsBytes("\xEF\xBB\xBFhi"));
  EXPECT_EQ(Compression::DecompressStringGZip(Codec::Base64Encode(*withBom)), "hi");

  const auto gzip = *Codec::GZip(Codec::AsBytes("some text that is long enough"));
  const auto cut = Codec::Base64Encode(std::span(gzip).first(gzip.size() - 4));
  auto damaged = gzip;
  damaged[12] ^= 0xff;
  auto withGarbage = gzip;
  withGarbage.push_back(0);
  const std::string cases[] = {"", "not base64!", "AAAA", cut, Codec::Base64Encode(damaged),
                               Codec::Base64Encode(withGarbage)};
  for (const auto& bad : cases) EXPECT_FALSE(Compression::DecompressStringGZip(bad).has_value()) << bad;
}

class GzipToolTest : public SwervixTest::ScratchFolderTest {};

TEST_F(GzipToolTest, InteroperatesWithTheSystemGzip) {
  const std::string text = "\xc3\xa9t\xc3\xa9\nline two\n" + std::string(5000, 'z');
  const auto ours = Codec::GZip(Codec::AsBytes(text));
  ASSERT_TRUE(ours.has_value());
  const auto file = folder() / "ours.gz";
  WriteFile(file, std::string(ours->begin(), ours->end()));
  EXPECT_EQ(Shell("gzip -dc '" + file.string() + "'"), text);
  EXPECT_EQ(Shell("gzip -t '" + file.string() + "' && echo ok"), "ok\n");

  // The tool's output, including two members back to back, as `cat a.gz b.gz` makes.
  WriteFile(folder() / "plain.txt", text);
  const std::string theirs = Shell("gzip -9 -c '" + (folder() / "plain.txt").string() + "'");
  EXPECT_EQ(Compression::DecompressStringGZip(Codec::Base64Encode(Codec::AsBytes(theirs))), text);
  const std::string two = Shell("printf first | gzip -c; printf second | gzip -c");
  EXPECT_EQ(Compression::DecompressStringGZip(Codec::Base64Encode(Codec::AsBytes(two))), "firstsecond");
}

}  // namespace
