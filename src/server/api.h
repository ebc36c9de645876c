#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/base/json.h"
#include "server/context.h"
#include "server/guards/slow_work.h"
#include "server/http_message.h"
#include "shared/php_define.h"

namespace veltrune::server {

/// Thrown to turn a request down: its changes are undone and the client gets the code.
struct Refusal : std::runtime_error {
    explicit Refusal(const std::string& reason, ServerReturnCode returnCode = ServerReturnCode::kConnectError,
                     std::string shownText = {})
        : std::runtime_error(reason), code(returnCode), text(std::move(shownText)) {}

    ServerReturnCode code;
    /// What the client reads: the maintenance notice, a banned player's id, or the mark of an unknown device.
    std::string text;
};

/// Refuses the request unless the condition holds. The reason goes to the server's log only.
inline void Require(bool condition, const char* reason) {
    if (!condition) throw Refusal(reason);
}

/// One request, inside its own transaction.
struct Call {
    Context& server;
    Database& db;
    /// Unix seconds, the same throughout the request.
    int64_t now;
    /// The payload of an API call, or the query of a GET.
    Json param;
    /// The sender, once the `Gate` has recognised one.
    uint32_t ownId = 0;
    /// The caller's IP address; empty for a call from within the server's own process.
    std::string address;
    /// Where the slow work of a call that came over the network is done; null does it on the spot.
    SlowWork* slow = nullptr;
    /// Seconds on the server's steady clock, the same throughout the request: for every duration, and for what came
    /// last (`Context::SteadyNow`). `now` is for dates.
    int64_t steadyNow = server.SteadyNow();

    /// `work()`, done outside the server's lock: see `SlowWork`. `key` names all that it depends on, and `work`, which
    /// outlives the pass, holds copies of it.
    template <class T, class Work>
    T Slowly(const std::string& key, Work&& work) {
        return slow ? slow->Get<T>(key, std::forward<Work>(work)) : T(work());
    }
    /// Has `Slowly`'s work for `key` done in the same round as that of the next `Slowly`.
    template <class T, class Work>
    void Ahead(const std::string& key, Work&& work) {
        if (slow) slow->Ask<T>(key, std::forward<Work>(work));
    }
    /// After its slow work, the call lets those that wait go first: see `SlowWork::LetOthersGoFirst`.
    void LetOthersGoFirst() {
        if (slow) slow->LetOthersGoFirst();
    }
    /// `make()`, the same in every pass of the call.
    template <class T, class Make>
    T Once(const std::string& key, Make&& make) {
        return slow ? slow->Once<T>(key, std::forward<Make>(make)) : T(make());
    }

    bool Has(const std::string& key) const { return param.contains(key); }
    /// These refuse the request when the member is missing or malformed. Numbers may come as text, and texts as
    /// numbers.
    int64_t Int(const std::string& key) const;
    int64_t Int(const std::string& key, int64_t least, int64_t most) const;
    std::string Text(const std::string& key) const;
    /// Also refuses a text of more than `most` bytes: one that the call keeps, or whose work grows with it.
    std::string Text(const std::string& key, size_t most) const;
};

enum class Access {
    kPlayer,
    /// A player's call that is answered even when the game day has turned since the player's login: the calls that the
    /// title makes at the login, and those of a battle, which the player finishes before being sent to the title.
    kPlayerAnyDay,
    kAnyone,
};

/// A signed POST. The handler returns the reply's payload; null stands for `{}`.
struct ApiRoute {
    const char* path;
    Json (*handler)(Call&);
    Access access = Access::kPlayer;
    /// What is made of the handler's payload once the server's lock is let go, beside other calls: work that needs
    /// none of the server's state, such as signatures. A kept reply is kept as the handler gave it, and goes through
    /// this each time it is sent.
    Json (*finish)(const Context&, Json payload) = nullptr;
};

struct Document {
    std::string body;
    std::string contentType = "text/html; charset=utf-8";
};

/// A plain GET, open to anyone. A refusal is answered with status 404.
struct GetRoute {
    const char* path;
    Document (*handler)(Call&);
    /// The handler reads only the content's files and uses only what `Context` allows on any thread, never the
    /// database nor a service, as a download does: it runs beside other calls, without the server's lock.
    bool isBesideOthers = false;
};

/// A POST of a plain form, without an envelope, open to anyone: the handler reads the request itself. A refusal is
/// answered with status 403.
struct FormRoute {
    const char* path;
    Json (*handler)(Call&, const HttpRequest&);
};

/// Registers handlers, at namespace scope: `const Routes kRoutes{{"/deck/create.php", Create}, ...};`
struct Routes {
    Routes(std::initializer_list<ApiRoute> routes);
    Routes(std::initializer_list<GetRoute> routes);
    Routes(std::initializer_list<FormRoute> routes);

    static const ApiRoute* FindApi(const std::string& path);
    static const GetRoute* FindGet(const std::string& path);
    static const FormRoute* FindForm(const std::string& path);
};

/// Registers the one check that runs before every player's route: it sets `ownId` from the payload's uuid, or refuses.
struct Gate {
    explicit Gate(void (*check)(Call&, Access));

    static void Admit(Call& call, Access access);
};

}  // namespace veltrune::server
