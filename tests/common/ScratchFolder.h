#pragma once
// A fresh temporary folder and captured log lines for one test; teardown resets every static.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Statics.h"

namespace SwervixTest {

class ScratchFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "swervix-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    Engine::Log::SetSink([this](Engine::Log::Level level, std::string_view line) {
      std::lock_guard lock(m_logMutex);
      m_log.emplace_back(level, std::string(line));
    });
  }

  void TearDown() override {
    Engine::Log::SetSink(nullptr);
    Engine::Statics::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }

  const std::filesystem::path& folder() const { return m_folder; }

  std::vector<std::string> LogLines(Engine::Log::Level level) {
    std::lock_guard lock(m_logMutex);
    std::vector<std::string> lines;
    for (const auto& [lineLevel, line] : m_log) {
      if (lineLevel == level) lines.push_back(line);
    }
    return lines;
  }

  static void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path m_folder;
  std::mutex m_logMutex;
  std::vector<std::pair<Engine::Log::Level, std::string>> m_log;
};

}  // namespace SwervixTest
