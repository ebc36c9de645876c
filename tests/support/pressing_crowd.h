#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

namespace veltrune {

/// Connections from one address that a client holds open on purpose, each opened again as soon as the server drops
/// it: plain ones that never start their handshake, ones that send a single byte and no more, or a whole ready-made
/// hello and no more, requests whose body comes a byte every half second, or malformed requests whose client then
/// holds on.
class PressingCrowd {
public:
    enum class Kind { kIdle, kOneByte, kHello, kSlowBody, kMalformed };

    PressingCrowd(Kind kind, std::string address, int port, int count);
    ~PressingCrowd();
    PressingCrowd(const PressingCrowd&) = delete;
    PressingCrowd& operator=(const PressingCrowd&) = delete;

    /// How many it has opened, the first ones included.
    int Opened() const { return _opened; }

private:
    /// Plain connections that send `first` bytes, if any, and then wait for the server to let them go, reading
    /// whatever it sends meanwhile.
    void HoldIdle(int count, std::string_view first);
    void SendMalformed(int count);
    void SendSlowly(int count);

    const std::string _address;
    const int _port;
    std::atomic<bool> _isOver = false;
    std::atomic<int> _opened = 0;
    std::jthread _thread;
};

}  // namespace veltrune
