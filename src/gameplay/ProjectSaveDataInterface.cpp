#include "gameplay/ProjectSaveDataInterface.h"

#include "gameplay/GameBuckets.h"

void ProjectSaveDataInterface::CreateProjectBuckets(
    std::vector<std::shared_ptr<ZQCore::SaveData::BucketBase>>& bucketsToAdd) {
  bucketsToAdd.push_back(std::make_shared<BucketProgress>());
  bucketsToAdd.push_back(std::make_shared<BucketNotifications>());
  bucketsToAdd.push_back(std::make_shared<BucketSwervixTheme>());
  bucketsToAdd.push_back(std::make_shared<BucketFreePrize>());
  bucketsToAdd.push_back(std::make_shared<BucketThemeManager>());
  bucketsToAdd.push_back(std::make_shared<BucketOnboardingLevelSkip>());
  // Appended last so the first six keep their places; without it the experience keys are not stored.
  bucketsToAdd.push_back(std::make_shared<OldCore::XP::BucketXP>());
}
