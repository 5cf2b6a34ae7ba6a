#pragma once
// Application identifiers set in the scene.
#include <string>

#include "engine/GameObject.h"

namespace ZQCore::Interface {

class PrototypeConfig : public Engine::Component {
 public:
  std::string quorvoAppID;
  std::string itunesAppID;
  std::string appsFlyerDevKeyAndroid;
  std::string appsFlyerDevKeyIos;
};

}  // namespace ZQCore::Interface
