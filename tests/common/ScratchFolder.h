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

#include "engine/Application.h"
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

// A data folder that outlives a simulated restart: every static reset, then the same folder again.
class DataFolderTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    StartProcess();
  }

  // What a new process sees: nothing in memory, the same data folder.
  void Restart() {
    Engine::Statics::ResetAll();
    StartProcess();
  }

  // What every process start sets up; fixtures add their own facts.
  virtual void StartProcess() { Engine::Application::SetPersistentDataPath(dataFolder().string()); }

  std::filesystem::path dataFolder() const { return folder() / "data"; }
};

}  // namespace SwervixTest
