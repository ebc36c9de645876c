/*
 * Runs one HTTPS request to its end on the calling thread, with libcurl. `Send` builds an
 * `Exchange`, whose constructor sets up the handles, and `Run` then drives the transfer until it
 * ends, runs out of time or is cancelled. Body bytes come back through `OnData` and `Take` from
 * within `curl_multi_perform`, on that same thread, so the state of an exchange needs no lock.
 * Threads share only the settings, copied under a mutex as each exchange begins, and the cache of
 * TLS sessions, which has locks of its own.
 */
#include "engine/transport/https.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <openssl/x509_vfy.h>

#include <array>
#include <cctype>
#include <charconv>
#include <memory>
#include <mutex>

namespace veltrune::https {
namespace {

using Clock = std::chrono::steady_clock;

// Bounds only a body gathered in `Response::body`; what goes to a sink is not counted against it.
constexpr size_t kMaxBodyInMemory = size_t{64} << 20;
// The longest wait between two looks at the clock, so a time limit may be noticed about this much
// late. Cancelling does not wait for it.
constexpr int kPollMilliseconds = 50;
/// A reply that keeps the connection awake a byte at a time is as good as silent: each spell of the limit on silence
/// must bring at least this much of it. A large reply on a slow line stays far above, and is never cut for its size.
constexpr size_t kLeastBytesInASpell = 1024;

std::mutex settingsMutex;
Settings currentSettings;

// `kNone` says only that the transfer completed: a 404 reply also ends in `CURLE_OK`, and
// `Response::IsOk` tells it apart by its status. `kTooLarge` and `kTrustDates` never come from
// here; `Run` puts them in.
Failure FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return Failure::kNone;
        case CURLE_OPERATION_TIMEDOUT: return Failure::kTimeout;
        case CURLE_ABORTED_BY_CALLBACK: return Failure::kCancelled;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT: return Failure::kConnect;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return Failure::kCut;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE: return Failure::kTrust;
        default: return Failure::kOther;
    }
}

/// TLS sessions that later connections to the same host may resume, which spares each of them the full handshake.
/// The connections themselves are still closed after each request. A session is only offered to a connection
/// with the same trust settings as the one that made it.
class SessionCache {
public:
    SessionCache() {
        curl_share_setopt(_share.get(), CURLSHOPT_LOCKFUNC, &SessionCache::Lock);
        curl_share_setopt(_share.get(), CURLSHOPT_UNLOCKFUNC, &SessionCache::Unlock);
        // The callbacks get this address back, so the cache must stay where it was built.
        curl_share_setopt(_share.get(), CURLSHOPT_USERDATA, this);
        curl_share_setopt(_share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    CURLSH* Handle() const { return _share.get(); }

private:
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        // The kind of data is the index. Curl also locks the share itself, under a kind of its
        // own, so sessions alone would not be enough.
        static_cast<SessionCache*>(self)->_locks.at(static_cast<size_t>(data)).lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<SessionCache*>(self)->_locks.at(static_cast<size_t>(data)).unlock();
    }

    std::array<std::mutex, CURL_LOCK_DATA_LAST> _locks;
    std::unique_ptr<CURLSH, decltype(&curl_share_cleanup)> _share{curl_share_init(), curl_share_cleanup};
};

/// One request and its reply. It runs on a multi handle, which alone can be woken at once to cancel.
class Exchange {
public:
    // Keeps a reference to the request, and curl keeps pointers into it, so the request must
    // outlive the exchange.
    explicit Exchange(const Request& request) : _request(request) {
        SetUpConnection();
        SetUpMessage();
        curl_multi_add_handle(_multi.get(), _easy.get());
    }
    // An easy handle has to leave its multi handle before either is cleaned up, and the members
    // are destroyed only after this body.
    ~Exchange() { curl_multi_remove_handle(_multi.get(), _easy.get()); }

    // Good for one call, since the response is moved out.
    Response Run() {
        const CURLcode code = Transfer();
        // When `Take` gives up, curl reports just a failed write, which would read as `kOther`;
        // the flag keeps the real reason.
        _response.failure = _isTooLarge ? Failure::kTooLarge : FailureOf(code);
        if (_response.failure == Failure::kTrust && IsRefusedForDates()) _response.failure = Failure::kTrustDates;
        _response.status = Status();
        // A message left by `OnData` says more than curl's own text, so it stays.
        if (_response.IsOk() || !_response.error.empty()) return std::move(_response);
        _response.error = code == CURLE_OK ? fmt::format("HTTP status {}", Status()) : curl_easy_strerror(code);
        return std::move(_response);
    }

private:
    template <class Value>
    void Set(CURLoption option, Value value) {
        // `curl_easy_setopt` is variadic and converts nothing: numbers must arrive as `long`,
        // hence `1L` and the casts at the callers.
        curl_easy_setopt(_easy.get(), option, value);
    }

    void SetUpConnection() {
        Set(CURLOPT_PROTOCOLS_STR, "https");
        Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        // An empty string also overrides the proxies named in environment variables.
        Set(CURLOPT_PROXY, "");
        // Keeps curl from using signals for its timeouts, which does not go with several threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_SSL_EC_CURVES, kKeyExchanges);
        // Never destroyed: a worker may still be using it while the process ends.
        static const SessionCache& sessions = *new SessionCache();
        Set(CURLOPT_SHARE, sessions.Handle());
        if (_settings.rootCertificate.empty()) return;
        // Curl copies this small struct but not the text it points to. `_settings` holds that text
        // unchanged and, being declared before `_easy`, outlives it.
        curl_blob root{_settings.rootCertificate.data(), _settings.rootCertificate.size(), CURL_BLOB_NOCOPY};
        Set(CURLOPT_CAINFO_BLOB, &root);
        // Clears the default locations, so that they add no authority to the given one.
        Set(CURLOPT_CAINFO, nullptr);
        Set(CURLOPT_CAPATH, nullptr);
    }

    void SetUpMessage() {
        Set(CURLOPT_URL, _request.url.c_str());
        Set(CURLOPT_USERAGENT, _request.userAgent.c_str());
        Set(CURLOPT_WRITEFUNCTION, &Exchange::OnData);
        Set(CURLOPT_WRITEDATA, this);
        // "Expect:" without a value removes the header that curl may add to a larger POST, and
        // with it the wait for a "100 Continue".
        for (const char* header : {"Connection: close", "Cache-Control: no-cache, no-store", "Expect:"})
            AddHeader(header);
        if (_request.form) {
            AddHeader("Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
            // The bytes are not copied, and their explicit size lets the form hold zero bytes.
            Set(CURLOPT_POSTFIELDSIZE, static_cast<long>(_request.form->size()));
            Set(CURLOPT_POSTFIELDS, _request.form->data());
        }
        Set(CURLOPT_HTTPHEADER, _headers.get());
    }

    void AddHeader(const char* line) { _headers.reset(curl_slist_append(_headers.release(), line)); }

    CURLcode Transfer() {
        // Runs on the thread that asks for the stop, or at once if that has already happened. Its
        // destructor waits for a call in progress, so the multi handle is still there for it.
        const std::stop_callback wake(_request.stop, [this] { curl_multi_wakeup(_multi.get()); });
        while (!_request.stop.stop_requested()) {
            int count = 0;
            if (curl_multi_perform(_multi.get(), &count) != CURLM_OK) return CURLE_FAILED_INIT;
            if (const CURLMsg* end = curl_multi_info_read(_multi.get(), &count)) return end->data.result;
            // Looked at after the transfer has moved on, so a reply that has just completed
            // counts, and new bytes have already refreshed the clocks.
            if (IsOutOfTime()) return CURLE_OPERATION_TIMEDOUT;
            curl_multi_poll(_multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
        }
        return CURLE_ABORTED_BY_CALLBACK;
    }

    // A request's own timeout replaces both other limits. Otherwise only body bytes count as
    // heard, so connecting, the handshake and the wait for the reply share the first silence. With
    // a limit of 10 s, a reply of one byte a second is never silent, but ends soon after 10 s with
    // some 10 bytes of the 1024 needed; one that brought 5000 bytes starts a new spell from zero.
    bool IsOutOfTime() {
        const Clock::time_point now = Clock::now();
        if (_request.timeout) return now - _started > *_request.timeout;
        if (now - _lastHeard > _settings.timeout) return true;
        if (now - _spellStarted <= _settings.timeout) return false;
        if (_heardInSpell < kLeastBytesInASpell) return true;
        _spellStarted = now;
        _heardInSpell = 0;
        return false;
    }

    bool IsRefusedForDates() const {
        long result = X509_V_OK;
        curl_easy_getinfo(_easy.get(), CURLINFO_SSL_VERIFYRESULT, &result);
        return result == X509_V_ERR_CERT_NOT_YET_VALID || result == X509_V_ERR_CERT_HAS_EXPIRED;
    }

    int Status() const {
        long status = 0;
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        return static_cast<int>(status);
    }

    void Take(std::string_view bytes) {
        _lastHeard = Clock::now();
        _heardInSpell += bytes.size();
        // The body of any other status is kept in memory even when there is a sink, so an error
        // page never mixes with the sink's data.
        if (_request.sink && Status() == 200) return _request.sink(bytes);
        // Checked before appending, so the body never grows past the limit; exactly 67,108,864
        // bytes still pass.
        if (_response.body.size() + bytes.size() > kMaxBodyInMemory) {
            _isTooLarge = true;
            throw std::length_error(fmt::format("the reply is longer than {} MiB", kMaxBodyInMemory >> 20));
        }
        _response.body += bytes;
    }

    // No exception may cross curl's C code, so its text is stored, and returning 0 for a piece
    // that holds bytes makes curl end the transfer. Curl's second argument is always 1.
    static size_t OnData(char* data, size_t, size_t length, void* context) {
        auto& self = *static_cast<Exchange*>(context);
        try {
            self.Take({data, length});
            return length;
        } catch (const std::exception& error) {
            self._response.error = error.what();
            return 0;
        }
    }

    const Request& _request;
    Settings _settings = CurrentSettings();
    Response _response;
    const Clock::time_point _started = Clock::now();
    Clock::time_point _lastHeard = _started;
    Clock::time_point _spellStarted = _started;
    size_t _heardInSpell = 0;
    bool _isTooLarge = false;
    // Members are destroyed in reverse order: the easy handle goes first, while the header list
    // that it points to still exists.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> _headers{nullptr, curl_slist_free_all};
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> _multi{curl_multi_init(), curl_multi_cleanup};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> _easy{curl_easy_init(), curl_easy_cleanup};
};

}  // namespace

Settings CurrentSettings() {
    const std::scoped_lock lock(settingsMutex);
    return currentSettings;
}

// Exchanges already running keep the copy they took.
void Configure(Settings settings) {
    const std::scoped_lock lock(settingsMutex);
    currentSettings = std::move(settings);
}

Response Send(const Request& request) {
    // A static's initializer runs once, and other threads wait for it, so curl is ready before any
    // handle is made.
    [[maybe_unused]] static const CURLcode kStarted = curl_global_init(CURL_GLOBAL_DEFAULT);
    return Exchange(request).Run();
}

// Works byte by byte: "a b/é" in UTF-8, with "/" to keep, becomes "a%20b/%c3%a9".
std::string Escape(std::string_view text, std::string_view keep) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool isUnreserved = (byte < 128 && std::isalnum(byte)) || c == '-' || c == '.' || c == '_' || c == '~';
        if (isUnreserved || keep.find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            escaped += fmt::format("%{:02x}", byte);
        }
    }
    return escaped;
}

// A "%" without two hex digits after it stays as it is, as in "100%" or "%4g". The text is read
// once, so "%2541" gives "%41" and not "A".
std::string Unescape(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        const char* digits = text.data() + i + 1;
        const bool isEscape =
            text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2;
        plain += isEscape ? static_cast<char>(byte) : text[i];
        if (isEscape) i += 2;
    }
    return plain;
}

}  // namespace veltrune::https
