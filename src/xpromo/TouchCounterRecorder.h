#pragma once
// The touch heat map of a cross-promotion stage: a grid of columns × rows byte counters, row-major from
// the top-left cell, reported as standard Base64. Counts a press of the primary pointer in each frame
// it goes down, unless the stage is HTML (its page keeps its own). Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"

class TouchCounterRecorder : public Engine::Component {
 public:
  struct GridSize {
    int x = 5;   // columns
    int y = 10;  // rows
  };

  void StartHeatMap(bool isHTML);
  void ResetHeatMap();
  void StopHeatMap() { m_startedHeatMap = false; }
  const std::string& GetBase64();

  bool recording() const { return m_startedHeatMap; }
  const std::vector<uint8_t>& grid() const { return m_gridCounterData; }

 protected:
  void Update() override;

 private:
  void NewGrid();
  void Encode();

  GridSize m_recordGridSize;
  // Editor display settings; not used at run time.
  bool m_enableDebug = false;
  Engine::Color m_cellColor{1, 0, 0, 0.3f};
  float m_fontSizeFactor = 1;
  std::string m_base64;
  std::vector<uint8_t> m_gridCounterData;
  bool m_startedHeatMap = false;
  bool m_isHTML = false;
};
