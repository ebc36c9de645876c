#pragma once

namespace veltrune {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRUNE_ADDRESS_CHECKED
#endif
#if __has_feature(thread_sanitizer)
#define VELTRUNE_THREAD_CHECKED
#endif
#endif

/// Built with the address checker, whose every access is slower and whose allocator keeps freed blocks aside.
#ifdef VELTRUNE_ADDRESS_CHECKED
inline constexpr bool kIsAddressChecked = true;
#else
inline constexpr bool kIsAddressChecked = false;
#endif

/// Built with the thread checker, whose allocator hands nothing back when asked either.
#ifdef VELTRUNE_THREAD_CHECKED
inline constexpr bool kIsThreadChecked = true;
#else
inline constexpr bool kIsThreadChecked = false;
#endif

}  // namespace veltrune
