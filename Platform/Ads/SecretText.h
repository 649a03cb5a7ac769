#pragma once

#include <string>

namespace Platform::Ads {

// A secret held in a std::string (the secondary network's SDK key), handed on by moves, each
// holder wiped as it lets go.
//
// What a wipe guarantees: the bytes of the string's current buffer, up to its capacity (so the
// leftover of a short string's inline buffer after a move too), are overwritten with zeros
// through a volatile pointer, which the compiler may not drop; then the string is empty.
// What it cannot reach: buffers the string gave up earlier when it grew, copies that a moved-from
// short string left in a temporary on the stack, and copies made outside our strings (the
// process's command line and environment, the option parser's own working copies). A well-formed
// key is too long for the inline buffer, so its moves pass the one heap buffer on.
void WipeSecret(std::string& secret);

// Moves the secret out of `holder` and wipes what the move left there.
std::string TakeSecret(std::string& holder);

} // namespace Platform::Ads
