// Fills a device control block from a definition text such as
// "baud=9600 parity=N data=8 stop=1", the way the system the program was designed against does.
#pragma once

#include "serial/comm_types.h"

namespace serial {

// Keys (any case, in any order, separated by blanks): baud (decimal; the two-digit short forms
// 11, 15, 30, 60, 12, 24, 48, 96 and 19 stand for 110 to 19200), parity (N, E, O, M or S),
// data (5 to 8), stop (1, 1.5 or 2). Flow control is switched off and RTS and DTR are raised.
// False with errno EINVAL when the text cannot be read; dcb is then left as it was.
bool BuildCommDCB(const char* definition, DCB* dcb);

}  // namespace serial
