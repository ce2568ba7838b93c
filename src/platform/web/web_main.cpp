// The game in a web page: the page's platform and the program, one run.
#include "platform/web/page_platform.h"
#include "program.h"

int main() {
    zarvell::platform::web::PagePlatform page;
    int exit_code = 0;
    {
        zarvell::Program program(page.view());
        exit_code = program.run();
    }
    page.finish(exit_code);
    return exit_code;
}
