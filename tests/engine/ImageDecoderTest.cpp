// Image decoding: PNG and JPEG into RGBA textures, bottom row first; damaged, oversized and foreign
// bytes refused with a reason, the size checked before the pixels are decoded.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/ImageDecoder.h"

namespace EngineTest {
namespace {

using Engine::Color32;

std::string Fixture(const char* name) {
  auto bytes = Engine::Files::ReadAll(std::string(SWERVIX_TEST_DATA_DIR) + "/images/" + name);
  EXPECT_TRUE(bytes) << name;
  return bytes.value_or("");
}

void PutU32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// The PNG with its header's size replaced (and its checksum made right again).
std::string WithSize(std::string png, uint32_t width, uint32_t height) {
  PutU32(png, 16, width);
  PutU32(png, 20, height);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  PutU32(png, 29, static_cast<uint32_t>(crc));
  return png;
}

std::string WithChunkLength(std::string png, size_t chunk, uint32_t length) {
  PutU32(png, chunk, length);
  return png;
}

TEST(ImageDecoder, PngDecodesExactlyWithTheBottomRowFirst) {
  const auto result = Engine::ImageDecoder::Decode(Fixture("three-by-two.png"));
  ASSERT_TRUE(result.texture) << result.error;
  EXPECT_EQ(result.error, "");
  const Engine::Texture2D& texture = *result.texture;
  ASSERT_EQ(texture.width(), 3);
  ASSERT_EQ(texture.height(), 2);
  // The file's top row is red, green, blue; its bottom row white, half-transparent grey, clear.
  EXPECT_EQ(texture.GetPixel(0, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(texture.GetPixel(1, 1), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(texture.GetPixel(2, 1), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(texture.GetPixel(0, 0), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(texture.GetPixel(1, 0), (Color32{128, 128, 128, 128}));
  EXPECT_EQ(texture.GetPixel(2, 0), (Color32{0, 0, 0, 0}));
}

TEST(ImageDecoder, JpegDecodesToItsSizeWithOpaqueColoursCloseToTheOriginal) {
  const auto result = Engine::ImageDecoder::Decode(Fixture("sixteen-by-eight.jpg"));
  ASSERT_TRUE(result.texture) << result.error;
  ASSERT_EQ(result.texture->width(), 16);
  ASSERT_EQ(result.texture->height(), 8);
  for (int y = 0; y < 8; ++y) {
    // Away from the seam, where the lossy encoding blurs the two halves.
    const Color32 left = result.texture->GetPixel(2, y), right = result.texture->GetPixel(13, y);
    EXPECT_GT(left.r, 230);
    EXPECT_LT(left.b, 25);
    EXPECT_GT(right.b, 230);
    EXPECT_LT(right.r, 25);
    EXPECT_EQ(left.a, 255);
    EXPECT_EQ(right.a, 255);
  }
}

TEST(ImageDecoder, RefusesWhatIsNotAWholeImageOfAnAllowedSize) {
  const std::string png = Fixture("three-by-two.png");
  struct Case {
    const char* name;
    std::string bytes;
    int maxSide;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"no bytes", "", 4096, "no bytes"},
      {"text", "<html>not found</html>", 4096, "not a PNG or JPEG"},
      {"a GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", 4096, "not a PNG or JPEG"},
      {"cut after the header", png.substr(0, 40), 4096, "does not decode"},
      {"cut inside the pixels", png.substr(0, png.size() - 20), 4096, "does not decode"},
      // Refused from the header alone: decoding would need 400 MB.
      {"10000 x 10000", WithSize(png, 10000, 10000), 4096, "10000 x 10000 pixels, more than 4096 x 4096"},
      {"one side too long", WithSize(png, 4097, 1), 4096, "more than 4096 x 4096"},
      {"over a smaller bound", png, 2, "3 x 2 pixels, more than 2 x 2"},
      // Found by fuzzing: the library would reserve 2 GiB for the chunk, or read memory it does not own.
      {"a chunk claiming 2 GiB", WithChunkLength(png, 33, 0x7FFFFF00), 4096, "runs past the end"},
      {"a JPEG scan with an undefined Huffman table", Fixture("undefined-huffman-table.jpg"), 4096,
       "undefined Huffman table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Engine::ImageDecoder::Decode(c.bytes, c.maxSide);
    EXPECT_FALSE(result.texture);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
  EXPECT_TRUE(Engine::ImageDecoder::Decode(png, 3).texture) << "a side equal to the bound is allowed";
}

}  // namespace
}  // namespace EngineTest
