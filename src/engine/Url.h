#pragma once
// Network addresses as the game's settings and options give them: parsed whole, so that a typo is
// refused with one line saying what is wrong instead of turning into a request that goes nowhere, or
// somewhere unintended.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Url {

struct Address {
  std::string scheme;  // "http" or "https"
  std::string host;    // a name or IPv4 literal as given; an IPv6 literal without its brackets
  std::optional<uint16_t> port;
  std::string path;      // empty or from the first "/" on
  std::string query;     // after "?", when one was given
  std::string fragment;  // after "#", when one was given
  bool hasQuery = false;
  bool hasFragment = false;
};

struct HostPort {
  std::string host;  // an IPv6 literal without its brackets
  uint16_t port = 0;
};

template <class T>
struct Parsed {
  std::optional<T> value;
  std::string error;  // one line, set exactly when value is empty
};

// An absolute http:// or https:// address (scheme in any case): a host name, an IPv4 literal or a
// bracketed IPv6 literal, an optional port 1-65535, then path, query and fragment made only of the
// characters an address may carry (anything else percent-encoded). A user name or password is
// refused: it would travel in every request.
Parsed<Address> Parse(std::string_view text);

// "host", "host:port", "[IPv6]" or "[IPv6]:port", and a bare IPv6 literal (which then has no port).
Parsed<HostPort> ParseHostPort(std::string_view text, uint16_t defaultPort);

// localhost, 127.0.0.0/8 and ::1 (also as an IPv4-mapped address), whatever the case.
bool IsLoopbackHost(std::string_view host);

// An address that requests are sent to, with the identity and signatures they carry: a base that
// paths are appended to (no query or fragment), https:// unless the host is this machine.
Parsed<Address> ParseServiceAddress(std::string_view text);

}  // namespace Engine::Url
