#include "core/json/JsonCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZQCore::Json {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kInvalid = 0xFFFFFFFF;

// One UTF-8 sequence at p (p < end): its code point, or kInvalid for an invalid one, whose length is
// then its longest valid-looking prefix (at least one byte): each such run becomes one U+FFFD, the
// way common decoders replace it.
std::size_t DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& cp) noexcept {
  const unsigned lead = p[0];
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  std::size_t trail;
  char32_t value;
  unsigned lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;       // overlong
    else if (lead == 0xED) hi = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    value = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;       // overlong
    else if (lead == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    cp = kInvalid;
    return 1;
  }
  for (std::size_t i = 1; i <= trail; ++i) {
    if (p + i >= end || p[i] < lo || p[i] > hi) {
      cp = kInvalid;
      return i;
    }
    lo = 0x80;
    hi = 0xBF;
    value = (value << 6) | (p[i] & 0x3F);
  }
  cp = value;
  return trail + 1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    const char bytes[] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 2);
  } else if (cp < 0x10000) {
    const char bytes[] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 3);
  } else {
    const char bytes[] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 4);
  }
}

// Character classes, one table lookup per byte on the hot paths.
enum : std::uint8_t {
  kBlank = 1,       // skipped before every token
  kNumberChar = 2,  // part of a number's text
  kStringStop = 4,  // ends a plain run inside a string: quote, backslash, non-ASCII
  kWriteAsIs = 8,   // written without escaping
};

constexpr std::array<std::uint8_t, 256> MakeClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (unsigned char c : {' ', '\t', '\n', '\r'}) classes[c] |= kBlank;
  for (unsigned char c : std::string_view("0123456789+-.eE")) classes[c] |= kNumberChar;
  classes['"'] |= kStringStop;
  classes['\\'] |= kStringStop;
  for (unsigned c = 0x80; c < 0x100; ++c) classes[c] |= kStringStop;
  for (unsigned c = 0x20; c <= 0x7E; ++c) {
    if (c != '"' && c != '\\') classes[c] |= kWriteAsIs;
  }
  return classes;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

inline bool Is(unsigned char c, std::uint8_t cls) { return (kClasses[c] & cls) != 0; }

// The eight bytes at p, and their stops flagged in the bytes' high bits; only the lowest flag is exact.
template <bool Writing>
inline std::pair<std::uint64_t, std::uint64_t> PlainFlags(const unsigned char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  const std::uint64_t quote = x ^ (kOnes * '"');
  const std::uint64_t backslash = x ^ (kOnes * '\\');
  // A byte is flagged when it is zero in quote or backslash, or has its high bit set; borrows
  // can only flag bytes above a flagged one, so the lowest flag is exact.
  std::uint64_t flags = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | x;
  if constexpr (Writing) {
    // Below 0x20, and 0x7F.
    flags |= (x - kOnes * 0x20) & ~x;
    const std::uint64_t del = x ^ (kOnes * 0x7F);
    flags |= (del - kOnes) & ~del;
  }
  return {flags & kHighs, x};
}

// Eight bytes at a time: the first byte of p..end that is a quote, a backslash or non-ASCII, or
// (writing) also a control character or 0x7F.
template <bool Writing>
const unsigned char* SkipPlain(const unsigned char* p, const unsigned char* end) {
  const std::uint8_t stop = Writing ? kWriteAsIs : kStringStop;
  while (end - p >= 8) {
    const std::uint64_t flags = PlainFlags<Writing>(p).first;
    if (flags != 0) return p + (std::countr_zero(flags) >> 3);
    p += 8;
  }
  if constexpr (Writing) {
    while (p < end && Is(*p, stop)) ++p;
  } else {
    while (p < end && !Is(*p, stop)) ++p;
  }
  return p;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}


// Lenient float text: an exponent in either case, a sign before or after the number.
template <class F>
bool ParseFloat(std::string_view text, F& out) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  } else if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
    negative = text.back() == '-';
    text.remove_suffix(1);
  }
  if (text.empty() || !(text[0] == '.' || (text[0] >= '0' && text[0] <= '9'))) return false;
  F value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ptr != text.data() + text.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Too small reads as zero; too large does not parse.
    if (LeadingDecimalExponent(text) >= 0) return false;
    value = 0;
  } else if (ec != std::errc()) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// How many of the eight bytes at p are decimal digits before the first that is not (0-8), and the
// value those digits spell.
inline unsigned DigitRun(const unsigned char* p, std::uint64_t& value) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0ull;
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  // A digit byte is 0x30-0x39: its high nibble is 3, also after adding 6. A carry out of a byte can
  // only come from a byte that is no digit, so the lowest byte flagged is exact.
  const std::uint64_t off = ((x & kHighNibbles) ^ (kOnes * 0x30)) | (((x + kOnes * 6) & kHighNibbles) ^ (kOnes * 0x30));
  const std::uint64_t flagged = ((((off & (kOnes * 0x7F)) + kOnes * 0x7F) | off) & (kOnes * 0x80));
  const unsigned count = flagged == 0 ? 8 : static_cast<unsigned>(std::countr_zero(flagged)) >> 3;
  if (count == 0) {
    value = 0;
    return 0;
  }
  // The digits moved to the top, so the bytes below read as leading zeros; then pairs, fours, eights.
  std::uint64_t d = (x - kOnes * 0x30) << (8 * (8 - count));
  d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFull;
  d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFull;
  d = (d * 10000 + (d >> 32)) & 0x00000000FFFFFFFFull;
  value = d;
  return count;
}

// Into a slot that holds null: the value is built in place rather than moved in, since a move
// reads the payload back at a width other than it was stored with, which stalls.
template <class T>
void Place(Value& slot, T&& v) {
  slot.~Value();
  new (&slot) Value(std::forward<T>(v));
}

// An integer's value from its sign, magnitude and the length of its text (the sign counted), typed as
// the codecs' number rules say, into `out`, which holds null; false beyond the 64-bit range.
inline __attribute__((always_inline)) bool TypedInteger(bool negative, std::uint64_t magnitude, std::size_t length,
                                                        Value& out) {
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (magnitude > limit) return false;
  const std::int64_t value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  if (length <= 9 || (length <= 11 && magnitude <= 2147483647u)) {
    Place(out, static_cast<std::int32_t>(value));
  } else {
    Place(out, value);
  }
  return true;
}

// Integer text: an optional sign and digits, typed by its length as the codecs' number rules say.
bool ParseInteger(std::string_view text, Value& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
  }
  if (p == end) return false;
  std::uint64_t magnitude = 0;
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - '0';
    if (digit > 9) return false;
    if (__builtin_mul_overflow(magnitude, 10u, &magnitude) || __builtin_add_overflow(magnitude, digit, &magnitude)) {
      return false;
    }
  }
  return TypedInteger(negative, magnitude, text.size(), out);
}

class Reader {
 public:
  Reader(std::string_view text, ReadRules rules)
      : p_(reinterpret_cast<const unsigned char*>(text.data())), end_(p_ + text.size()), rules_(rules) {}

  bool ReadDocument(Value& root) {
    // Each container is built in its own place from the start: members and elements go straight
    // into it, and a table's keys are checked once, when it closes. A container's place cannot
    // move while it is open, since only the innermost open container grows.
    struct Open {
      Table* table;  // null for a list
      List* elements;
      // The table's keys as read: while each one's bit is new, no key repeats.
      Detail::KeyBits keys;
      bool distinct = true;
    };
    std::vector<Open> open;
    // Containers at the same depth tend to have the same size (lists of like records), so each one
    // starts with room for as many as the last one closed at its depth: most then never grow.
    std::vector<std::uint32_t> tableGuess, listGuess;
    for (;;) {
      // A value is due: read scalars straight into their place. A member's name is already in its
      // table, read in place.
      Value* slot = &root;
      if (!open.empty()) {
        const Open& inner = open.back();
        slot = inner.table ? &Detail::TableFiller::Entries(*inner.table).back().second : &inner.elements->emplace_back();
      }
      SkipBlanks();
      if (p_ == end_) return false;
      switch (*p_) {
        case '{': {
          if (open.size() == kMaxDepth) return false;
          const std::size_t depth = open.size();
          Place(*slot, Table());
          Table* table = slot->AsTable();
          auto& members = Detail::TableFiller::Entries(*table);
          if (depth < tableGuess.size()) members.reserve(tableGuess[depth]);
          open.push_back(Open{table, nullptr, {}, true});
          ++p_;
          break;
        }
        case '[': {
          if (open.size() == kMaxDepth) return false;
          const std::size_t depth = open.size();
          Place(*slot, List());
          List* list = slot->AsList();
          if (depth < listGuess.size()) list->reserve(listGuess[depth]);
          open.push_back(Open{nullptr, list, {}, true});
          ++p_;
          break;
        }
        case '"': {
          bool closed;
          Place(*slot, PlainRun(closed));
          if (!closed && !ReadRestOfString(*slot->AsText())) return false;
          break;
        }
        case 't':
          if (!ReadWord("true")) return false;
          Place(*slot, true);
          break;
        case 'f':
          if (!ReadWord("false")) return false;
          Place(*slot, false);
          break;
        case 'n':
          if (!ReadWord("null")) return false;
          break;
        default:
          if (*p_ != '-' && (*p_ < '0' || *p_ > '9')) return false;
          if (!ReadNumber(*slot)) return false;
          break;
      }
      // Close every container that ends here, until the next value is due.
      for (;;) {
        if (open.empty()) return true;
        // Only the fields needed are read: the whole entry was just written in pieces, and reading it
        // back at once would wait for them.
        Table* const table = open.back().table;
        // Commas are optional and may repeat or trail.
        for (;;) {
          SkipBlanks();
          if (p_ == end_) return false;
          if (*p_ != ',') break;
          ++p_;
        }
        if (*p_ == (table ? '}' : ']')) {
          ++p_;
          List* const elements = open.back().elements;
          const bool distinct = open.back().distinct;
          open.pop_back();
          const std::size_t depth = open.size();
          auto& guesses = table ? tableGuess : listGuess;
          if (guesses.size() <= depth) guesses.resize(depth + 1);
          if (table) {
            guesses[depth] = static_cast<std::uint32_t>(table->size());
            // A repeated key gets the last value in its first place.
            if (distinct) {
              Detail::TableFiller::SealDistinct(*table);
            } else {
              Detail::TableFiller::Seal(*table);
            }
          } else {
            guesses[depth] = static_cast<std::uint32_t>(elements->size());
            Detail::DropSpareRoom(*elements);
          }
          continue;
        }
        if (table) {
          if (*p_ != '"') return false;
          auto& members = Detail::TableFiller::Entries(*table);
          bool closed;
          const std::string_view run = PlainRun(closed);
          std::string& key =
              members.emplace_back(std::piecewise_construct, std::forward_as_tuple(run), std::tuple<>()).first;
          Open& top = open.back();
          if (closed) {
            top.distinct &= top.keys.Add(Detail::KeyPrint(run));
          } else {
            top.distinct = false;
            if (!ReadRestOfString(key)) return false;
          }
          SkipBlanks();
          if (p_ == end_ || *p_ != ':') return false;
          ++p_;
        }
        break;
      }
    }
  }

 private:
  void SkipBlanks() {
    // No blank byte is above the space.
    while (p_ < end_ && *p_ <= ' ' && Is(*p_, kBlank)) ++p_;
  }

  bool ReadWord(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) {
      return false;
    }
    p_ += word.size();
    return true;
  }

  bool ReadNumber(Value& out) {
    const unsigned char* start = p_;
    {
      // Most numbers are a minus at most and up to 19 digits, which cannot overflow: their value is
      // taken as they are scanned. Anything else is read from its whole text below.
      const unsigned char* q = p_;
      const bool negative = *q == '-';
      q += negative;
      const unsigned char* const digits = q;
      std::uint64_t magnitude = 0;
      if (end_ - q >= 16) {
        // Eight digits a step, with no branch per digit.
        std::uint64_t value;
        unsigned count = DigitRun(q, value);
        magnitude = value;
        q += count;
        if (count == 8) {
          count = DigitRun(q, value);
          magnitude = magnitude * kPowersOfTen[count] + value;
          q += count;
        }
      }
      const unsigned char* const limit = digits + std::min<std::ptrdiff_t>(19, end_ - digits);
      for (; q < limit; ++q) {
        const unsigned digit = static_cast<unsigned>(*q) - '0';
        if (digit > 9) break;
        magnitude = magnitude * 10 + digit;
      }
      if (q > digits && (q == end_ || !Is(*q, kNumberChar))) {
        p_ = q;
        return TypedInteger(negative, magnitude, static_cast<std::size_t>(q - start), out);
      }
    }
    bool hasPoint = false, hasLowerE = false;
    while (p_ < end_ && Is(*p_, kNumberChar)) {
      hasPoint |= *p_ == '.';
      hasLowerE |= *p_ == 'e';
      ++p_;
    }
    const std::string_view text(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p_ - start));
    if (hasPoint || (hasLowerE && rules_.lowerCaseExponentIsFloat)) {
      if (rules_.pointNumbersAsDouble) {
        double exact;
        if (!ParseFloat(text, exact)) return false;
        Place(out, exact);
        return true;
      }
      float value;
      if (!ParseFloat(text, value)) return false;
      Place(out, value);
      return true;
    }
    return ParseInteger(text, out);
  }

  bool ReadHex4(char32_t& unit) {
    if (end_ - p_ < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(static_cast<char>(p_[i]));
      if (digit < 0) return false;
      unit = (unit << 4) | static_cast<char32_t>(digit);
    }
    p_ += 4;
    return true;
  }

  // The length left up to the closing quote from p_ (inside a string): what the rest of the string
  // takes at most, bar replaced bad bytes. Looks a short way only: a long text grows geometrically
  // at little cost, while scanning it twice would not.
  std::size_t RestOfString() const {
    constexpr std::size_t kLookAhead = 256;
    const unsigned char* q = p_;
    const unsigned char* const limit = p_ + std::min<std::size_t>(kLookAhead, static_cast<std::size_t>(end_ - p_));
    for (;;) {
      q = static_cast<const unsigned char*>(std::memchr(q, '"', static_cast<std::size_t>(limit - q)));
      if (!q) return static_cast<std::size_t>(limit - p_);
      const unsigned char* b = q;
      while (b > p_ && b[-1] == '\\') --b;
      if ((q - b) % 2 == 0) return static_cast<std::size_t>(q - p_);
      ++q;
    }
  }

  // p_ is at the opening quote: the leading run of plain bytes and valid UTF-8, with p_ after it
  // and `closed` telling whether the text ended there. Most texts are one such run, built whole.
  std::string_view PlainRun(bool& closed) {
    const unsigned char* run = ++p_;
    // Most texts are short and plain: the word that holds the stop also tells which byte it is,
    // which saves reading it back from where the scan ended.
    if (end_ - p_ >= 8) {
      const auto [flags, x] = PlainFlags<false>(p_);
      if (flags != 0) {
        const int bit = std::countr_zero(flags);
        p_ += bit >> 3;
        if (static_cast<unsigned char>(x >> (bit - 7)) == '"') {
          closed = true;
          return std::string_view(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p_++ - run));
        }
      } else {
        p_ += 8;
      }
    }
    SkipValidRun();
    closed = p_ != end_ && *p_ == '"';
    const std::string_view text(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p_ - run));
    p_ += closed;
    return text;
  }

  // Moves p_ over plain bytes and valid UTF-8, up to a quote, a backslash, a bad sequence or the end;
  // returns the length of the bad sequence it stopped at (0 otherwise).
  std::size_t SkipValidRun() {
    for (;;) {
      p_ = SkipPlain<false>(p_, end_);
      if (p_ == end_ || *p_ < 0x80) return 0;
      char32_t cp;
      const std::size_t length = DecodeUtf8(p_, end_, cp);
      if (cp == kInvalid) return length;
      p_ += length;
    }
  }

  // The rest of a text after its leading run: p_ is at an escape, a bad byte or the end.
  bool ReadRestOfString(std::string& out) {
    bool reserved = false;
    for (;;) {
      // Valid UTF-8 stays in the run, so a text without escapes is appended once.
      const unsigned char* run = p_;
      const std::size_t bad = SkipValidRun();
      if (!reserved && p_ != end_ && *p_ == '\\') {
        // A text with escapes is appended piece by piece: size it once.
        reserved = true;
        out.reserve(out.size() + static_cast<std::size_t>(p_ - run) + RestOfString());
      }
      out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p_ - run));
      if (p_ == end_) return false;
      const unsigned char c = *p_;
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c >= 0x80) {
        AppendUtf8(out, kReplacement);
        p_ += bad;
        continue;
      }
      // A backslash.
      if (++p_ == end_) return false;
      const unsigned char e = *p_++;
      switch (e) {
        case '"':
        case '\\':
        case '/': out.push_back(static_cast<char>(e)); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          char32_t unit;
          if (!ReadHex4(unit)) return false;
          if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            char32_t low;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, unit);
          break;
        }
        default:
          // Any other escaped character is dropped, a multi-byte one whole.
          if (e >= 0x80) {
            char32_t cp;
            p_ += DecodeUtf8(p_ - 1, end_, cp) - 1;
          }
          break;
      }
    }
  }

  const unsigned char* p_;
  const unsigned char* end_;
  ReadRules rules_;
};

// ---- Writing ----

// A guess of the written size from a few members of each container, scaled to its size: siblings
// tend to look alike, and a walk over the whole tree costs more than the growth it would save. Small
// tables count whole, since their members differ from one another.
std::size_t EstimateSize(const Value& value, std::size_t separator, std::size_t level, bool indented) {
  constexpr std::size_t kSampled = 3;
  constexpr std::size_t kWholeTable = 16;
  constexpr std::size_t kDeepest = 8;
  constexpr std::size_t kPerMember = 24;
  switch (value.kind()) {
    case Kind::Null:
    case Kind::Bool: return 5;
    // Typical lengths, not the longest: the output grows when a guess falls short.
    case Kind::Int: return 6;
    case Kind::Long: return 14;
    case Kind::Float:
    case Kind::Double: return 12;
    case Kind::Text: return value.AsText()->size() * 9 / 8 + 2;  // some room for escapes
    case Kind::List: {
      const List& list = *value.AsList();
      if (level >= kDeepest) return 2 + list.size() * (kPerMember + separator);
      const std::size_t sampled = std::min(list.size(), kSampled);
      std::size_t size = 0;
      for (std::size_t i = 0; i < sampled; ++i) size += EstimateSize(list[i], separator, level + 1, false) + separator;
      return 2 + (sampled == 0 ? 0 : size * list.size() / sampled);
    }
    case Kind::Table: {
      const Table& table = *value.AsTable();
      const std::size_t perMember = indented ? 3 * (level + 1) + 4 : separator + 3;
      const std::size_t frame = indented ? 4 + 3 * level : 2;
      if (level >= kDeepest) return frame + table.size() * (perMember + kPerMember);
      const std::size_t sampled = table.size() <= kWholeTable ? table.size() : kSampled;
      std::size_t size = 0;
      for (std::size_t i = 0; i < sampled; ++i) {
        const Table::Entry& entry = table.EntryAt(i);
        size += entry.first.size() + perMember + EstimateSize(entry.second, separator, level + 1, indented);
      }
      return frame + (sampled == 0 ? 0 : size * table.size() / sampled);
    }
  }
  return 0;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes straight into one buffer: every write first makes room for what it puts, so the hot paths
// are plain stores.
class Writer {
 public:
  Writer(std::string_view separator, std::size_t estimate, bool recordNumbers = false)
      : spaced_(separator.size() > 1), recordNumbers_(recordNumbers) {
    Allocate(std::max<std::size_t>(estimate, 64));
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  std::string Take() {
    out_.resize(static_cast<std::size_t>(p_ - begin_));
    return std::move(out_);
  }

  void Write(const Value& value, std::size_t level, bool indented) {
    switch (value.kind()) {
      case Kind::Null: Put("null", 4); break;
      case Kind::Bool:
        if (*value.AsBool()) {
          Put("true", 4);
        } else {
          Put("false", 5);
        }
        break;
      case Kind::Int: WriteInteger(*value.AsInt()); break;
      case Kind::Long: {
        // Below 10^15 the 15-digit form is the integer itself.
        const std::int64_t v = *value.AsLong();
        if (v > -1'000'000'000'000'000 && v < 1'000'000'000'000'000) {
          WriteInteger(v);
        } else {
          WriteDouble(static_cast<double>(v));
        }
        break;
      }
      case Kind::Float:
        if (recordNumbers_) {
          WriteRecordNumber(*value.AsFloat());
        } else {
          WriteDouble(static_cast<double>(*value.AsFloat()));
        }
        break;
      case Kind::Double:
        if (recordNumbers_) {
          WriteRecordNumber(*value.AsDouble());
        } else {
          WriteDouble(*value.AsDouble());
        }
        break;
      case Kind::Text: WriteText(*value.AsText()); break;
      case Kind::List: {
        const List& list = *value.AsList();
        Put('[');
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (i != 0) Separate();
          if (i + kAhead < list.size()) Prefetch(list[i + kAhead]);
          Write(list[i], level + 1, false);
        }
        Put(']');
        break;
      }
      case Kind::Table:
        if (indented) {
          WriteIndentedTable(*value.AsTable(), level);
        } else {
          WriteCompactTable(*value.AsTable(), level);
        }
        break;
    }
  }

 private:
  char* Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
    return p_;
  }

  void Grow(std::size_t n) {
    Allocate(std::max(static_cast<std::size_t>(end_ - begin_) * 2, static_cast<std::size_t>(p_ - begin_) + n));
  }

  // The text is written into the string it is returned in: filling the room first costs less than
  // copying the whole text out at the end.
  void Allocate(std::size_t size) {
    const auto used = static_cast<std::size_t>(p_ - begin_);
    out_.resize(size);
    begin_ = out_.data();
    p_ = begin_ + used;
    end_ = begin_ + size;
  }

  void Put(char c) {
    Room(1);
    *p_++ = c;
  }

  void Put(const char* text, std::size_t n) {
    Room(n);
    std::memcpy(p_, text, n);
    p_ += n;
  }

  // "," or ", ": both bytes are stored, the second kept only when spaced.
  void Separate() {
    Room(2);
    p_[0] = ',';
    p_[1] = ' ';
    p_ += 1 + spaced_;
  }

  void Indent(std::size_t count) {
    Room(count);
    std::memset(p_, ' ', count);
    p_ += count;
  }

  void WriteCompactTable(const Table& table, std::size_t level) {
    Put('{');
    const Table::Entry* const entries = table.empty() ? nullptr : &*table.begin();
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (i != 0) Separate();
      if (i + kAhead < table.size()) Prefetch(entries[i + kAhead].second);
      WriteText(entries[i].first, ':');
      Write(entries[i].second, level + 1, false);
    }
    Put('}');
  }

  // Siblings' blocks lie apart from one another: the one a few members on is asked for while these
  // are written, instead of waited for when its turn comes.
  static constexpr std::size_t kAhead = 2;
  static void Prefetch(const Value& value) {
    switch (value.kind()) {
      case Kind::Text: __builtin_prefetch(value.AsText()->data()); break;
      case Kind::List: __builtin_prefetch(value.AsList()->data()); break;
      case Kind::Table:
        if (!value.AsTable()->empty()) __builtin_prefetch(&*value.AsTable()->begin());
        break;
      default: break;
    }
  }

  void WriteIndentedTable(const Table& table, std::size_t level) {
    // Sorted by UTF-16 code units, so the order does not depend on how the text is stored.
    std::vector<std::pair<std::u16string, const Table::Entry*>> sorted;
    sorted.reserve(table.size());
    for (const Table::Entry& entry : table) sorted.emplace_back(Utf16(entry.first), &entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Put("{\n", 2);
    bool first = true;
    for (const auto& [key, entry] : sorted) {
      if (!first) Put(",\n", 2);
      first = false;
      Indent(3 * (level + 1));
      WriteText(entry->first);
      Put(": ", 2);
      Write(entry->second, level + 1, true);
    }
    Put('\n');
    Indent(3 * level);
    Put('}');
  }

  static std::u16string Utf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
      char32_t cp;
      p += DecodeUtf8(p, end, cp);
      if (cp == kInvalid) {
        units.push_back(static_cast<char16_t>(kReplacement));
      } else if (cp >= 0x10000) {
        units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
      } else {
        units.push_back(static_cast<char16_t>(cp));
      }
    }
    return units;
  }

  template <typename Int>
  void WriteInteger(Int v) {
    using Unsigned = std::make_unsigned_t<Int>;
    Room(24);
    Unsigned u = static_cast<Unsigned>(v);
    if (v < 0) {
      *p_++ = '-';
      u = static_cast<Unsigned>(0 - u);
    }
    p_ = WriteDigits(p_, u);
  }

  // Most integers in documents are small: those take one or two stores, the rest two digits a step,
  // written from their last digit straight into place.
  static char* WriteDigits(char* out, std::uint64_t u) {
    if (u < 10) {
      *out = static_cast<char>('0' + u);
      return out + 1;
    }
    if (u < 100) {
      std::memcpy(out, kDigitPairs + 2 * u, 2);
      return out + 2;
    }
    char* const end = out + DigitCount(u);
    char* q = end;
    // Eight digits at a time in 32 bits, as two independent halves of four.
    while (u >= 100'000'000) {
      const auto low = static_cast<std::uint32_t>(u % 100'000'000);
      u /= 100'000'000;
      const std::uint32_t high4 = low / 10000, low4 = low % 10000;
      q -= 8;
      std::memcpy(q, kDigitPairs + 2 * (high4 / 100), 2);
      std::memcpy(q + 2, kDigitPairs + 2 * (high4 % 100), 2);
      std::memcpy(q + 4, kDigitPairs + 2 * (low4 / 100), 2);
      std::memcpy(q + 6, kDigitPairs + 2 * (low4 % 100), 2);
    }
    while (u >= 100) {
      q -= 2;
      std::memcpy(q, kDigitPairs + 2 * (u % 100), 2);
      u /= 100;
    }
    if (u >= 10) {
      std::memcpy(q - 2, kDigitPairs + 2 * u, 2);
    } else {
      q[-1] = static_cast<char>('0' + u);
    }
    return end;
  }

  static int DigitCount(std::uint64_t u) {
    static constexpr auto kPowers = [] {
      std::array<std::uint64_t, 20> powers{};
      powers[0] = 1;
      for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
      return powers;
    }();
    // 1233 / 4096 is just above log10(2): the bit length gives the digit count or one more.
    const int guess = (static_cast<int>(std::bit_width(u | 1)) * 1233) >> 12;
    return guess + 1 - (u < kPowers[static_cast<std::size_t>(guess)]);
  }

  // General format with at most 15 significant digits, "E" exponents of at least two digits.
  void WriteDouble(double v) {
    if (!std::isfinite(v)) {
      // NaN and the infinities have no JSON form; null keeps the rest of the document readable.
      Put("null", 4);
      return;
    }
    if (v == 0) {
      Put('0');
      return;
    }
    Room(32);
    if (char* end = WriteShortDecimal(p_, v)) {
      p_ = end;
      return;
    }
    p_ = WriteGeneral15(p_, v);
  }

  // Most numbers in documents have a few decimals: when v * 10^k rounds to an integer n below 10^15
  // that reads back as v, n with k decimals are the shortest digits. At that length no other digits
  // read back as v, and the product lies closer to them than rounding can move it, so the first k
  // that works is the one the general conversion finds. Returns null when no k up to four works.
  static char* WriteShortDecimal(char* out, double v) {
    static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
    const double magnitude = std::fabs(v);
    for (std::size_t k = 0; k < std::size(kScales); ++k) {
      const double scaled = std::nearbyint(magnitude * kScales[k]);
      if (!(scaled < 1e15)) return nullptr;
      if (scaled / kScales[k] != magnitude) continue;
      auto n = static_cast<std::uint64_t>(scaled);
      if (n == 0) return nullptr;
      if (v < 0) *out++ = '-';
      const auto unit = static_cast<std::uint64_t>(kScales[k]);
      out = WriteDigits(out, n / unit);
      if (k > 0) {
        *out++ = '.';
        n %= unit;
        for (std::size_t i = k; i-- > 0; n /= 10) out[i] = static_cast<char>('0' + n % 10);
        out += k;
      }
      return out;
    }
    return nullptr;
  }

  // The shortest digits that read back as v in its own precision, always with a point ("2.0",
  // "1.0E-05"): readers that take only a number with a point as a float then keep the kind.
  template <typename F>
  void WriteRecordNumber(F v) {
    if (!std::isfinite(v)) {
      Put("null", 4);
      return;
    }
    if (v == 0) {
      Put("0.0", 3);
      return;
    }
    char shortest[48];
    const char* end = std::to_chars(shortest, shortest + sizeof shortest, v, std::chars_format::scientific).ptr;
    const char* p = shortest;
    Room(48);
    char* out = p_;
    if (*p == '-') *out++ = *p++;
    char digits[24];
    int count = 0;
    digits[count++] = *p++;
    if (*p == '.') {
      for (++p; *p != 'e'; ++p) digits[count++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    if (exponent < -4 || exponent >= 15) {
      *out++ = digits[0];
      *out++ = '.';
      if (count > 1) {
        out = std::copy(digits + 1, digits + count, out);
      } else {
        *out++ = '0';
      }
      *out++ = 'E';
      *out++ = exponent < 0 ? '-' : '+';
      const int magnitude = exponent < 0 ? -exponent : exponent;
      if (magnitude < 10) *out++ = '0';
      p_ = std::to_chars(out, out + 4, magnitude).ptr;
      return;
    }
    if (exponent < 0) {
      *out++ = '0';
      *out++ = '.';
      out = std::fill_n(out, -exponent - 1, '0');
      p_ = std::copy(digits, digits + count, out);
      return;
    }
    for (int i = 0; i <= exponent; ++i) *out++ = i < count ? digits[i] : '0';
    *out++ = '.';
    if (count > exponent + 1) {
      out = std::copy(digits + exponent + 1, digits + count, out);
    } else {
      *out++ = '0';
    }
    p_ = out;
  }

  // The shortest digits that read back as v are what rounding v to 15 digits gives whenever there
  // are at most 15 of them: v lies within half a unit in its last place of them, and for a normal
  // number that is less than half a unit in the 15th digit. Only longer ones, and subnormal numbers
  // (fewer bits, wider places), need the exact, slower conversion.
  static char* WriteGeneral15(char* out, double v) {
    if (std::fabs(v) < std::numeric_limits<double>::min()) return WriteGeneral15Exactly(out, v);
    char shortest[32];
    const char* end = std::to_chars(shortest, shortest + sizeof shortest, v, std::chars_format::scientific).ptr;
    const char* p = shortest;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[20];
    int count = 0;
    digits[count++] = *p++;
    if (*p == '.') {
      for (++p; *p != 'e'; ++p) {
        if (count == 15) return WriteGeneral15Exactly(out, v);
        digits[count++] = *p;
      }
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    if (negative) *out++ = '-';
    if (exponent < -4 || exponent >= 15) {
      *out++ = digits[0];
      if (count > 1) {
        *out++ = '.';
        out = std::copy(digits + 1, digits + count, out);
      }
      *out++ = 'E';
      *out++ = exponent < 0 ? '-' : '+';
      const int magnitude = exponent < 0 ? -exponent : exponent;
      if (magnitude < 10) *out++ = '0';
      return std::to_chars(out, out + 4, magnitude).ptr;
    }
    if (exponent < 0) {
      *out++ = '0';
      *out++ = '.';
      out = std::fill_n(out, -exponent - 1, '0');
      return std::copy(digits, digits + count, out);
    }
    for (int i = 0; i <= exponent; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > exponent + 1) {
      *out++ = '.';
      out = std::copy(digits + exponent + 1, digits + count, out);
    }
    return out;
  }

  static char* WriteGeneral15Exactly(char* out, double v) {
    char* const start = out;
    out = std::to_chars(out, out + 32, v, std::chars_format::general, 15).ptr;
    for (char* c = start; c < out; ++c) {
      if (*c == 'e') *c = 'E';
    }
    return out;
  }

  void WriteUnit(char32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                           kHex[unit & 0xF]};
    Put(escape, sizeof escape);
  }

  // The high bit of each byte of x that needs escaping; borrows can only flag bytes above a flagged
  // one, so the lowest flag is exact.
  static std::uint64_t EscapeFlags(std::uint64_t x) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const std::uint64_t quote = x ^ (kOnes * '"');
    const std::uint64_t backslash = x ^ (kOnes * '\\');
    const std::uint64_t del = x ^ (kOnes * 0x7F);
    return (((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | x | ((x - kOnes * 0x20) & ~x) |
            ((del - kOnes) & ~del)) &
           kHighs;
  }

  // The n bytes at p (0 < n < 8) in the low bytes of a word, the rest zero, with no read past p + n.
  static std::uint64_t LoadShort(const unsigned char* p, std::size_t n) {
    if (n >= 4) {
      std::uint32_t low, high;
      std::memcpy(&low, p, 4);
      std::memcpy(&high, p + n - 4, 4);
      return low | std::uint64_t{high} << ((n - 4) * 8);
    }
    return std::uint64_t{p[0]} | std::uint64_t{p[n / 2]} << (n / 2 * 8) | std::uint64_t{p[n - 1]} << ((n - 1) * 8);
  }

  // Plain bytes go over a word at a time, a short rest too: each word is stored whole, then kept up
  // to the first byte that needs escaping, so the room reserved holds a word's slack. `after`, when
  // not zero, follows the closing quote.
  void WriteText(std::string_view text, char after = 0) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    char* out = Room(text.size() + 2 + 8);
    *out++ = '"';
    for (;;) {
      std::uint64_t flags = 0;
      while (end - p >= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, 8);
        std::memcpy(out, &x, 8);
        flags = EscapeFlags(x);
        if (flags != 0) break;
        out += 8;
        p += 8;
      }
      if (flags == 0 && p < end) {
        const auto n = static_cast<std::size_t>(end - p);
        const std::uint64_t x = LoadShort(p, n);
        std::memcpy(out, &x, 8);
        flags = EscapeFlags(x) & ((std::uint64_t{1} << (n * 8)) - 1);
        if (flags == 0) {
          out += n;
          p = end;
        }
      }
      if (flags != 0) {
        const auto plain = static_cast<std::size_t>(std::countr_zero(flags) >> 3);
        out += plain;
        p += plain;
      }
      if (p == end) break;
      p_ = out;
      switch (*p) {
        case '"': Put("\\\"", 2); ++p; break;
        case '\\': Put("\\\\", 2); ++p; break;
        case '\b': Put("\\b", 2); ++p; break;
        case '\f': Put("\\f", 2); ++p; break;
        case '\n': Put("\\n", 2); ++p; break;
        case '\r': Put("\\r", 2); ++p; break;
        case '\t': Put("\\t", 2); ++p; break;
        default: {
          char32_t cp;
          p += DecodeUtf8(p, end, cp);
          if (cp == kInvalid) {
            WriteUnit(kReplacement);
          } else if (cp >= 0x10000) {
            WriteUnit(0xD800 + ((cp - 0x10000) >> 10));
            WriteUnit(0xDC00 + ((cp - 0x10000) & 0x3FF));
          } else {
            WriteUnit(cp);
          }
        }
      }
      out = Room(static_cast<std::size_t>(end - p) + 1 + 8);
    }
    *out++ = '"';
    if (after) *out++ = after;
    p_ = out;
  }

  std::string out_;
  char* begin_ = nullptr;
  char* p_ = nullptr;  // the next byte to write
  char* end_ = nullptr;
  bool spaced_;  // members and elements of compact containers are separated by ", ", not ","
  bool recordNumbers_ = false;
};

}  // namespace

Value Decode(std::string_view text, ReadRules rules, bool& success) {
  Value root;
  Reader reader(text, rules);
  success = reader.ReadDocument(root);
  if (!success) return Value();
  return root;
}

std::string AsciiText(std::span<const std::uint8_t> bytes) {
  std::string text(bytes.size(), '\0');
  std::transform(bytes.begin(), bytes.end(), text.begin(),
                 [](std::uint8_t b) { return b > 127 ? '?' : static_cast<char>(b); });
  return text;
}

std::string Encode(const Value& value, Layout layout) {
  const bool tight = layout == Layout::Tight || layout == Layout::Record;
  const std::string_view separator = tight ? "," : ", ";
  // A guess scaled up from a few members can be far off for a lopsided document, so the first
  // buffer stays moderate and a larger text grows from there.
  constexpr std::size_t kLargestFirstBuffer = std::size_t{1} << 20;
  const std::size_t estimate = EstimateSize(value, separator.size(), 0, layout == Layout::Indented);
  Writer writer(separator, std::min(estimate + estimate / 16, kLargestFirstBuffer), layout == Layout::Record);
  writer.Write(value, 0, layout == Layout::Indented);
  return writer.Take();
}

long LeadingDecimalExponent(std::string_view text) {
  const std::size_t e = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e);
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = text.substr(e + 1);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
      negative = digits[0] == '-';
      digits.remove_prefix(1);
    }
    for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  const long position = first < point ? static_cast<long>(point - first - 1) : -static_cast<long>(first - point);
  return exponent + position;
}

}  // namespace ZQCore::Json
