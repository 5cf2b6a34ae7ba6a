// The executable's simulated plugins: the locale they report and what the device settings read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SimulatedPlugins.h"
#include "common/TestWorld.h"
#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "engine/GameObject.h"

namespace {

using Swervix::App::SimulatedLocale;
using ZQCore::Utils::DeviceSettingsManager;
using ZQCore::Utils::InstalledKeyboard;

// Codeset and modifier are dropped and the underscore becomes a hyphen, so fr_FR.UTF-8 gives fr-FR
// with country FR. A bare language such as nl leaves the country empty, while the empty name, C
// and POSIX, with or without a codeset, fall back to en-GB.
TEST(SimulatedPlugins, LocaleFromItsName) {
  const struct {
    const char* name;
    const char* language;
    const char* country;
  } cases[] = {
      {"fr_FR.UTF-8", "fr-FR", "FR"}, {"de_DE@euro", "de-DE", "DE"}, {"pt_BR", "pt-BR", "BR"},
      {"nl", "nl", ""},               {"", "en-GB", "GB"},           {"C", "en-GB", "GB"},
      {"C.UTF-8", "en-GB", "GB"},     {"POSIX", "en-GB", "GB"},
  };
  for (const auto& c : cases) {
    const SimulatedLocale locale = SimulatedLocale::FromLocaleName(c.name);
    EXPECT_EQ(locale.language, c.language) << c.name;
    EXPECT_EQ(locale.country, c.country) << c.name;
  }
}

TEST(SimulatedPlugins, TheDeviceSettingsReadThemAsFromADevice) {
  Engine::Testing::World world;
  // Installed before the component exists, so anything it reads while starting already comes from
  // the simulated plugins.
  Swervix::App::InstallSimulatedPlugins(SimulatedLocale::FromLocaleName("fr_FR.UTF-8"));
  auto* manager =
      Engine::GameObject::Create(DeviceSettingsManager::OBJECT_NAME)->AddComponent<DeviceSettingsManager>();
  ZQCore::Utils::DeviceSettings& settings = *manager->Settings();
  // The locale holds fr-FR, but the settings give the language code with an underscore; the
  // keyboard below keeps the hyphen.
  EXPECT_EQ(settings.GetLanguageCode(), "fr_FR");
  EXPECT_EQ(settings.GetRegion(), "FR");
  EXPECT_TRUE(settings.HasStoragePermission());
  EXPECT_EQ(settings.GetKeyboards(), (std::vector<InstalledKeyboard>{{"fr-FR", "français"}}));

  std::vector<std::string> heard;
  // The false return does not mean silence: after one frame the callback has run exactly once,
  // with the zero id and tracking off.
  EXPECT_FALSE(settings.RunAdvertisingIdPlugin(
      [&](const std::string& id, bool tracking) { heard.push_back(id + (tracking ? " on" : " off")); }));
  world.Step();
  EXPECT_EQ(heard, std::vector<std::string>{std::string(Swervix::App::ZERO_ADVERTISING_ID) + " off"});
}

}  // namespace
