// The pseudo-terminal that stands in for the terminal's serial cable.
#pragma once

#include <string>

namespace testterminal {

struct PtyPair {
    int master = -1;
    // Held open by the terminal itself, so the line stays up while the tool closes and reopens
    // its side (a pty master reads EIO while no slave is open).
    int slave = -1;
    std::string slavePath;
};

// Opens a pair: the master non-blocking, the slave raw (8 data bits, no echo, no line editing,
// no translation). False with a reason in error when the system has no pty to give.
bool OpenPty(PtyPair& pty, std::string& error);
void ClosePty(PtyPair& pty);

}  // namespace testterminal
