// The object cache's files: the byte form of the cache record, the generation layout around it, the
// order in which the file forms are read back, the write with its two generations, and the cleaning
// after an update.
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "core/utils/Codec.h"
#include "core/utils/JSON.h"
#include "core/utils/VendorID.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/DeviceClock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "server/AuthDetails.h"
#include "server/ResponseObjectHandler.h"
#include "server/Server.h"
#include "server/ServerCache.h"
#include "server/ServerObjectFactory.h"

namespace ZQServer::Server {
namespace {

namespace fs = std::filesystem;
using ZQCore::Json::Kind;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;

// A stem rather than a file: GetFileToLoad appends the selector to it, so selector 1 gives the
// name in kGeneration1 and selector 2 the one in kGeneration2. The three have to keep agreeing, or
// the writer would rotate files the reader does not probe.
constexpr const char* kGenerationName = "nimba_cache.dat.gz";
constexpr const char* kGeneration1 = "nimba_cache.dat.gz1";
constexpr const char* kGeneration2 = "nimba_cache.dat.gz2";
// The two older forms are tried when the generations give no record. The first has the same length
// prefix and gzip as a generation; the second is the bare record bytes.
constexpr const char* kOlderCompressed = "nimba_cache.dat.bz";
constexpr const char* kOlderBinary = "nimba_cache.dat";
constexpr const char* kJsonFile = "nimba_cache.txt";
// Not a name the reader probes: "nimba_cache.dat.gz" followed by any selector never matches it.
constexpr const char* kNewGeneration = "nimba_cache.dat.new";
// The shipped names are looked up through Engine::Resources and are not paths under DataPath.
constexpr const char* kShippedSerialized = "Configs/nimba_cache_serialized";
constexpr const char* kShippedJson = "Configs/nimba_cache";
// The closing slash matters: LoadAndApplyDiff appends the bare name directly to this.
constexpr const char* kDiffFolder = "Configs/Diffs/";
constexpr const char* kSavedRequestPrefix = "saved_request_";

// Deflate expands at most 1032-fold; a stored length beyond that cannot be the file's content.
constexpr uint64_t kMaxInflateRatio = 1032;
// Bounds the padded length, 268435456 bytes, on both sides: ToGenerationLayout refuses to write
// more and FromGenerationLayout refuses to allocate more. The limit is itself a power of two, so
// content of exactly that size still fits, while one byte more rounds up to twice the limit and is
// refused.
constexpr uint64_t kMaxContent = 256u << 20;
// The smallest buffer the writer grows from.
constexpr size_t kMinCapacity = 256;

// These four bytes and the version byte open the content, and DeserializeRecord refuses content
// that starts otherwise. The fields after them carry no names, so a change to their order or
// number needs a new version, or older files would be misread.
constexpr char kMagic[4] = {'S', 'X', 'C', 'R'};
constexpr uint8_t kFormatVersion = 1;
// Deeper than any record nests; keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 128;

// The values are written to the files as single bytes, kNull as 0 up to kTable as 8. Inserting or
// reordering a name would change the meaning of files already on the device; a new kind belongs at
// the end.
enum Tag : uint8_t { kNull, kBool, kInt, kLong, kFloat, kDouble, kText, kList, kTable };

// Device clock, without the back end's offset; the created times of entries made here are on this
// clock.
int64_t Now() { return Engine::DeviceClock::UtcNowMilliseconds(); }

fs::path DataPath() { return fs::path(Engine::Application::persistentDataPath()); }

// The error-code overload does not throw; a path that cannot be examined counts as absent.
bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::exists(file, ec);
}

using ZQCore::Json::TableAt;
using ZQCore::Json::TextOf;

// ---- Byte form ----

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // Lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
  // Reader::U32 puts the bytes together the same way.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
  // A 32-bit length and then the raw bytes, with no terminator, so a text holding zero bytes comes
  // back whole. An empty text takes four bytes, which is where the minimum sizes given to
  // Reader::Count come from.
  void Text(std::string_view text) {
    U32(static_cast<uint32_t>(text.size()));
    out_.append(text);
  }
  void Texts(const std::vector<std::string>& texts) {
    U32(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) Text(text);
  }
  // One tag byte, then the payload for that tag, recursing for lists and tables. Reader::Any has
  // to consume exactly the same bytes for each tag, since nothing marks where a value ends.
  void Any(const Value& value) {
    switch (value.kind()) {
      case Kind::Null: U8(kNull); break;
      case Kind::Bool: U8(kBool); U8(*value.AsBool() ? 1 : 0); break;
      case Kind::Int: U8(kInt); U32(static_cast<uint32_t>(*value.AsInt())); break;
      case Kind::Long: U8(kLong); I64(*value.AsLong()); break;
      // The bit pattern is stored instead of a decimal text, so each value, including negative
      // zero, returns exactly as it was.
      case Kind::Float: U8(kFloat); U32(std::bit_cast<uint32_t>(*value.AsFloat())); break;
      case Kind::Double: U8(kDouble); U64(std::bit_cast<uint64_t>(*value.AsDouble())); break;
      case Kind::Text: U8(kText); Text(*value.AsText()); break;
      case Kind::List:
        U8(kList);
        U32(static_cast<uint32_t>(value.AsList()->size()));
        for (const Value& element : *value.AsList()) Any(element);
        break;
      case Kind::Table: U8(kTable); Entries(*value.AsTable()); break;
    }
  }
  // Writes no tag of its own. Callers either put kTable in front, as Any and WriteRequest do, or
  // read the entries back directly, as is done for a record's fields.
  void Entries(const Table& table) {
    U32(static_cast<uint32_t>(table.size()));
    for (const auto& [key, value] : table) {
      Text(key);
      Any(value);
    }
  }
  // Moves the buffer out, so the writer is spent afterwards.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Every read checks the bytes left; after the first failure every read answers zero or empty.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // Keeps the first failure, as later ones are usually its consequences. The position is the one
  // after the bytes already consumed: a wrong first byte of the content reports "not a cache
  // record at byte 1". The added position also keeps the text from being empty, which ok() relies
  // on.
  void Fail(std::string why) {
    if (ok()) error_ = std::move(why) + " at byte " + std::to_string(pos_);
  }
  // Cannot wrap below zero, because pos_ moves forward only by amounts that Has has granted.
  size_t left() const { return bytes_.size() - pos_; }

  // Compares the wanted size with what is left instead of adding it to the position, so a huge
  // length read from the file cannot overflow the check.
  bool Has(size_t n) {
    if (ok() && left() >= n) return true;
    Fail("unexpected end");
    return false;
  }
  uint8_t U8() { return Has(1) ? bytes_[pos_++] : 0; }
  uint32_t U32() {
    if (!Has(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[pos_++]) << (8 * i);
    return v;
  }
  uint64_t U64() {
    if (!Has(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(bytes_[pos_++]) << (8 * i);
    return v;
  }
  int64_t I64() { return static_cast<int64_t>(U64()); }
  // Accepts 0 and 1 alone. A higher byte means the reader is out of step with the data, and
  // stopping here is better than going on with shifted fields.
  bool Bool() {
    const uint8_t v = U8();
    if (v > 1) Fail("bad boolean");
    return v == 1;
  }
  // A count of items each at least `minItemSize` bytes long, checked against the bytes left.
  uint32_t Count(size_t minItemSize) {
    // The check comes before any container is sized by the count. With 20 bytes left and a minimum
    // of 5, a count of 4 passes and 5 fails. A failed count is returned as 0, so the callers'
    // loops and vectors stay empty.
    const uint32_t n = U32();
    if (ok() && n > left() / minItemSize) Fail("count beyond the data");
    return ok() ? n : 0;
  }
  std::string Text() {
    const uint32_t n = U32();
    if (!Has(n)) return {};
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return text;
  }
  std::vector<std::string> Texts() {
    // Each text needs at least its 4-byte length, hence the 4.
    std::vector<std::string> texts(Count(4));
    for (std::string& text : texts) text = Text();
    return texts;
  }
  Value Any(int depth) {
    // The depth is checked before the tag is read, so recursion stops even when the data goes on
    // nesting. A record's own table starts at 1, and each list or table inside adds one.
    if (depth > kMaxDepth) {
      Fail("nested too deep");
      return {};
    }
    // After an earlier failure U8 answers 0, which is kNull, so a broken stream falls out here as
    // a null value without further recursion.
    switch (U8()) {
      case kNull: return {};
      case kBool: return Value(Bool());
      case kInt: return Value(static_cast<int32_t>(U32()));
      case kLong: return Value(I64());
      case kFloat: return Value(std::bit_cast<float>(U32()));
      case kDouble: return Value(std::bit_cast<double>(U64()));
      case kText: return Value(Text());
      case kList: {
        // An element is at least its tag byte, so the count may not exceed the bytes left.
        List list(Count(1));
        for (Value& element : list) element = Any(depth + 1);
        // A list cut short is dropped whole instead of being handed on with its tail missing.
        return ok() ? Value(std::move(list)) : Value();
      }
      case kTable: return ok() ? Value(Entries(depth + 1)) : Value();
      default: Fail("unknown value tag"); return {};
    }
  }
  Table Entries(int depth) {
    Table table;
    // The smallest entry is an empty key, 4 bytes, and a null value, 1 byte.
    const uint32_t n = Count(5);
    for (uint32_t i = 0; i < n && ok(); ++i) {
      std::string key = Text();
      Value value = Any(depth);
      // After a failure the table may hold a last entry with an empty key or a null value. That
      // does no harm as long as the caller checks ok() before using the table, which
      // DeserializeRecord does for records and requests alike.
      table.Set(std::move(key), std::move(value));
    }
    return table;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  std::string error_;
};

// The mirror of WriteRequest, field by field in the same order. It does not stop at a failure: the
// remaining reads give zeros and empty texts, and the caller discards the request when the reader
// is no longer ok.
Request ReadRequest(Reader& in) {
  Request request;
  request.method = in.Text();
  request.endpoint = in.Text();
  request.uriObject = in.Text();
  request.action = in.Text();
  request.requestHash = in.Text();
  request.urlOverride = in.Text();
  request.utcOffset = in.I64();
  // WriteRequest puts the table tag before the arguments, so it has to be consumed here. Without
  // this read, the entry count would start one byte early.
  if (in.U8() != kTable) in.Fail("request arguments are not a table");
  request.requestData.args = in.Entries(1);
  request.requestData.time = in.I64();
  request.requestData.uri = in.Text();
  request.requestData.argsString = in.Text();
  request.saveRequestOnExit = in.Bool();
  request.forceDoRequest = in.Bool();
  request.ignoreFrozenRequestsFlag = in.Bool();
  return request;
}

// The retryRequestFromDisk mark is not written; QueueSavedRequest sets it again on each request
// that is loaded.
void WriteRequest(Writer& out, const Request& request) {
  out.Text(request.method);
  out.Text(request.endpoint);
  out.Text(request.uriObject);
  out.Text(request.action);
  out.Text(request.requestHash);
  out.Text(request.urlOverride);
  out.I64(request.utcOffset);
  out.U8(kTable);
  out.Entries(request.requestData.args);
  out.I64(request.requestData.time);
  out.Text(request.requestData.uri);
  out.Text(request.requestData.argsString);
  out.U8(request.saveRequestOnExit ? 1 : 0);
  out.U8(request.forceDoRequest ? 1 : 0);
  // Consent and analytics uploads ignore the freeze; losing the flag would hold them back.
  out.U8(request.ignoreFrozenRequestsFlag ? 1 : 0);
}

// The cache record of the JSON form's saved request.
Request RequestFromJSON(const Table& entry, int64_t utcOffset) {
  // The URL override and the three flags are not taken from the JSON form and keep the defaults of
  // Request. The clock offset comes from the caller, as it is not read from the entry either.
  Request request;
  request.method = TextOf(entry.Find("method"));
  request.endpoint = TextOf(entry.Find("endpoint"));
  request.uriObject = TextOf(entry.Find("uri_object"));
  request.action = TextOf(entry.Find("action"));
  request.requestHash = TextOf(entry.Find("request_hash"));
  request.utcOffset = utcOffset;
  if (const Table* data = TableAt(entry, "request_data")) {
    // Request data that FromHashtable does not accept leaves the default data in place; the
    // request itself is still returned.
    if (std::optional<RequestData> read = RequestData::FromHashtable(*data)) request.requestData = std::move(*read);
  }
  return request;
}

// A record of a registered type from a JSON record table, read at once; none for other types.
ServerCache::Document RecordFromTable(const Table& table) {
  ServerCache::Document record = ServerObjectFactory::CreateInstance(TextOf(table.Find("object_type")));
  // The JSON form holds records as ParseResponse takes them, unlike the byte form, whose tables
  // are made by GenerateCacheTable and read by ParseCacheTable.
  if (record) record->ParseResponse(table, true);
  return record;
}

std::optional<Table> DecodeObject(std::string_view text, std::string_view what) {
  // Empty text gives none without a warning; text that is present but is no JSON object is logged.
  if (text.empty()) return std::nullopt;
  bool success = false;
  Value value = JSON::JsonDecode(text, success);
  if (!success || !value.IsTable()) {
    Engine::Log::Warning(std::string("ServerCache: ") + std::string(what) + " is not a JSON object");
    return std::nullopt;
  }
  return std::move(*value.AsTable());
}

}  // namespace

// ---- Byte forms ----

std::string ServerCache::SerializeRecord(const CacheSerializer& cacheSerialized) {
  // Layout: the mark and version, then three sections for records, answers and saved requests,
  // each a 32-bit count followed by its items. An empty section is just a zero count, and
  // DeserializeRecord expects all three in this order.
  Writer out;
  for (char c : kMagic) out.U8(static_cast<uint8_t>(c));
  out.U8(kFormatVersion);

  out.U32(static_cast<uint32_t>(cacheSerialized.cacheObjects.size()));
  for (const auto& [key, record] : cacheSerialized.cacheObjects) {
    out.Text(key);
    const Requests::ServerObjectDocument& document = *record;
    // The typeid of the referenced object gives its run-time class, so a derived record is stored
    // under its own registered name. An unregistered class would be written with an empty name,
    // which WriteOutCachedObjectsSerialize prevents by leaving such records out.
    out.Text(ServerObjectFactory::GetObjectType(typeid(document)).value_or(std::string()));
    out.U8(record->isTempObject ? 1 : 0);
    out.Entries(record->GenerateCacheTable());
  }

  out.U32(static_cast<uint32_t>(cacheSerialized.cacheRequests.size()));
  for (const auto& [key, handler] : cacheSerialized.cacheRequests) {
    out.Text(key);
    out.I64(handler->m_creationTime);
    // The creation key signs the player's requests: it lives in the protected store only.
    out.Texts(handler->m_order);
    out.Texts(handler->m_serializableHitObjectIDs);
    out.Texts(handler->m_serializableHelperObjectIDs);
  }

  out.U32(static_cast<uint32_t>(cacheSerialized.localCache.size()));
  for (const auto& [key, request] : cacheSerialized.localCache) {
    out.Text(key);
    WriteRequest(out, request);
  }
  return out.Take();
}

std::optional<ServerCache::CacheSerializer> ServerCache::DeserializeRecord(std::span<const uint8_t> bytes,
                                                                           std::string& error) {
  Reader in(bytes);
  for (char c : kMagic) {
    if (in.U8() != static_cast<uint8_t>(c)) in.Fail("not a cache record");
  }
  if (in.ok() && in.U8() != kFormatVersion) in.Fail("unknown format version");

  CacheSerializer record;
  // The minimum needs to be no larger than the smallest real item, or valid files would be
  // refused. A record takes at least 13 bytes: key 4, class name 4, temporary mark 1 and field
  // count 4.
  const uint32_t objects = in.Count(10);
  for (uint32_t i = 0; i < objects && in.ok(); ++i) {
    std::string key = in.Text();
    const std::string objectType = in.Text();
    const bool isTemp = in.Bool();
    Table fields = in.Entries(1);
    // Stops before an object is created from fields that were read only in part.
    if (!in.ok()) break;
    Document document = ServerObjectFactory::CreateInstance(objectType);
    if (!document) {
      in.Fail("record class \"" + objectType + "\" is not registered");
      break;
    }
    document->ParseCacheTable(std::make_shared<const Table>(std::move(fields)));
    // Set after the fields are parsed, so the stored mark has the last word.
    document->isTempObject = isTemp;
    record.cacheObjects.Set(key, std::move(document));
  }

  // The smallest answer is exactly 24 bytes: an empty key 4, the creation time 8 and three empty
  // text lists of 4 each.
  const uint32_t answers = in.Count(24);
  for (uint32_t i = 0; i < answers && in.ok(); ++i) {
    std::string key = in.Text();
    auto handler = std::make_shared<ResponseObjectHandler>();
    handler->m_creationTime = in.I64();
    handler->m_order = in.Texts();
    handler->m_serializableHitObjectIDs = in.Texts();
    handler->m_serializableHelperObjectIDs = in.Texts();
    // An answer that ran past the data is not stored; the failure then ends the loop and the whole
    // record is refused below.
    if (in.ok()) record.cacheRequests.Set(key, std::move(handler));
  }

  // The smallest saved request takes 60 bytes with its key, so 40 is a looser bound that still
  // stops absurd counts.
  const uint32_t requests = in.Count(40);
  for (uint32_t i = 0; i < requests && in.ok(); ++i) {
    std::string key = in.Text();
    Request request = ReadRequest(in);
    if (in.ok()) record.localCache.Set(key, std::move(request));
  }

  // Zero padding may follow; anything else there is ignored too, as the content ends here.
  if (!in.ok()) {
    error = in.error();
    return std::nullopt;
  }
  return record;
}

std::optional<std::string> ServerCache::ToGenerationLayout(std::string_view content) {
  // The buffer's capacity is the stored length: the content padded with zeros.
  const size_t capacity = std::bit_ceil(std::max(content.size(), kMinCapacity));
  // Sizes round up to a power of two, with 256 as the floor: 100 bytes become 256, 300 become 512,
  // and 512 stay 512.
  if (capacity > kMaxContent) return std::nullopt;
  std::string padded(content);
  padded.resize(capacity, '\0');
  std::optional<ZQCore::Utils::Codec::Bytes> gzip = ZQCore::Utils::Codec::GZip(ZQCore::Utils::Codec::AsBytes(padded));
  if (!gzip) return std::nullopt;
  std::string file(4, '\0');
  // The prefix is the padded length, lowest byte first, and stands outside the gzip data so that
  // the reader can size its buffer before inflating.
  for (int i = 0; i < 4; ++i) file[static_cast<size_t>(i)] = static_cast<char>((capacity >> (8 * i)) & 0xff);
  file.append(reinterpret_cast<const char*>(gzip->data()), gzip->size());
  return file;
}

std::optional<std::vector<uint8_t>> ServerCache::FromGenerationLayout(std::span<const uint8_t> file,
                                                                       std::string& error) {
  if (file.size() < 4) {
    error = "shorter than its length prefix";
    return std::nullopt;
  }
  // Read as a signed number: a prefix with its top bit set turns negative and is refused by the
  // next check.
  const int32_t length = static_cast<int32_t>(static_cast<uint32_t>(file[0]) | static_cast<uint32_t>(file[1]) << 8 |
                                              static_cast<uint32_t>(file[2]) << 16 |
                                              static_cast<uint32_t>(file[3]) << 24);
  const uint64_t compressed = file.size() - 4;
  // Both limits are tested before the buffer is allocated. For a stored length of 1048576, at
  // least 1017 compressed bytes must follow, because 1016 times 1032 is 1048512, just too little.
  if (length < 0 || static_cast<uint64_t>(length) > kMaxContent ||
      static_cast<uint64_t>(length) > kMaxInflateRatio * compressed) {
    error = "stored length " + std::to_string(length) + " is beyond what " + std::to_string(compressed) +
            " compressed bytes can hold";
    return std::nullopt;
  }

  std::vector<uint8_t> content(static_cast<size_t>(length));
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip header and check the gzip trailer, so
  // damaged content is noticed at the end of the stream.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    error = "inflate cannot start";
    return std::nullopt;
  }
  stream.next_in = const_cast<Bytef*>(file.data() + 4);
  stream.avail_in = static_cast<uInt>(compressed);
  stream.next_out = content.data();
  stream.avail_out = static_cast<uInt>(content.size());
  // The declared bytes first; then one spare byte, which only the end of the stream may leave unused.
  uint8_t spare = 0;
  bool usingSpare = false;
  bool overran = false;
  int status = Z_OK;
  while (true) {
    status = inflate(&stream, Z_NO_FLUSH);
    // Z_BUF_ERROR means that no progress was possible with the present buffers, which is not
    // final: the tests below decide whether there is room to offer or input left.
    if (status != Z_OK && status != Z_BUF_ERROR) break;
    // A full buffer does not prove that the stream has ended, as the trailer may still be unread.
    // The next call with the spare byte either reports the end, leaving that byte untouched, or
    // fills it, which shows there is more content than declared.
    if (stream.avail_out == 0) {
      if (usingSpare) {
        overran = true;
        break;
      }
      usingSpare = true;
      stream.next_out = &spare;
      stream.avail_out = 1;
      continue;
    }
    // Room is left but the input is used up before the end of the stream: the file is cut off, and
    // status stays different from Z_STREAM_END.
    if (stream.avail_in == 0) break;
  }
  const uint64_t produced = stream.total_out;
  // All three conditions are needed. A stream may end in the same call that fills the spare byte,
  // and then only the count, one above the declared size, tells.
  const bool complete = status == Z_STREAM_END && !overran && produced == content.size();
  // Comes before either return, so zlib's state is released on failure as well.
  inflateEnd(&stream);
  if (!complete) {
    error = overran ? "holds more than its stored length"
                    : (status == Z_STREAM_END ? "ends before its stored length" : "damaged or cut off");
    return std::nullopt;
  }
  return content;
}

ServerCache::CacheSerializer ServerCache::RecordFromJSON(const Table& form, std::vector<std::string>& skipped) {
  CacheSerializer record;
  if (const Table* objects = TableAt(form, "cached_objects")) {
    for (const auto& [key, value] : *objects) {
      const Table* data = value.AsTable();
      Document document = data ? RecordFromTable(*data) : nullptr;
      if (!document) {
        // Reports entries that are no table and those whose type is not registered, and goes on
        // with the rest.
        skipped.push_back(key);
        continue;
      }
      record.cacheObjects.Set(key, std::move(document));
    }
  }
  if (const Table* queue = TableAt(form, "cached_queue")) {
    int n = 0;
    for (const auto& [key, value] : *queue) {
      if (const Table* entry = value.AsTable()) {
        // The original keys are replaced by numbers. Only entries that are tables advance the
        // counter, so a table, a text and a table give saved_request_0 and saved_request_1.
        record.localCache.Set(kSavedRequestPrefix + std::to_string(n++), RequestFromJSON(*entry, 0));
      }
    }
  }
  if (const Table* answers = TableAt(form, "cached_requests")) {
    for (const auto& [key, value] : *answers) {
      const Table* entry = value.AsTable();
      if (!entry) continue;
      auto handler = std::make_shared<ResponseObjectHandler>();
      handler->LoadFromHashtable(*entry);
      // SerializeRecord writes the handler's serializable id lists, so the handler is prepared
      // before it goes into the record, as it is when the live cache is written.
      handler->PrepareForSerialize();
      record.cacheRequests.Set(key, std::move(handler));
    }
  }
  return record;
}

// ---- Writing ----

void ServerCache::WriteOutSerializeCache(bool /*threaded*/) {
  CacheSerializer record;
  WriteOutLocalCacheSerialized(record);
  // Answers first: stuffing their records back may add records to write.
  WriteOutCachedRequestsSerialized(record);
  WriteOutCachedObjectsSerialize(record);
  // A failure is logged and goes no further; the cache in memory is not changed by it.
  if (ProcessFileCacheWrite(DataPath(), record)) return;
  const std::string playerId = m_server ? m_server->GetAuthDetails().authPlayerId : std::string();
  Engine::Log::Error("WriteOutSerializeCache failed, vendorID: " + ZQCore::Utils::VendorID::get() +
                     ", playerID: " + playerId);
}

void ServerCache::WriteOutLocalCacheSerialized(CacheSerializer& cacheSerializer) {
  // The queue belongs to the client, so without its hook the record holds no saved requests.
  if (!m_clientHooks.forEachQueuedItem) return;
  int n = 0;
  m_clientHooks.forEachQueuedItem([&](const QueueItem& item) {
    // Keeps requests marked for retry from disk that have not reached an end state. One that is
    // waiting or under way is saved and is queued again at the next load.
    if (!item.request.retryRequestFromDisk) return;
    if (item.status == QueueStatus::CANCELED || item.status == QueueStatus::ERROR ||
        item.status == QueueStatus::FINISHED) {
      return;
    }
    cacheSerializer.localCache.Set(kSavedRequestPrefix + std::to_string(n++), item.request);
  });
}

void ServerCache::WriteOutCachedRequestsSerialized(CacheSerializer& cacheSerializer) {
  for (const auto& [key, handler] : m_requestCache) {
    if (!handler->ShouldWriteToDisk()) continue;
    // The handler itself goes into the record, not a copy, so its id lists have to be ready before
    // SerializeRecord reads them.
    handler->PrepareForSerialize();
    handler->StuffCache();
    cacheSerializer.cacheRequests.Set(key, handler);
  }
}

void ServerCache::WriteOutCachedObjectsSerialize(CacheSerializer& cacheSerializer) {
  for (const auto& [key, entry] : m_cachedObjects) {
    const Document& record = entry->objectData;
    const Requests::ServerObjectDocument& document = *record;
    // Both conditions are needed: the mark says the record is wanted on disk, and a registered
    // class is what allows it to be created again when loading.
    if (!record->ShouldWriteToDisk() || !ServerObjectFactory::GetObjectType(typeid(document))) continue;
    cacheSerializer.cacheObjects.Set(key, record);
  }
}

bool ServerCache::ProcessFileCacheWrite(const fs::path& dataPath, const CacheSerializer& cacheSerialized) {
  // Serializing takes place under the lock too, so two writes cannot share the temporary names or
  // interleave their renames.
  std::lock_guard<std::mutex> lock(m_cacheWriteLock);
  // Everything that can fail happens before the generations move, so a failed write leaves both.
  std::optional<std::string> file = ToGenerationLayout(SerializeRecord(cacheSerialized));
  if (!file) {
    Engine::Log::Warning("Failed to serialize. Reason: the record cannot be compressed");
    return false;
  }
  std::error_code ec;
  fs::create_directories(dataPath, ec);
  const fs::path fresh = dataPath / kNewGeneration;
  const fs::path part = dataPath / (std::string(kNewGeneration) + ".part");
  // Removes what an interrupted write may have left under the two temporary names. Errors are
  // ignored here, since the write that follows reports its own.
  fs::remove(fresh, ec);
  fs::remove(part, ec);
  const Engine::AtomicFile::WriteResult written = Engine::AtomicFile::Write(fresh, *file, part);
  if (!written.ok()) {
    Engine::Log::Warning("Failed to serialize. Reason: " + written.error);
    return false;
  }
  const fs::path newest = dataPath / kGeneration1;
  // When the first slot is empty, as on a first write or after a rename that failed halfway, the
  // second slot is left alone: it may hold the one good generation.
  if (Exists(newest)) {
    // The rename replaces the older generation. From here until the next rename the first slot is
    // empty and the previous content sits in the second.
    fs::rename(newest, dataPath / kGeneration2, ec);
    if (ec) {
      Engine::Log::Warning("Failed to serialize. Reason: cannot keep the previous generation: " + ec.message());
      fs::remove(fresh, ec);
      return false;
    }
  }
  fs::rename(fresh, newest, ec);
  if (ec) {
    // The previous generation is in the second slot, where the reader looks next.
    Engine::Log::Warning("Failed to serialize. Reason: " + ec.message());
    return false;
  }
  return true;
}

// ---- Reading ----

void ServerCache::LoadCache() {
  const fs::path data = DataPath();
  // The JSON file does not count as a cache file here. It is read when none of these four exists
  // and no serialized cache is shipped.
  const bool anyFile = Exists(data / kOlderBinary) || Exists(data / kOlderCompressed) ||
                       Exists(data / kGeneration1) || Exists(data / kGeneration2);
  if (!anyFile && !Engine::Resources::Resolve(kShippedSerialized)) {
    LoadCacheJSON();
  } else {
    LoadCacheSerialized();
  }
}

void ServerCache::LoadCacheSerialized() {
  const fs::path data = DataPath();
  bool triedFile = false;
  std::optional<CacheSerializer> record;
  // The forms are tried from newest to oldest, and each later one only while there is no record
  // yet, so exactly one file supplies the cache.
  if (Exists(data / kGeneration1) || Exists(data / kGeneration2)) {
    triedFile = true;
    record = GetStreamForGZip(kGenerationName);
  }
  if (!record && Exists(data / kOlderCompressed)) {
    triedFile = true;
    record = GetStreamForBZip(kOlderCompressed);
  }
  if (!record && Exists(data / kOlderBinary)) {
    triedFile = true;
    record = GetStreamForBinary(data / kOlderBinary);
  }
  if (record) {
    TakeIn(*record);
    return;
  }
  // Every file form failed: they go, and the shipped cache stands in. The shipped forms are read
  // once here rather than by starting over, so a file that cannot be removed is not read again.
  if (triedFile) {
    Engine::Log::Warning("ServerCache: no cache file could be read; deleting them");
    // Also empties the records and answers in memory, so the shipped cache starts from nothing.
    NukeLocalCache();
  }
  if (Engine::Resources::Resolve(kShippedSerialized)) {
    LoadShippedSerialized();
  } else if (triedFile) {
    LoadCacheJSON();
  }
}

void ServerCache::LoadShippedSerialized() {
  const std::optional<std::vector<uint8_t>> bytes = Engine::Resources::LoadBytes(kShippedSerialized);
  if (!bytes) return;
  std::string error;
  // The shipped resource has the same layout as a generation file, so the same checks apply to it.
  std::optional<std::vector<uint8_t>> content = FromGenerationLayout(*bytes, error);
  std::optional<CacheSerializer> record;
  if (content) record = DeserializeRecord(*content, error);
  if (!record) {
    Engine::Log::Warning("ServerCache: the shipped cache cannot be read: " + error);
    return;
  }
  TakeIn(*record);
}

std::optional<ServerCache::CacheSerializer> ServerCache::ReadLayoutFile(const fs::path& file) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  // Gzip never makes content much larger, so a bigger file cannot hold an allowed length.
  if (ec || size > kMaxContent + (kMaxContent >> 4)) {
    Engine::Log::Warning("ServerCache: cannot read " + file.filename().string());
    return std::nullopt;
  }
  const std::optional<std::string> bytes = Engine::Files::ReadAll(file);
  if (!bytes) {
    Engine::Log::Warning("ServerCache: cannot read " + file.filename().string());
    return std::nullopt;
  }
  std::string error;
  std::optional<std::vector<uint8_t>> content = FromGenerationLayout(ZQCore::Utils::Codec::AsBytes(*bytes), error);
  std::optional<CacheSerializer> record;
  if (content) record = DeserializeRecord(*content, error);
  if (!record) Engine::Log::Warning("ServerCache: " + file.filename().string() + " is damaged: " + error);
  return record;
}

std::string ServerCache::GetFileToLoad(std::string_view fileName) {
  const int requested = Engine::PlayerPrefs::GetInt(FILE_TO_LOAD_KEY, -1);
  // A stored selector is a request for one load: it is taken over and the preference set back to
  // -1, which stands for no request. Otherwise m_fileToLoad keeps its value, and 1 gives the name
  // ending in gz1.
  if (requested != -1) {
    m_fileToLoad = requested;
    Engine::PlayerPrefs::SetInt(FILE_TO_LOAD_KEY, -1);
  }
  return std::string(fileName) + std::to_string(m_fileToLoad);
}

std::optional<ServerCache::CacheSerializer> ServerCache::GetStreamForGZip(std::string_view fileName) {
  // A generation whose record does not decode fails like one that cannot be opened: the other
  // generation may still be sound.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const fs::path file = DataPath() / GetFileToLoad(fileName);
    if (Exists(file)) {
      if (std::optional<CacheSerializer> record = ReadLayoutFile(file)) return record;
    }
    FailedLoad();
  }
  return std::nullopt;
}

std::optional<ServerCache::CacheSerializer> ServerCache::GetStreamForBZip(std::string_view fileName) {
  // In spite of the name, the file is read as the gzip layout that the generations use.
  return ReadLayoutFile(DataPath() / fileName);
}

std::optional<ServerCache::CacheSerializer> ServerCache::GetStreamForBinary(const fs::path& path) {
  const std::optional<std::string> bytes = Engine::Files::ReadAll(path);
  if (!bytes) {
    Engine::Log::Warning("ServerCache: cannot read " + path.filename().string());
    return std::nullopt;
  }
  std::string error;
  // This form has neither a length prefix nor compression: the file's bytes go straight to the
  // decoder.
  std::optional<CacheSerializer> record = DeserializeRecord(ZQCore::Utils::Codec::AsBytes(*bytes), error);
  if (!record) Engine::Log::Warning("ServerCache: " + path.filename().string() + " is damaged: " + error);
  return record;
}

void ServerCache::TakeIn(CacheSerializer& record) {
  // Records go in first, so they are already in the cache when the answers are attached to it in
  // the last step.
  ReadInCachedObjectsSerialized(record);
  ReadInLocalCacheSerialized(record);
  ReadInCachedRequestsSerialized(record);
}

void ServerCache::ReadInCachedObjectsSerialized(CacheSerializer& cacheSerializer) {
  for (auto& [key, record] : cacheSerializer.cacheObjects) {
    // Without the mark the next write would leave the record out and it would be lost from disk.
    record->SetWriteToDisk();
    // The created time is the time of loading, so ages for GetObjectWithinTimeout count from here
    // and not from when the file was written. The important mark is not in the file and starts as
    // false.
    m_cachedObjects.Set(key, std::make_shared<CacheItem>(CacheItem{record, false, Now()}));
  }
}

void ServerCache::ReadInLocalCacheSerialized(CacheSerializer& cacheSerializer) {
  for (auto& [key, request] : cacheSerializer.localCache) QueueSavedRequest(request);
}

void ServerCache::ReadInCachedRequestsSerialized(CacheSerializer& cacheSerializer) {
  for (auto& [key, handler] : cacheSerializer.cacheRequests) {
    // Decoded answers are not tied to a cache; this attaches them before they can be found under
    // their request key.
    handler->HandlePostDeserialize(this);
    handler->SetWriteToDisk(true);
    m_requestCache.Set(key, handler);
  }
}

void ServerCache::QueueSavedRequest(Request request) {
  // Marks the request as retryable again, so that the next write saves it once more if it is still
  // unfinished.
  request.retryRequestFromDisk = true;
  // The client's hook takes precedence over the owner. With neither of them the request is
  // dropped.
  if (m_clientHooks.queueAgain) {
    m_clientHooks.queueAgain(std::move(request));
  } else if (m_server) {
    m_server->QueueRequest(
        std::move(request), std::string(), [this](const Table& table) { CachedRequestFailed(table); },
        [this](const Handler& answer) { CachedRequestSuccess(answer); }, ResponseCallback(), 0, -1);
  }
}

bool ServerCache::RequestsFrozen() const {
  // The hook, when set, decides alone. With neither hook nor owner, requests count as not frozen.
  if (m_clientHooks.requestsFrozen) return m_clientHooks.requestsFrozen();
  return m_server && m_server->GetAuthDetails().freezeRequests;
}

void ServerCache::LoadCacheJSON() {
  const fs::path file = DataPath() / kJsonFile;
  std::optional<std::string> text;
  // A file on the device takes the place of the shipped text entirely; if it exists but cannot be
  // read, nothing is loaded.
  if (Exists(file)) {
    text = Engine::Files::ReadAll(file);
  } else {
    text = Engine::Resources::LoadText(kShippedJson);
  }
  if (!text) return;
  const std::optional<Table> form = DecodeObject(*text, "the JSON cache");
  if (!form) return;
  if (const Table* objects = TableAt(*form, "cached_objects")) ReadInCachedObjects(*objects);
  if (const Table* queue = TableAt(*form, "cached_queue")) ReadInLocalCache(*queue);
  if (const Table* answers = TableAt(*form, "cached_requests")) ReadInCachedRequests(*answers);
}

void ServerCache::ReadInCachedObjects(const Table& table) {
  for (const auto& [key, value] : table) {
    const Table* data = value.AsTable();
    // Entries already in the cache win over the JSON form, unlike the serialized form, which sets
    // each key regardless.
    if (!data || m_cachedObjects.Contains(key)) continue;
    Document record = RecordFromTable(*data);
    if (!record) continue;
    record->SetWriteToDisk();
    m_cachedObjects.Set(key, std::make_shared<CacheItem>(CacheItem{std::move(record), false, Now()}));
  }
}

void ServerCache::ReadInLocalCache(const Table& table) {
  // The difference is the owner's last clock offset: with the back end 1500 milliseconds ahead,
  // the saved requests get an offset of about 1500.
  const int64_t offset = GetServerAdjustedEpochTimeMills() - Now();
  for (const auto& [key, value] : table) {
    if (const Table* entry = value.AsTable()) QueueSavedRequest(RequestFromJSON(*entry, offset));
  }
}

void ServerCache::ReadInCachedRequests(const Table& table) {
  for (const auto& [key, value] : table) {
    const Table* entry = value.AsTable();
    if (!entry) continue;
    // Here the handler gets its cache on construction, so no later attaching step is needed as it
    // is for the byte form.
    auto handler = std::make_shared<ResponseObjectHandler>(WeakReference());
    handler->LoadFromHashtable(*entry);
    handler->SetWriteToDisk(true);
    m_requestCache.Set(key, std::move(handler));
  }
}

// ---- Cleaning after an update ----

void ServerCache::CleanAndLoadCache(const std::vector<std::string>& objectTypesToKeep,
                                    const std::vector<std::string>& diffsToApplyForFrozen) {
  if (RequestsFrozen()) {
    // While frozen, the local files stay the base and the differences are applied in the order
    // given, so a later one can change what an earlier one set.
    LoadCache();
    for (const std::string& diff : diffsToApplyForFrozen) LoadAndApplyDiff(diff);
  } else {
    OrderedMap<Document> kept;
    const auto collect = [&](const fs::path& file) {
      if (!Exists(file)) return;
      std::optional<CacheSerializer> record = ReadLayoutFile(file);
      if (!record) return;
      for (auto& [key, document] : record->cacheObjects) {
        // Compares the record's own type text exactly; a derived type has to be listed itself to
        // be kept.
        const bool keep = std::find(objectTypesToKeep.begin(), objectTypesToKeep.end(), document->objectType) !=
                          objectTypesToKeep.end();
        // The current generation is read last and wins over the older file.
        if (keep) kept.Set(key, document);
      }
    };
    const fs::path data = DataPath();
    collect(data / kOlderCompressed);
    collect(data / GetFileToLoad(kGenerationName));
    // The records to keep are in memory by now, which is why collecting comes before the deletion.
    // LoadCache then finds the files gone and turns to what is shipped.
    NukeLocalCache();
    LoadCache();
    // Runs after the load so that a kept record replaces the shipped one under the same key.
    SaveObjectsKeptFromCache(kept);
  }
  WriteOutSerializeCache(false);
}

void ServerCache::LoadAndApplyDiff(std::string_view fileName) {
  // Versions hold dots, so only a known extension is taken off; the lookup finds the file either way.
  std::string name(fileName);
  for (std::string_view extension : {".json", ".txt"}) {
    // The name must be longer than the extension, so a bare ".json" is left as it is. "2.1.0.json"
    // becomes "2.1.0", where cutting at the last dot of a plain "2.1.0" would have lost the zero.
    if (name.size() > extension.size() && name.ends_with(extension)) name.resize(name.size() - extension.size());
  }
  const std::optional<std::string> text = Engine::Resources::LoadText(kDiffFolder + name);
  if (!text) return;
  const std::optional<Table> diff = DecodeObject(*text, "the cache difference " + name);
  if (!diff) return;
  const Table* objects = TableAt(*diff, "cached_objects");
  if (!objects) return;
  for (const auto& [key, value] : *objects) {
    if (key.empty()) continue;
    const Table* data = value.AsTable();
    if (Entry* cached = m_cachedObjects.Find(key)) {
      // Changes the record inside the existing entry, so whoever shares it sees the new values,
      // and its created time and important mark stay. A value that is no table leaves the cached
      // record alone.
      if (data) (*cached)->objectData->ParseResponse(*data, true);
      continue;
    }
    Document record = data ? RecordFromTable(*data) : nullptr;
    if (!record) continue;
    // A record new to the cache is marked for disk, so the write at the end of the cleaning
    // includes it.
    record->SetWriteToDisk();
    m_cachedObjects.Set(key, std::make_shared<CacheItem>(CacheItem{std::move(record), false, Now()}));
  }
}

void ServerCache::SaveObjectsKeptFromCache(OrderedMap<Document>& cachedObjects) {
  for (auto& [key, record] : cachedObjects) {
    record->SetWriteToDisk();
    m_cachedObjects.Set(key, std::make_shared<CacheItem>(CacheItem{record, false, Now()}));
  }
}

void ServerCache::NukeLocalCache() {
  // Drops the cache's own references; entries and answers that others still hold stay alive
  // through their shared pointers.
  m_cachedObjects = OrderedMap<Entry>();
  m_requestCache = OrderedMap<Handler>();
  const fs::path data = DataPath();
  for (const char* name : {kOlderCompressed, kGeneration1, kGeneration2, kOlderBinary}) {
    const fs::path file = data / name;
    if (Exists(file) && !RemoveCacheFile(file)) Engine::Log::Warning(std::string("ServerCache: cannot delete ") + name);
  }
}

bool ServerCache::RemoveCacheFile(const fs::path& file) {
  std::error_code ec;
  // Removing a file that is not there also gives false, without an error, which is why
  // NukeLocalCache checks for existence before calling and warning.
  return fs::remove(file, ec) && !ec;
}

}  // namespace ZQServer::Server
