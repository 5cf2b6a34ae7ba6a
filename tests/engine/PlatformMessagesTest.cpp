// Platform messages to a named scene object, by operation name, with one text argument.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/GameObject.h"
#include "engine/PlatformMessages.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::Log::Level;
using Engine::Testing::World;
using Heard = std::vector<std::string>;
namespace PlatformMessages = Engine::PlatformMessages;

class Radio : public Engine::Component {
 public:
  explicit Radio(Heard* heard) : heard_(heard) {}
  void _OnText(const std::string& text) { heard_->push_back(label() + " text " + text); }
  void Ping() { heard_->push_back(label() + " ping"); }
  virtual std::string label() const { return name() + ".Radio"; }

  static void Register() {
    PlatformMessages::RegisterReceiver<Radio>("_OnText", &Radio::_OnText);
    PlatformMessages::RegisterReceiver<Radio>("Ping", &Radio::Ping);
  }

 protected:
  Heard* heard_;
};

class LoudRadio : public Radio {
 public:
  using Radio::Radio;
  std::string label() const override { return name() + ".LoudRadio"; }
};

class Deaf : public Engine::Component {};

class Grumpy : public Engine::Component {
 public:
  void _OnText(const std::string&) { throw std::runtime_error("bad text"); }
};

TEST(PlatformMessages, ReachTheNamedObjectsComponentsThatHaveTheOperation) {
  World world;
  Radio::Register();
  Heard heard;
  GameObject* relay = GameObject::Create("Relay");
  relay->AddComponent<Radio>(&heard);
  relay->AddComponent<Deaf>();
  relay->AddComponent<LoudRadio>(&heard);  // registered through its base
  GameObject::Create("Other")->AddComponent<Radio>(&heard);

  EXPECT_EQ(PlatformMessages::SendMessage("Relay", "_OnText", "id~True"), 2);
  EXPECT_EQ(PlatformMessages::SendMessage("Relay", "Ping", "ignored"), 2);
  EXPECT_EQ(heard, (Heard{"Relay.Radio text id~True", "Relay.LoudRadio text id~True", "Relay.Radio ping",
                          "Relay.LoudRadio ping"}));
}

TEST(PlatformMessages, UndeliverableMessagesAreLoggedWarningsAndNothingElse) {
  struct Case {
    const char* name;
    const char* object;
    const char* operation;
    const char* reason;
  };
  const Case cases[] = {
      {"unknown object", "Nobody", "Ping", "no such active object"},
      {"inactive object", "Asleep", "Ping", "no such active object"},
      {"destroyed object", "Gone", "Ping", "no such active object"},
      {"unknown operation", "Relay", "Pong", "no component has that operation"},
      {"names are exact", "Relay", "ping", "no component has that operation"},
      {"object names are exact", "relay", "Ping", "no such active object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Radio::Register();
    Heard heard;
    GameObject::Create("Relay")->AddComponent<Radio>(&heard);
    GameObject* asleep = GameObject::Create("Asleep");
    asleep->AddComponent<Radio>(&heard);
    asleep->SetActive(false);
    GameObject* gone = GameObject::Create("Gone");
    gone->AddComponent<Radio>(&heard);
    Engine::Object::DestroyImmediate(gone);

    EXPECT_EQ(PlatformMessages::SendMessage(c.object, c.operation, "x"), 0);
    EXPECT_TRUE(heard.empty());
    world.ExpectLog(Level::Warning, c.reason);
  }
}

TEST(PlatformMessages, AThrowingReceiverIsLoggedAndTheNextComponentStillReceives) {
  World world;
  Radio::Register();
  PlatformMessages::RegisterReceiver<Grumpy>("_OnText", &Grumpy::_OnText);
  Heard heard;
  GameObject* relay = GameObject::Create("Relay");
  relay->AddComponent<Grumpy>();
  relay->AddComponent<Radio>(&heard);
  EXPECT_EQ(PlatformMessages::SendMessage("Relay", "_OnText", "boom"), 2);
  EXPECT_EQ(heard, Heard{"Relay.Radio text boom"});
  world.ExpectLog(Level::Error, "_OnText ('Relay') threw: bad text");
}

TEST(PlatformMessages, ReceiversRegisteredInAWorldGoWithIt) {
  {
    World world;
    Radio::Register();
  }
  World world;
  Heard heard;
  GameObject::Create("Relay")->AddComponent<Radio>(&heard);
  EXPECT_EQ(PlatformMessages::SendMessage("Relay", "Ping"), 0);
  world.ExpectLog(Level::Warning, "no component has that operation");
}

}  // namespace
}  // namespace EngineTest
