#include "xpromo/TouchCounterRecorder.h"

#include <cmath>

#include "core/utils/Codec.h"
#include "engine/Application.h"
#include "engine/Input.h"

void TouchCounterRecorder::NewGrid() {
  m_gridCounterData.assign(static_cast<size_t>(m_recordGridSize.x * m_recordGridSize.y), 0);
}

void TouchCounterRecorder::Encode() { m_base64 = ZQCore::Utils::Codec::Base64Encode(m_gridCounterData); }

void TouchCounterRecorder::StartHeatMap(bool isHTML) {
  m_isHTML = isHTML;
  NewGrid();
  m_startedHeatMap = true;
}

void TouchCounterRecorder::ResetHeatMap() {
  NewGrid();
  m_startedHeatMap = true;
  m_base64.clear();
}

const std::string& TouchCounterRecorder::GetBase64() {
  Encode();
  return m_base64;
}

void TouchCounterRecorder::Update() {
  if (!m_startedHeatMap || m_isHTML || !Engine::Input::GetPointerDown(0)) return;
  const float width = static_cast<float>(Engine::Application::screenWidth());
  const float height = static_cast<float>(Engine::Application::screenHeight());
  if (width <= 0 || height <= 0) return;
  const Engine::Input::PointerPosition at = Engine::Input::pointerPosition(0);
  // Pointer y counts from the bottom; rows count from the top.
  const int row = static_cast<int>(std::floor((height - at.y) * static_cast<float>(m_recordGridSize.y) / height));
  const int column = static_cast<int>(std::floor(at.x * static_cast<float>(m_recordGridSize.x) / width));
  // Off the grid on either axis is off the screen: a column past the edge must not land in the next row.
  if (row < 0 || row >= m_recordGridSize.y || column < 0 || column >= m_recordGridSize.x) return;
  ++m_gridCounterData[static_cast<size_t>(m_recordGridSize.x * row + column)];  // wraps from 255 to 0
  Encode();
}
