/*
 * Builds one simulated ad SDK, gives interstitial, rewarded and banner ads the same default load
 * and show scripts, and installs it once they are set.
 */
#include "app/SimulatedMediation.h"

#include <memory>

#include "engine/MediationSdk.h"

namespace Swervix::App {

void InstallSimulatedMediation() {
  using Engine::Mediation::Format;
  auto sdk = std::make_shared<Engine::Mediation::SimulatedSdk>();
  Engine::Mediation::ShowScript show;
  show.openAt = 0;
  show.payAt = 0;
  // The reward comes before the close, at 1.5 against 2.
  show.rewardAt = 1.5;
  show.closeAt = 2;
  for (const Format format : {Format::Interstitial, Format::Rewarded, Format::Banner}) {
    sdk->SetDefaultLoad(format, Engine::Mediation::LoadScript::Fill(1.0, 0.01));
    sdk->SetDefaultShow(format, show);
  }
  Engine::Mediation::SetSdk(std::move(sdk));
}

}  // namespace Swervix::App
