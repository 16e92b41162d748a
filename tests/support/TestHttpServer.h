#pragma once
// A tiny HTTP server on 127.0.0.1 for web tests: answers each connection with one canned reply
// after reading the request, sends the reply at once without reading (blurt mode: what a
// plain-text server does to a TLS hello), or accepts and never answers (silent mode). Bounded: it stops on destruction and never serves
// longer than a fixed deadline.
#include <arpa/inet.h>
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

namespace test {

struct SeenRequest {
  std::string head;  // request line and headers
  std::string body;
};

class TestHttpServer {
 public:
  enum class Mode { Answer, Blurt, Silent };

  explicit TestHttpServer(Mode mode = Mode::Answer, std::string reply = Reply(200, "OK", "hello"))
      : mode_(mode), reply_(std::move(reply)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~TestHttpServer() {
    stop_ = true;
    thread_.join();
    for (int client : held_) close(client);
    close(listener_);
  }

  static std::string Reply(int status, const char* reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

  int Port() const { return port_; }
  std::string Url(const std::string& pathAndQuery, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
  }
  std::vector<SeenRequest> Seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  static constexpr auto kDeadline = std::chrono::seconds(20);

  void Serve() {
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      if (mode_ == Mode::Silent) {
        held_.push_back(client);  // keep it open and say nothing
        continue;
      }
      if (mode_ == Mode::Answer) Answer(client);
      send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      close(client);
    }
  }

  // Reads the head and a Content-Length body (bounded by time) and records them.
  void Answer(int client) {
    std::string data;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
      pollfd readable{client, POLLIN, 0};
      if (poll(&readable, 1, 20) <= 0) continue;
      char buffer[4096];
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      data.append(buffer, size_t(got));
      if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos)
        wanted = ContentLength(data.substr(0, headEnd));
    }
    if (headEnd != std::string::npos) {
      std::lock_guard lock(mutex_);
      seen_.push_back({data.substr(0, headEnd), data.substr(headEnd + 4)});
    }
  }

  static size_t ContentLength(const std::string& head) {
    const std::string name = "\r\nContent-Length: ";
    const size_t at = head.find(name);
    return at == std::string::npos ? 0 : std::stoul(head.substr(at + name.size()));
  }

  Mode mode_;
  std::string reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> held_;
  std::mutex mutex_;
  std::vector<SeenRequest> seen_;
};

}  // namespace test
