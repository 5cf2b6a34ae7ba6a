#pragma once
// The ad-mediation SDK stand-in's data records: the ad information it hands over for a loaded or paid
// ad, and its impression data, which carries the same values plus the impression's whole JSON text
// (members "auctionId", "adUnit", "country", "ab", "segmentName", "adNetwork", "instanceName",
// "instanceId", "revenue", "precision", "lifetimeRevenue", "encryptedCPM"). Any text may be none.
#include <optional>
#include <string>

namespace Engine::Mediation {

struct AdInfo {
  std::optional<std::string> auctionId;
  std::optional<std::string> adUnit;
  std::optional<std::string> country;
  std::optional<std::string> ab;
  std::optional<std::string> segmentName;
  std::optional<std::string> adNetwork;
  std::optional<std::string> instanceName;
  std::optional<std::string> instanceId;
  std::optional<double> revenue;
  std::optional<std::string> precision;
  std::optional<double> lifetimeRevenue;
  std::optional<std::string> encryptedCPM;
};

struct ImpressionData : AdInfo {
  std::optional<std::string> allData;  // the impression's whole JSON text
};

}  // namespace Engine::Mediation
