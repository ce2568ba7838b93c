#pragma once
#include "platform/process.h"

namespace zarvell::platform::web {

// A run in the page changes nothing of the browser's that must be given
// back: the terminal's state is the display's to restore.
class PageProcess : public Process {
public:
    void start() override {}
    void give_back() override {}
    // Gives the event loop back for the pause, so the page stays live.
    void pause() override;
    // The page says the end in words.
    void ending(EndKind kind) override;
};

}  // namespace zarvell::platform::web
