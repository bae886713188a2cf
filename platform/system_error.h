// The system's own text for an error code.
#pragma once

namespace platform {

// The system's message for an errno-style code, without a line end, or null
// when the system knows no text for the code.
const char* SystemErrorText(int code);

}  // namespace platform
