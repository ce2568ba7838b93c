// Starts a program built for another machine under qemu-user, for the tests
// that run the game, its probes and its shims on this one.
//
//   ZARVELL_TEST_QEMU="qemu-s390x -L /usr/s390x-linux-gnu"   the emulator, words split at blanks
//   zarvell_qemu_launcher PROGRAM [ARGUMENTS...]
//
// With ZARVELL_TEST_LAUNCHED set, that is the program and every argument is
// its own (so that a shell can start it as one word). LD_PRELOAD is meant for
// the program: it is handed to the guest's loader and taken from qemu's
// environment, after ZARVELL_TEST_GUEST_PRELOAD (the harness's way to name a
// library that must not meet a shell on the way). Linked statically, so that
// this machine's loader never tries the other machine's library itself.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const char* qemu = std::getenv("ZARVELL_TEST_QEMU");
    const char* launched = std::getenv("ZARVELL_TEST_LAUNCHED");
    if (qemu == nullptr || (launched == nullptr && argc < 2)) {
        std::fputs("usage: ZARVELL_TEST_QEMU=\"qemu-CPU -L ROOT\" zarvell_qemu_launcher PROGRAM [ARGS...]\n", stderr);
        return 125;
    }
    std::vector<std::string> words;
    std::istringstream command(qemu);
    for (std::string word; command >> word;) words.push_back(word);
    std::string preload;
    for (const char* name : {"ZARVELL_TEST_GUEST_PRELOAD", "LD_PRELOAD"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') preload += (preload.empty() ? "" : ":") + std::string(value);
        unsetenv(name);
    }
    if (!preload.empty()) {
        words.push_back("-E");
        words.push_back("LD_PRELOAD=" + preload);
    }
    int first = 1;
    if (launched != nullptr) {
        words.push_back(launched);
    } else {
        words.push_back(argv[1]);
        first = 2;
    }
    for (int i = first; i < argc; ++i) words.push_back(argv[i]);
    std::vector<char*> args;
    for (std::string& word : words) args.push_back(word.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror(args[0]);
    return 126;
}
