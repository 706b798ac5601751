#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pvtest {

// An HTTP server on 127.0.0.1 and a free port, on a thread of the test. It answers
// every connection with one fixed reply, or with what `answer` makes of the request's
// head, and keeps each request's head. It serves at most `maxConnections` connections
// and stops by itself after `lifetime`, or when destroyed.
class LoopbackServer {
public:
    using Answer = std::function<std::string(const std::string& head)>;

    explicit LoopbackServer(std::string reply, int maxConnections = 8,
                            std::chrono::seconds lifetime = std::chrono::seconds(60))
        : LoopbackServer(Answer([reply](const std::string&) { return reply; }), maxConnections, lifetime) {}
    explicit LoopbackServer(Answer answer, int maxConnections = 8,
                            std::chrono::seconds lifetime = std::chrono::seconds(60))
        : answer_(std::move(answer)), maxConnections_(maxConnections) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 4);
        deadline_ = std::chrono::steady_clock::now() + lifetime;
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        closesocket(listener_);
        WSACleanup();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::wstring Host() const { return L"http://127.0.0.1:" + std::to_wstring(port_); }
    std::wstring Proxy() const { return L"127.0.0.1:" + std::to_wstring(port_); }
    // The request heads received so far, in order.
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // A port on 127.0.0.1 where nothing listens.
    static int RefusingPort() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int length = sizeof address;
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        closesocket(s);
        WSACleanup();
        return ntohs(address.sin_port);
    }

private:
    // Waits at most 100 ms for the socket to become readable.
    static bool Readable(SOCKET s) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval wait{0, 100000};
        return select(0, &set, nullptr, nullptr, &wait) > 0;
    }

    bool Running() const { return !stop_ && std::chrono::steady_clock::now() < deadline_; }

    void Serve() {
        int served = 0;
        while (Running() && served < maxConnections_) {
            if (!Readable(listener_)) continue;
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) continue;
            ++served;
            std::string head;
            char buffer[4096];
            while (Running() && head.find("\r\n\r\n") == std::string::npos) {
                if (!Readable(client)) continue;
                const int n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, n);
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(head);
            }
            const std::string reply = answer_(head);
            send(client, reply.data(), static_cast<int>(reply.size()), 0);
            shutdown(client, SD_SEND);
            closesocket(client);
        }
    }

    Answer answer_;
    int maxConnections_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// The request line's target ("/path?query") of a request head.
inline std::string RequestTarget(const std::string& head) {
    const size_t start = head.find(' ');
    if (start == std::string::npos) return "";
    const size_t end = head.find(' ', start + 1);
    return head.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// The value of a header line of a request head, empty when it is missing.
inline std::string HeaderValue(const std::string& head, const std::string& name) {
    const size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "";
    const size_t start = at + 4 + name.size();
    return head.substr(start, head.find("\r\n", start) - start);
}

// A complete reply with the status line's code and text, and the body.
inline std::string HttpReply(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace pvtest
