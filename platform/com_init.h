// COM initialisation of the system the program was designed against. Nothing here needs it, so
// it always succeeds and releasing it does nothing.
#pragma once

namespace platform {

inline bool InitializeCom() {
    return true;
}
inline void UninitializeCom() {}

}  // namespace platform
