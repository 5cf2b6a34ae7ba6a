/*
 * Turns address text into checked parts, or into a refusal that quotes the input. Parse cuts off
 * scheme, authority, fragment and query in that order, and ParseAuthority splits host from port
 * for both Parse and ParseHostPort. The helpers report through a string in which empty means
 * success, and Refused wraps any other reason into a Parsed without a value. ParseServiceAddress
 * narrows what Parse accepted, with IsLoopbackHost deciding whether http may pass. No name is
 * looked up and no state is kept between calls.
 */
#include "engine/Url.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <tuple>

namespace Engine::Url {
namespace {

// Plain ASCII comparisons: the result does not depend on the locale, and bytes from 0x80 up match
// nothing.
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Lower(x) == Lower(y);
         });
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The characters a path, query or fragment may hold as they stand.
bool IsAddressChar(char c) {
  return IsAlpha(c) || IsDigit(c) || std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr;
}

// Empty when every character is allowed (plus "?" in a query or fragment); else what is wrong.
std::string CheckPart(std::string_view part, std::string_view name, bool questionMarkAllowed) {
  for (size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (c == '%') {
      // Both digits must lie inside the part: in "a%2" the '%' is at 1 and 1 + 2 >= 3, so it is
      // refused before any read past the end.
      if (i + 2 >= part.size() || !IsHex(part[i + 1]) || !IsHex(part[i + 2])) {
        return "a '%' in the " + std::string(name) + " must start an escape such as %20";
      }
      // Lands on the second hex digit; the loop's own ++i moves past it.
      i += 2;
      continue;
    }
    if (IsAddressChar(c) || (questionMarkAllowed && c == '?')) continue;
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return "the " + std::string(name) + " holds a space, control or non-ASCII character";
    return "the " + std::string(name) + " holds '" + std::string(1, c) + "', which must be percent-encoded";
  }
  return {};
}

bool IsIpv6Literal(const std::string& text) {
  in6_addr address{};
  // inet_pton takes numeric addresses only and returns 1 just for a well-formed one.
  return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

// Empty when `host` (without brackets) is a host name or IPv4 literal; else what is wrong.
std::string CheckHostName(std::string_view host) {
  if (host.empty()) return "no host";
  std::string_view name = host;
  if (name.back() == '.') name.remove_suffix(1);  // the fully qualified form
  // A lone "." has become empty by now and is refused here.
  if (name.empty() || name.size() > 253) return "the host " + Quoted(host) + " is not a host name";
  bool numeric = true;
  size_t start = 0;
  // With <= a trailing empty label is seen too: "a.." is trimmed to "a.", and the last round
  // starts at 2, its size, and finds nothing there.
  while (start <= name.size()) {
    size_t end = name.find('.', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view label = name.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return "the host " + Quoted(host) + " is not a host name";
    }
    for (char c : label) {
      if (!IsAlpha(c) && !IsDigit(c) && c != '-') return "the host " + Quoted(host) + " is not a host name";
      // One letter or hyphen anywhere makes it a name: "1.2.3.a" passes, while "1.2.3" goes on to
      // the IPv4 check and fails.
      if (!IsDigit(c)) numeric = false;
    }
    start = end + 1;
  }
  if (numeric) {
    // All digits and dots: it can only be meant as an IPv4 literal.
    in_addr address{};
    if (inet_pton(AF_INET, std::string(name).c_str(), &address) != 1) {
      return "the host " + Quoted(host) + " is not an IPv4 address";
    }
  }
  return {};
}

// Parses "port" digits; empty when good.
std::string ParsePort(std::string_view digits, uint16_t& port) {
  unsigned value = 0;
  const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A run of digits too long for unsigned comes back as an error in ec, so it is refused and does
  // not wrap. Leading zeros pass: "0080" is 80. The port is written only on success.
  if (!allDigits || ec != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535) {
    return "the port " + Quoted(digits) + " is not a number from 1 to 65535";
  }
  port = static_cast<uint16_t>(value);
  return {};
}

// "host[:port]" or "[v6][:port]"; a bare IPv6 literal only when `bareIpv6` (no port then).
std::string ParseAuthority(std::string_view authority, bool bareIpv6, std::string& host,
                           std::optional<uint16_t>& port) {
  std::string_view portText;
  bool hasPort = false;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return "the IPv6 address " + Quoted(authority) + " has no closing ']'";
    // In "[::1]:8080" the bracket closes at 4, so the host is the 3 characters from 1 and the rest
    // is ":8080".
    host = std::string(authority.substr(1, close - 1));
    if (!IsIpv6Literal(host)) return "the host [" + host + "] is not an IPv6 address";
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return "unexpected " + Quoted(rest) + " after the IPv6 address";
      hasPort = true;
      portText = rest.substr(1);
    }
  } else {
    const size_t colon = authority.find(':');
    // Two colons cannot be host:port, so the whole text is taken as an IPv6 literal. With
    // bareIpv6, "::1:8080" is therefore an address without a port.
    if (colon != std::string_view::npos && authority.find(':', colon + 1) != std::string_view::npos) {
      if (!bareIpv6) return "an IPv6 host must be in brackets, as in [::1]:8080";
      host = std::string(authority);
      if (!IsIpv6Literal(host)) return "the host " + Quoted(host) + " is not an IPv6 address (with a port: [ADDRESS]:PORT)";
      return {};
    }
    // Without a colon the count is npos, and substr takes the whole text.
    host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      hasPort = true;
      portText = authority.substr(colon + 1);
    }
    if (std::string error = CheckHostName(host); !error.empty()) return error;
  }
  // "host:" gets here with an empty portText and is refused; it does not count as a host without a
  // port.
  if (hasPort) {
    uint16_t value = 0;
    if (std::string error = ParsePort(portText, value); !error.empty()) return error;
    port = value;
  }
  return {};
}

template <class T>
Parsed<T> Refused(std::string_view text, const std::string& why) {
  return {std::nullopt, Quoted(text) + ": " + why};
}

}  // namespace

Parsed<Address> Parse(std::string_view text) {
  const size_t schemeEnd = text.find("://");
  // Without "://" the scheme stays empty and matches neither name below, so schemeEnd + 3 is not
  // reached with npos.
  const std::string_view scheme = schemeEnd == std::string_view::npos ? std::string_view() : text.substr(0, schemeEnd);
  Address address;
  if (EqualsNoCase(scheme, "http")) {
    address.scheme = "http";
  } else if (EqualsNoCase(scheme, "https")) {
    address.scheme = "https";
  } else {
    return Refused<Address>(text, "not an http:// or https:// address");
  }
  std::string_view rest = text.substr(schemeEnd + 3);
  const size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, authorityEnd);
  rest.remove_prefix(authorityEnd);
  // Only the authority is searched; an '@' in the path, query or fragment is allowed.
  if (authority.find('@') != std::string_view::npos) {
    return Refused<Address>(text, "an address carries no user name or password");
  }
  if (authority.empty()) return Refused<Address>(text, "no host");
  for (char c : authority) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return Refused<Address>(text, "the host holds a space, control or non-ASCII character");
  }
  if (std::string error = ParseAuthority(authority, false, address.host, address.port); !error.empty()) {
    return Refused<Address>(text, error);
  }

  // The fragment goes first because a '?' after the '#' belongs to it: "/p?a#b?c" gives the path
  // "/p", the query "a" and the fragment "b?c".
  const size_t fragmentAt = rest.find('#');
  if (fragmentAt != std::string_view::npos) {
    address.hasFragment = true;
    address.fragment = std::string(rest.substr(fragmentAt + 1));
    rest = rest.substr(0, fragmentAt);
  }
  const size_t queryAt = rest.find('?');
  if (queryAt != std::string_view::npos) {
    address.hasQuery = true;
    address.query = std::string(rest.substr(queryAt + 1));
    rest = rest.substr(0, queryAt);
  }
  address.path = std::string(rest);
  // The views point into address, so this must run before address is moved out. A second '#' is
  // still in the fragment at this point and is refused here.
  for (auto [part, name, questionMark] : {std::tuple{std::string_view(address.path), "path", false},
                                          std::tuple{std::string_view(address.query), "query", true},
                                          std::tuple{std::string_view(address.fragment), "fragment", true}}) {
    if (std::string error = CheckPart(part, name, questionMark); !error.empty()) return Refused<Address>(text, error);
  }
  return {std::move(address), {}};
}

Parsed<HostPort> ParseHostPort(std::string_view text, uint16_t defaultPort) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return Refused<HostPort>(text, "holds a space, control or non-ASCII character");
  }
  HostPort result;
  std::optional<uint16_t> port;
  if (std::string error = ParseAuthority(text, true, result.host, port); !error.empty()) {
    return Refused<HostPort>(text, error);
  }
  // defaultPort is taken as it is, without the range check a written port gets.
  result.port = port.value_or(defaultPort);
  return {std::move(result), {}};
}

// Judges the text alone: apart from localhost, a name that resolves to this machine is not
// recognised.
bool IsLoopbackHost(std::string_view host) {
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  if (EqualsNoCase(host, "localhost")) return true;
  const std::string text(host);
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

Parsed<Address> ParseServiceAddress(std::string_view text) {
  Parsed<Address> parsed = Parse(text);
  if (!parsed.value) return parsed;
  const Address& address = *parsed.value;
  if (address.hasQuery || address.hasFragment) {
    return Refused<Address>(text, "a base address carries no query or fragment");
  }
  // An exact comparison is enough, since Parse stores the scheme in lower case.
  if (address.scheme == "http" && !IsLoopbackHost(address.host)) {
    return Refused<Address>(text, "plain http:// would send the player's identity and signatures in clear; it is "
                                  "accepted only for this machine (localhost, 127.0.0.0/8, ::1), use https://");
  }
  return parsed;
}

}  // namespace Engine::Url
