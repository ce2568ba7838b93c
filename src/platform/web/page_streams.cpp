/*
 * Passes output bytes to the device and reports the full count, since its write returns nothing.
 */
#include "platform/web/page_streams.h"

namespace zarvell::platform::web {

IoResult PageStreams::write_stdout(std::span<const std::uint8_t> bytes) {
    device_.write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return {bytes.size(), Reason::ok};
}

}  // namespace zarvell::platform::web
