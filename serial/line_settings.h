// Line settings both ways between the device control block and the kernel's termios2, which
// carries any rate (BOTHER) and mark and space parity (CMSPAR). Include <asm/termbits.h> to use
// them; it cannot stand beside <termios.h>.
#pragma once

#include "serial/comm_types.h"

struct termios2;

namespace serial {

// Bytes pass unchanged in both directions and nothing is echoed, as on a port handle.
void MakeRawLine(termios2* line);
// Sets rate, frame and flow control of line from dcb, in raw mode. False with errno EINVAL for
// settings no line can carry: a rate of 0 (it would hang the line up), data bits outside 5 to 8,
// 2 stop bits with 5 data bits or 1.5 with more, DTR handshake, RTS toggling.
bool LineFromDcb(const DCB& dcb, termios2* line);
// Rate, frame and flow control of line into dcb; the modem lines give the RTS and DTR controls
// when known.
void DcbFromLine(const termios2& line, bool modemLinesKnown, int modemLines, DCB* dcb);
// Whether the driver took what was asked: the same frame and flow bits, the rate within 2 %.
bool LineTook(const termios2& asked, const termios2& taken);

}  // namespace serial
