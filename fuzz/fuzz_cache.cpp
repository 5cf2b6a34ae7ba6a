// Feeds arbitrary bytes to the object cache's file decoder: as a whole generation file and as the
// record inside one. Whatever decodes is written and decoded again, and must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "core/utils/Codec.h"
#include "server/ServerCache.h"
#include "server/ServerObjectDocument.h"
#include "server/ServerObjectFactory.h"

namespace {

using ZQServer::Requests::Array;
using ZQServer::Requests::Dictionary;
using ZQServer::Requests::RawTable;
using ZQServer::Requests::ServerObjectBase;
using ZQServer::Requests::ServerObjectDocument;
using ZQServer::Server::ServerCache;

// Holds a pointer to its own type, so the class itself sets no limit on how deeply decoded records
// can nest.
class Part : public ServerObjectBase {
 public:
  std::string name;
  std::shared_ptr<Part> next;

 protected:
  void AddMappings() override {
    AddMapping("name", &Part::name);
    AddMapping("next", &Part::next);
  }
};

// Every field kind, nested records included, so decoded fields reach every reader.
class Sample : public ServerObjectDocument {
 public:
  bool flag = false;
  std::int32_t i32 = 0;
  float f32 = 0;
  double f64 = 0;
  RawTable raw;
  std::shared_ptr<Part> part;
  Array<Array<std::int32_t>> grid;
  Dictionary<std::shared_ptr<Part>> parts;

 protected:
  void AddMappings() override {
    // The base mappings are added first, so the document's own fields are written and read along
    // with the ones below.
    ServerObjectDocument::AddMappings();
    AddMapping("flag", &Sample::flag);
    AddMapping("i32", &Sample::i32);
    AddMapping("f32", &Sample::f32);
    AddMapping("f64", &Sample::f64);
    AddMapping("raw", &Sample::raw);
    AddMapping("part", &Sample::part);
    AddMapping("grid", &Sample::grid);
    AddMapping("parts", &Sample::parts);
  }
};

void CheckRecord(std::span<const uint8_t> bytes) {
  std::string error;
  std::optional<ServerCache::CacheSerializer> record = ServerCache::DeserializeRecord(bytes, error);
  if (!record) return;
  // The input is not compared with this text, because different bytes may decode to the same
  // record. What must hold is that the written form, once read, is written the same way again.
  const std::string first = ServerCache::SerializeRecord(*record);
  std::optional<ServerCache::CacheSerializer> again =
      ServerCache::DeserializeRecord(ZQCore::Utils::Codec::AsBytes(first), error);
  // Aborting is how a failed check reaches the fuzzer; input refused on the first decode just
  // returns.
  if (!again || ServerCache::SerializeRecord(*again) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzzer calls this function many times in one process, and the static initialiser registers
  // the type on the first call alone, before any decoding needs it.
  static const bool registered = [] {
    ZQServer::Server::ServerObjectFactory::RegisterType<Sample>("sample");
    return true;
  }();
  (void)registered;
  const std::span<const uint8_t> bytes(data, size);
  std::string error;
  if (std::optional<std::vector<uint8_t>> content = ServerCache::FromGenerationLayout(bytes, error)) {
    CheckRecord(*content);
  }
  // The raw bytes are also tried as a bare record, so inputs reach the record decoder without
  // first forming a valid generation file.
  CheckRecord(bytes);
  return 0;
}
