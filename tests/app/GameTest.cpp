/*
 * Runs the game loop on a small scene whose one component records the lifecycle hooks, counts
 * frames and stores a value, then checks how runs start, stop and save. The probe reports through
 * globals, which SetUp clears, because the tests get no handle on the component. Run plays the
 * scene with the fixture's options and returns the exit code; StoredProbe then reads the data
 * folder as a later start would. The refusal tests expect a failing exit code and a frame count
 * still at 0.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/Game.h"
#include "common/ScratchFolder.h"
#include "core/webresources/ContentDelivery.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProtectedStore.h"
#include "engine/Scenes.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> g_events;  // the lifecycle hooks the probe heard, in order
int g_frames = 0;
int g_signalAtFrame = 0;  // 0: never
std::string g_contentAddress;  // the content-delivery address the game ran with

// Stores a value, then signals the process as a user's Ctrl-C would.
class SignalProbe : public Engine::Component {
 public:
  void Start() override {
    Engine::PlayerPrefs::SetInt("probe", 7);
    g_contentAddress = ZQCore::WebResources::ContentDelivery::BaseAddress();
  }
  void Update() override {
    // The count goes up before the comparison, so the first update is frame 1. With 3 the signal
    // is raised during the third update, and with 0 no frame matches.
    if (++g_frames == g_signalAtFrame) std::raise(SIGINT);
  }
  void OnApplicationFocus(bool focused) override { g_events.push_back(focused ? "focus" : "focus lost"); }
  void OnApplicationPause(bool paused) override {
    if (paused) g_events.push_back("pause");
  }
  void OnApplicationQuit() override { g_events.push_back("quit"); }
};

// Writes straight to a file descriptor, as std::cout does to a pipe.
class FdBuffer : public std::streambuf {
 public:
  explicit FdBuffer(int fd) : m_fd(fd) {}

 protected:
  // The class sets up no buffer, so each single character put into the stream arrives here and is
  // written at once. An eof argument carries no character, and not_eof answers it with success.
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return ::write(m_fd, &byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
    // A failed write returns -1, which is no valid count. Reporting 0 characters makes the stream
    // see a short write and set its error state.
    return written < 0 ? 0 : written;
  }

 private:
  int m_fd;
};

class GameTest : public SwervixTest::ScratchFolderTest {
 protected:
  static void SetUpTestSuite() {
    Engine::Scenes::Register("GameTestScene", [] { Engine::GameObject::Create("Probe")->AddComponent<SignalProbe>(); });
  }
  void SetUp() override {
    ScratchFolderTest::SetUp();
    g_events.clear();
    g_frames = 0;
    g_signalAtFrame = 0;
    // Differs from the empty address the offline run expects, so a probe that never started can't
    // pass for one that saw no address.
    g_contentAddress = "unset";
    options.dataDir = dataDir().string();
    options.fixedClock = true;
    Engine::Application::SetTemporaryCachePath((folder() / "cache").string());
  }

  fs::path dataDir() const { return folder() / "data"; }

  int Run(std::ostream* output, const std::atomic<bool>* stop = nullptr) {
    Swervix::App::RunContext context{"GameTestScene", stop, output, &err};
    return Swervix::App::RunGame(options, context);
  }

  // What a later run of the game reads.
  int StoredProbe() {
    Engine::Application::SetPersistentDataPath(dataDir().string());
    // The default 0 differs from the 7 the probe stores, so a lost save shows up.
    return Engine::PlayerPrefs::GetInt("probe", 0);
  }

  Swervix::App::Options options;
  std::ostringstream out, err;
};

// The whole sequence is compared, so a missing, repeated or reordered hook fails the test.
const std::vector<std::string> kPauseThenQuit = {"focus", "focus lost", "pause", "quit"};

TEST_F(GameTest, SignalRunsThePauseAndQuitSequencesAndKeepsSaveData) {
  // Static storage keeps the flag alive past the end of the test, in case a signal handler still
  // refers to it.
  static std::atomic<bool> stop{false};
  Swervix::App::InstallStopSignals(stop);
  g_signalAtFrame = 3;
  // Far more frames than needed: a count of 3 afterwards shows that the signal ended the run, and
  // in the frame that raised it.
  options.frames = 1000;

  EXPECT_EQ(Run(&out, &stop), 0) << out.str();
  EXPECT_EQ(g_events, kPauseThenQuit);
  EXPECT_EQ(g_frames, 3);
  EXPECT_NE(out.str().find("stop requested"), std::string::npos) << out.str();
  EXPECT_EQ(StoredProbe(), 7);
}

TEST_F(GameTest, StopsAfterTheGivenFramesOfflineThroughThePauseAndQuitSequences) {
  options.frames = 5;

  EXPECT_EQ(Run(&out), 0);
  EXPECT_EQ(g_events, kPauseThenQuit);
  EXPECT_EQ(g_frames, 5);
  EXPECT_NE(out.str().find("offline"), std::string::npos);
  EXPECT_TRUE(fs::exists(dataDir() / Engine::PlayerPrefs::FILE_NAME));
}

TEST_F(GameTest, TheContentDeliveryAddressIsSetOnlyOnline) {
  options.frames = 2;
  options.cdn = "http://127.0.0.1:9/resources";
  EXPECT_EQ(Run(&out), 0) << out.str();
  EXPECT_EQ(g_contentAddress, "") << "offline, nothing is downloaded";
  options.online = true;
  EXPECT_EQ(Run(&out), 0) << out.str();
  // The option has no trailing slash and the address in use has one: "/resources" becomes
  // "/resources/".
  EXPECT_EQ(g_contentAddress, "http://127.0.0.1:9/resources/");
}

// `swervix | head -1`: the reader goes away, the game still saves and ends well.
TEST_F(GameTest, AClosedOutputNeitherStopsTheGameNorItsSaving) {
  static std::atomic<bool> stop{false};
  Swervix::App::InstallStopSignals(stop);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  // With the read end closed, a write to the other end fails with EPIPE and also raises SIGPIPE,
  // whose default action would end the whole test process.
  FdBuffer buffer(fds[1]);
  std::ostream closed(&buffer);
  options.frames = 5;

  EXPECT_EQ(Run(&closed), 0);
  ::close(fds[1]);
  EXPECT_EQ(g_events, kPauseThenQuit);
  EXPECT_EQ(StoredProbe(), 7);
}

// Another game holds the folder: this one refuses before touching anything, and says so on stderr.
TEST_F(GameTest, ASecondGameOnOneDataFolderIsRefused) {
  fs::create_directories(dataDir());
  const int other = ::open(dataDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // A flock lock belongs to the open file description, so this one conflicts with a separate open
  // of the folder even inside the same process.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  options.frames = 5;

  EXPECT_EQ(Run(&out), 1);
  EXPECT_NE(err.str().find("swervix: the data folder " + dataDir().string() + " is in use by another swervix"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(g_frames, 0);
  EXPECT_FALSE(fs::exists(dataDir() / Engine::PlayerPrefs::FILE_NAME));

  ::close(other);
  // Closing the descriptor released the lock, so the same folder must now be accepted. The old
  // refusal is cleared so that a failure here prints only its own errors.
  err.str("");
  EXPECT_EQ(Run(&out), 0) << err.str();
}

// Without HOME or XDG variables there is no default folder, and none appears in the working one.
TEST_F(GameTest, NoFolderIsMadeUpWithoutHomeOrXdgVariables) {
  const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
  std::vector<std::optional<std::string>> saved;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    // The text is copied before the variable is unset, as the pointer from getenv may not stay
    // valid. An empty optional marks a variable that wasn't set, which is different from one set
    // to an empty string.
    saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    ::unsetenv(name);
  }
  const fs::path workingBefore = fs::current_path();
  // A folder made from a relative path would now land in the empty scratch folder, where the last
  // check finds it.
  fs::current_path(folder());
  Engine::Statics::ResetAll();  // the facts read the variables again

  options.dataDir.clear();
  options.frames = 5;
  EXPECT_EQ(Run(&out), 1);
  EXPECT_NE(err.str().find("no data folder: neither XDG_DATA_HOME nor HOME"), std::string::npos) << err.str();
  err.str("");
  // With a data folder given, the start gets as far as the missing cache folder. That data folder
  // lies in the scratch folder too, so the emptiness check also proves it wasn't created.
  options.dataDir = dataDir().string();
  EXPECT_EQ(Run(&out), 1);
  EXPECT_NE(err.str().find("no cache folder: neither XDG_CACHE_HOME nor HOME"), std::string::npos) << err.str();
  EXPECT_EQ(g_frames, 0);
  EXPECT_TRUE(fs::is_empty(folder())) << "nothing in the working folder";

  // The working folder and the environment belong to the process, so later tests would inherit the
  // changes.
  fs::current_path(workingBefore);
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) ::setenv(names[i], saved[i]->c_str(), 1);
  }
}

TEST_F(GameTest, AStoreFileThatCannotBeReadStopsTheStartNamingIt) {
  for (const char* name : {Engine::PlayerPrefs::FILE_NAME, Engine::ProtectedStore::FILE_NAME}) {
    SCOPED_TRACE(name);
    Swervix::App::Options options;
    options.dataDir = (folder() / name).string();  // one data folder each
    options.fixedClock = true;
    options.frames = 5;
    const std::filesystem::path unreadable = std::filesystem::path(options.dataDir) / name;
    WriteFile(unreadable / "inside", "kept");  // a folder in its place cannot be read, also by root
    std::ostringstream out;
    Swervix::App::RunContext context{"GameTestScene", nullptr, &out};
    // The check below is on the difference, so exactly one error must come from this start,
    // whatever was logged before it.
    const size_t errorsBefore = LogLines(Engine::Log::Level::Error).size();

    EXPECT_NE(Swervix::App::RunGame(options, context), 0);
    EXPECT_EQ(g_frames, 0) << out.str();
    const auto errors = LogLines(Engine::Log::Level::Error);
    ASSERT_EQ(errors.size(), errorsBefore + 1);
    EXPECT_NE(errors.back().find(unreadable.string()), std::string::npos) << errors.back();
    EXPECT_EQ(ReadFile(unreadable / "inside"), "kept");
    // The one entry is the folder standing in for the store, so the refused start left no other
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(options.dataDir), {}), 1) << "nothing added";
    Engine::Statics::ResetAll();  // what the next process start sees
  }
}

}  // namespace
