#pragma once
// An authoring record beside a section template: its template, identifier, difficulty adjustment and
// obstacle flag. Nothing reads it; the template's own TrackSection carries the values.
#include <string>

struct TrackSectionData {
  std::string m_trackSection;  // template path
  std::string m_trackSectionID;
  float m_difficultyAdjustment = 1;
  bool m_isAnObstacle = false;
};
