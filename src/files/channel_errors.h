#pragma once
#include <cstdint>

#include "platform/reason.h"
#include "runtime/error_number.h"

namespace zarvell {

// The request of the channel layer that the operating system refused.
enum class ChannelRequest : std::uint8_t {
    resolve,        // the name against the current directory
    open,           // an open of an existing file, in any access
    reopen,         // the open right after the missing file was created
    create,         // the creation of a missing file
    seek,
    transfer,       // a read, write or close on a disk file
    device,         // a read, write or close on a character device, or its raw mode
};

// The error number a refusal raises. Sharing violations and device or medium
// faults raise the same number whatever the request.
ErrorNumber channel_error(ChannelRequest request, platform::Reason reason);

}  // namespace zarvell
