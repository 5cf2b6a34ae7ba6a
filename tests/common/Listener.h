/*
 * Accepts connections on one thread and serves each on a thread of its own, which reads a single
 * request, records it, then answers or holds. A test builds its address with Url, makes the
 * transfer and reads requests(). All waits look at stop_, which is how the destructor ends them;
 * mutex_ guards the recorded requests, which several connection threads may append to.
 */
#pragma once
// A raw HTTP/1.1 peer on 127.0.0.1 for tests of real transfers, started by the test itself.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine::Testing {

// A raw HTTP/1.1 peer on 127.0.0.1: records each request as received and answers it with a fixed
// text, or holds it until the listener goes away.
class Listener {
 public:
  // With `holdAfterReply` the connection stays open after the reply is sent, so a reply that is cut
  // short stays in progress.
  explicit Listener(std::string reply, bool stall = false, bool holdAfterReply = false)
      : reply_(std::move(reply)), stall_(stall), hold_(holdAfterReply) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the zeroed struct, so the system picks a free one and tests running
    // side by side do not collide.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The order matters: only after bind can getsockname read back the port that was picked.
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(socket_, 8) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
      // No thread is started on this path, which is why the destructor asks joinable() first.
      return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, once the socket listens and port_ is set.
    thread_ = std::thread([this] { Run(); });
  }
  ~Listener() {
    // Set before the join; the other way round, the join would wait for threads that never learn
    // to stop.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(socket_);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // A copy made under the lock, since connection threads may append at the same moment.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // True once `fd` can be read, false once the listener stops. The 20 ms timeout bounds how long a
  // silent peer can delay noticing the stop.
  bool Wait(int fd) {
    pollfd entry{fd, POLLIN, 0};
    while (!stop_)
      if (::poll(&entry, 1, 20) > 0) return true;
    return false;
  }

  void Run() {
    std::vector<std::thread> connections;
    while (Wait(socket_)) {
      const int connection = ::accept(socket_, nullptr, nullptr);
      if (connection < 0) continue;
      connections.emplace_back([this, connection] {
        Serve(connection);
        ::close(connection);
      });
    }
    // Joined before Run returns, so the destructor's single join covers all connections and none
    // outlives the members it uses.
    for (std::thread& connection : connections) connection.join();
  }

  void Serve(int connection) {
    std::string received;
    // npos means the end of the headers has not been seen, so the total length is not known yet.
    size_t expected = std::string::npos;
    char buffer[4096];
    while (expected == std::string::npos || received.size() < expected) {
      if (!Wait(connection)) return;
      const ssize_t count = ::recv(connection, buffer, sizeof(buffer), 0);
      // A peer that closes or fails before its request is complete leaves nothing in requests_.
      if (count <= 0) return;
      received.append(buffer, static_cast<size_t>(count));
      // Searched in everything received so far, because the blank line may be split between two
      // reads.
      const size_t end = received.find("\r\n\r\n");
      if (end != std::string::npos && expected == std::string::npos) {
        size_t body = 0;
        // A match after the header end belongs to the body and is ignored; without a length the
        // body counts as 0.
        const size_t at = received.find("Content-Length: ");
        if (at != std::string::npos && at < end) body = std::stoul(received.substr(at + 16));
        // With the blank line at 100 and a length of 5, the request is complete at 100 + 4 + 5 =
        // 109 bytes.
        expected = end + 4 + body;
      }
    }
    {
      std::lock_guard lock(mutex_);
      // Recorded before the reply goes out, so a client that has its answer finds its request
      // listed.
      requests_.push_back(received);
    }
    if (stall_) {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return;
    }
    ::send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    while (hold_ && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  std::string reply_;
  bool stall_;
  bool hold_;
  int socket_ = -1;
  int port_ = 0;
  // Atomic because the destructor writes it while the other threads read it.
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace Engine::Testing
