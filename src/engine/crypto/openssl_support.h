/*
 * Joins OpenSSL's C interface to the Error and string conventions of this folder. Own ties a
 * library object to its release function, Require turns a failed call into an Error, and the
 * remaining helpers convert views or carry keys to and from PEM through memory streams.
 */
#pragma once

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/crypto/crypto.h"

/// Shared by this folder's sources only.
namespace veltrune::crypto::detail {

inline void Require(bool succeeded, const char* what) {
    if (succeeded) return;
    // OpenSSL queues errors per thread; left there, they could be taken for the failure of a later
    // call.
    ERR_clear_error();
    throw Error(what);
}

/// Takes ownership of a fresh library object; a null one is a failure.
template <class T>
std::unique_ptr<T, void (*)(T*)> Own(T* object, void (*release)(T*), const char* what = "out of memory") {
    Require(object != nullptr, what);
    return {object, release};
}

inline const unsigned char* In(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }
inline unsigned char* Out(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }
inline int Length(std::string_view bytes) { return static_cast<int>(bytes.size()); }

/// What `write` puts into a memory stream.
template <class Write>
std::string Written(Write write) {
    const auto stream = Own(BIO_new(BIO_s_mem()), BIO_free_all);
    Require(write(stream.get()) == 1, "cannot write PEM");
    char* text = nullptr;
    const long length = BIO_get_mem_data(stream.get(), &text);
    // `text` points into the stream's buffer, so the string is copied out before the stream is
    // freed.
    return {text, static_cast<size_t>(length)};
}

inline std::string PrivateKeyPem(const EVP_PKEY* key) {
    // Without a cipher the key is written as unencrypted PEM.
    return Written(
        [key](BIO* out) { return PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

inline auto ReadPrivateKey(std::string_view pem) {
    const auto stream = Own(BIO_new_mem_buf(pem.data(), Length(pem)), BIO_free_all, "no private key");
    return Own(PEM_read_bio_PrivateKey(stream.get(), nullptr, nullptr, nullptr), EVP_PKEY_free,
               "malformed private key");
}

}  // namespace veltrune::crypto::detail
