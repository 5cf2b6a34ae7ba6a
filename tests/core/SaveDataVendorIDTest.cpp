// The vendor identifier: kept once made, from the device identifier or, without one, random.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/SaveDataFixture.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/VendorID.h"
#include "engine/Application.h"
#include "engine/Random.h"

namespace {

using ZQCore::SaveData::BucketDevice;
using ZQCore::SaveData::SaveDataManager;
using ZQCore::Utils::VendorID;

// Each step that brings up save data goes through Register, because VendorID::get() takes no
// manager and so has to find the store through the umbrella.
class VendorIDTest : public SwervixTest::SaveDataTest {
 protected:
  SaveDataManager& Start() { return Register(Initialise()); }
  // The restart hands back a manager reference that must be registered again, or the umbrella
  // could go on pointing at the one from before it.
  SaveDataManager& StartAgain() { return Register(Restart()); }

 private:
  static SaveDataManager& Register(SaveDataManager& saveData) {
    ZQCore::Umbrella::InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr);
    return saveData;
  }
};

TEST_F(VendorIDTest, TheDeviceIdentifierIsHashedStoredAndKeptAcrossRestarts) {
  Engine::Application::SetDeviceUniqueIdentifier("device-123");
  auto& saveData = Start();
  // A hashed device identifier is the bare 32-digit digest, without the prefix that a random one
  // carries.
  EXPECT_EQ(VendorID::get(), "6656BCD3D7DD961504DA4FDAAD797106");
  EXPECT_EQ(saveData.GetString(BucketDevice::VENDOR_ID, ""), "6656BCD3D7DD961504DA4FDAAD797106");
  // Written out so that the restart below has a stored identifier to read.
  saveData.Save();

  // Kept even when the device reports another identifier later.
  StartAgain();
  Engine::Application::SetDeviceUniqueIdentifier("device-456");
  EXPECT_EQ(VendorID::get(), "6656BCD3D7DD961504DA4FDAAD797106");
}

TEST_F(VendorIDTest, WithoutADeviceIdentifierARandomOneIsMadeOnce) {
  Engine::Application::SetDeviceUniqueIdentifier(Engine::Application::NO_DEVICE_ID);
  auto& saveData = Start();
  const std::string id = VendorID::get();
  // An assertion, since the substr below throws when the text is shorter than the prefix.
  ASSERT_TRUE(id.starts_with("com.quorvo.swervix:")) << id;
  const std::string digest = id.substr(std::string_view("com.quorvo.swervix:").size());
  EXPECT_EQ(digest.size(), 32u) << id;
  const auto upperHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  EXPECT_TRUE(std::all_of(digest.begin(), digest.end(), upperHex)) << id;
  EXPECT_EQ(VendorID::get(), id);
  saveData.Save();

  StartAgain();
  EXPECT_EQ(VendorID::get(), id);

  // Another install, at another moment, gets another identifier.
  StartAgain().DeleteAll();
  world().AdvanceDeviceTime(1.0);
  // DeleteAll removed the stored identifier, so this call has to make a new one instead of
  // returning the old.
  const std::string otherId = VendorID::get();
  EXPECT_TRUE(otherId.starts_with(VendorID::RANDOM_ID_PREFIX));
  EXPECT_NE(otherId, id);
}

TEST_F(VendorIDTest, AStoredIdentifierIsReturnedAsItIsEvenWhenEmpty) {
  Engine::Application::SetDeviceUniqueIdentifier("device-123");
  auto& saveData = Start();
  // The device identifier is set throughout, so a get that ignored the stored text would answer
  // with a digest and fail.
  for (const std::string stored : {"", "0", "1", "chosen-elsewhere"}) {
    saveData.SetString(BucketDevice::VENDOR_ID, stored);
    EXPECT_EQ(VendorID::get(), stored);
  }
}

TEST_F(VendorIDTest, TheHashTakesTheAsciiFormOfTheDeviceIdentifier) {
  // The last two bytes are the UTF-8 form of one character outside ASCII. They become a single
  // question mark, not two, before hashing.
  Engine::Application::SetDeviceUniqueIdentifier("player-ABC-\xC3\xA9");
  Start();
  // MD5 of "player-ABC-?"
  EXPECT_EQ(VendorID::get(), "196C6631A92E27D0D41D1E5716980A8D");
}

}  // namespace
