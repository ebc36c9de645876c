// Linked into every program of a thread sanitizer build, which reads these at start-up.

/// The online journeys and soaks fork a client out of a process in which the server's thread runs, and the client
/// then starts threads of its own. The thread sanitizer ends such a child at once unless told to let it run.
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }

/// Only system libraries, whose threads are ordered by means the sanitizer cannot see:
/// - Mesa's software rasteriser hands drawing to threads of its own, so the drawing thread seems to destroy a lock or
///   condition that one of those used last.
/// - librsvg's lazily made tables, and GLib's slice allocator, which passes memory from one baking thread to another.
/// - OpenSSL's copy of a shared TLS session: a request thread that resumes the session copies lists that it holds,
///   and whichever thread drops the session's last reference later frees them. The reference count that orders
///   the two is an atomic inside OpenSSL.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n"
           "race:librsvg-2.so\n"
           "race:libglib-2.0.so\n"
           "race:OPENSSL_sk_dup\n";
}
