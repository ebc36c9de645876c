/*
 * Turns the engine's polled WebSocket client into the event interface that the transport listens
 * to. A thread of its own polls the client and raises what it finds, while connecting, sending and
 * closing come from outside and share the client under one mutex. Polled events are raised with
 * that mutex released, so a handler may send from inside one. The thread ends after a closed event
 * or when the destructor stops it.
 */
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/log_text.h"
#include "engine/transport/websocket.h"
#include "online/presence/socket_io_service.h"

namespace veltrune::SocketIo {
namespace {

using namespace std::chrono_literals;

constexpr auto kPollPeriod = 5ms;

/// Raises the events of the engine's WebSocket client on a receive thread of its own.
class ThreadedWebSocket : public PlatformWebSocket {
public:
    ThreadedWebSocket(std::string url, Events events) : _url(std::move(url)), _events(std::move(events)) {}

    ~ThreadedWebSocket() override {
        // The thread goes first and the client after it, because the loop uses the client without
        // a null check.
        if (_thread.joinable()) {
            _thread.request_stop();
            _thread.join();
        }
        std::lock_guard lock(_mutex);
        _client.reset();
    }

    void Connect() override {
        try {
            {
                // The client must exist before the thread starts, since the first pass of the loop
                // polls it at once.
                std::lock_guard lock(_mutex);
                _client = std::make_unique<websocket::Client>(_url);
            }
            _thread = std::jthread([this](std::stop_token stop) { Receive(stop); });
        } catch (const std::system_error& error) {
            // Heard as a connection that closed at once, which the channel tries again later.
            Log::Warning("No thread for the presence channel: {}", error.what());
            std::lock_guard lock(_mutex);
            _client.reset();
            Call(_events.onError, std::string(error.what()));
            Call(_events.onClose);
        }
    }

    void Send(const std::string& text) override {
        std::lock_guard lock(_mutex);
        if (_client) _client->Send(text);
    }

    void Close() override {
        std::lock_guard lock(_mutex);
        if (_client) _client->Close();
    }

private:
    void Receive(std::stop_token stop) {
        while (!stop.stop_requested()) {
            std::vector<websocket::Event> events;
            {
                std::lock_guard lock(_mutex);
                // Only the poll needs the lock. Raising the batch under it would deadlock on a
                // handler that calls Send, as the mutex is not recursive.
                events = _client->Poll();
            }
            for (const websocket::Event& event : events) {
                // Events behind a closed one in the same batch are not raised.
                if (!Raise(event)) return;
            }
            std::this_thread::sleep_for(kPollPeriod);
        }
    }

    /// False after the last event.
    bool Raise(const websocket::Event& event) {
        try {
            switch (event.kind) {
                case websocket::Event::Kind::kOpen: Call(_events.onOpen); return true;
                case websocket::Event::Kind::kText: Call(_events.onMessage, false, event.text); return true;
                case websocket::Event::Kind::kClosed:
                    // A close that carries a text is reported as an error first and then as a
                    // close; one without a text is a close alone.
                    if (!event.text.empty()) Call(_events.onError, event.text);
                    Call(_events.onClose);
                    return false;
            }
        } catch (const std::exception& error) {
            // Nothing that a peer sends may end the receive thread.
            Log::Warning("The presence channel dropped a frame: {}", Plain(error.what()));
        }
        return true;
    }

    const std::string _url;
    const Events _events;
    std::mutex _mutex;
    std::unique_ptr<websocket::Client> _client;
    std::jthread _thread;
};

}  // namespace

PlatformWebSocket::Factory MakePlatformWebSocket() {
    return [](const std::string& url, PlatformWebSocket::Events events) -> std::unique_ptr<PlatformWebSocket> {
        return std::make_unique<ThreadedWebSocket>(url, std::move(events));
    };
}

}  // namespace veltrune::SocketIo
