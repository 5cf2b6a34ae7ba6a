#pragma once
// The consent data asset: the popup's localisation keys, its body links and the consent version
// under which the answer is stored. Shipped as a JSON text asset; absent members keep the defaults.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZQGDPR {

class GDPRData {
 public:
  class BodyLink {
   public:
    std::string bodyKey;
    std::string bodyNoTrackingKey = "GDPR.BodyNoTracking";
    std::string linkKey;
    std::string link;  // kept as authored; the popup's links open the settings' privacy policy
  };

  // The asset the game ships.
  static constexpr const char* ASSET_PATH = "Configs/GDPRData";

  std::string revokeConsentIosKey;
  std::string revokeConsentIosNoTrackingKey = "GDPR.IosRevokeConsentNoTracking";
  std::string revokeConsentAndroidKey;
  std::string titleKey;
  std::string titleNoTrackingKey = "GDPR.TitleNoTracking";
  std::string footerKey;
  std::vector<BodyLink> bodyLinks;
  std::string version;
  std::string acceptButton;
  std::string privacyPolicyVersion;

  // Null (logged) when the asset is missing or is not a JSON object; a member of another type than
  // text (or a list of objects for "bodyLinks") is logged and keeps its default.
  static std::shared_ptr<GDPRData> Load(std::string_view resourcePath = ASSET_PATH);
  static std::shared_ptr<GDPRData> FromJson(std::string_view text, std::string_view what);
};

}  // namespace ZQGDPR
