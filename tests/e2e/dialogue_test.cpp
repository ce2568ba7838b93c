#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "support/run_binary.h"

namespace zarvell {
namespace {

using testing::run_binary;
using testing::RunOptions;

const std::string START = "zarvell\r\nmoney: $ 5000 \r\n";
const std::string ASK = "enter amount of tickets? ";
const std::string REDO = "\r\nRedo from start\r\n";
const std::string END_OF_INPUT = "\r\nInput past end of file in module ZARVELL  at address ";

// The output up to the address of the final report, which depends on the build.
std::string before_address(const std::string& out) {
    const auto pos = out.rfind(" at address ");
    return pos == std::string::npos ? out : out.substr(0, pos + 12);
}

struct DialogueCase {
    const char* name;
    std::string typed;     // one line, without its Enter
    std::string answer;    // what follows the echoed line
};

void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class RefusedLine : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(RefusedLine, IsAnsweredAndAskedAgain) {
    const DialogueCase& c = GetParam();
    const auto r = run_binary(c.typed + "\r");
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(before_address(r.out), START + ASK + c.typed + "\r\n" + c.answer + ASK + END_OF_INPUT);
    EXPECT_EQ(r.out.substr(r.out.size() - 7, 1), ":");
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLine,
    ::testing::Values(DialogueCase{"Letters", "abc", REDO},
                      DialogueCase{"TooLarge", "1e39", "\r\nOverflow" + REDO},
                      DialogueCase{"SuffixFirst", "1e400%", "\r\nType mismatch" + REDO},
                      DialogueCase{"EnterAlone", "", REDO},
                      DialogueCase{"Negative", "-3", REDO},
                      DialogueCase{"Fraction", "2.5", REDO}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Dialogue, ACountAboveTheBalanceBuysTheBalance) {
    RunOptions options;
    options.preload = ZARVELL_CLOCK_SHIM;
    options.env["ZARVELL_TEST_CLOCK"] = "15:00:00.00+3";
    const auto r = run_binary("6000\r\n", options);
    EXPECT_EQ(r.out.find(START + ASK + "6000\r\nwinning numbers!:"), 0u);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("out of money!! game over!! :("), std::string::npos);
    EXPECT_EQ(testing::read_file(r.cwd + "/zarvell.dat").size(), 100003u);
}

TEST(Dialogue, TheBellIsAByteOfRedirectedOutputWhereItRang) {
    // 256 bytes: the sixteenth group of sixteen would make 256 characters and
    // is refused with the bell, before the line is written out at Enter; a
    // byte 0 rings it too, between the characters applied around it.
    const std::string a240(240, 'a');
    const auto r = run_binary(std::string(256, 'a') + "\r" + std::string("1\0", 2) + "x\r");
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(before_address(r.out), START + ASK + "\a" + a240 + "\r\n" + REDO + ASK + "\a1x\r\n" + REDO + ASK +
                                         END_OF_INPUT);
}

TEST(Dialogue, InputThatEndsInTheMiddleOfALineIsError62) {
    const auto r = run_binary("12");
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(before_address(r.out), START + ASK + END_OF_INPUT);
}

TEST(Dialogue, CtrlCInTheInputIsTheBreak) {
    // Nothing after the break is read, and nothing is awaited.
    const auto r = run_binary("12\x03" "34\r");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, START + ASK + "12*Break*");
}

TEST(Dialogue, ALineFeedAloneEndsNoLine) {
    const auto r = run_binary("12\n");
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(before_address(r.out), START + ASK + END_OF_INPUT);
}

TEST(Dialogue, TheSameFailureHasTheSameAddressOnEveryRun) {
    const auto first = run_binary("12");
    const auto second = run_binary("12");
    EXPECT_EQ(first.out, second.out);
}

TEST(Dialogue, AnOpenThatCannotBeDoneEndsWithItsReport) {
    const std::string dir = testing::make_temp_dir();
    // A folder of that name can be opened in no access at all.
    ASSERT_EQ(mkdir((dir + "/zarvell.dat").c_str(), 0755), 0);
    RunOptions options;
    options.cwd = dir;
    const auto r = run_binary("1\r", options);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(before_address(r.out),
              START + ASK + "1\r\n\r\nPath/File access error in module ZARVELL  at address ");
}

TEST(Dialogue, AClosedStdoutPipeDoesNotStopTheGame) {
    // The reader goes away at once; the game must still read its input to
    // the end and finish with its own exit code, not die of SIGPIPE.
    RunOptions options;
    options.close_stdout_reader = true;
    const auto r = run_binary("1\r", options);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(testing::read_file(r.cwd + "/zarvell.dat").size(), 23u);
}

TEST(Dialogue, AFullDiskUnderStdoutLosesTheTextAndTheGameGoesOn) {
    const std::string dir = testing::make_temp_dir();
    RunOptions options;
    options.cwd = dir;
    options.stdout_path = "/dev/full";
    const auto r = run_binary("1\r", options);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(testing::read_file(dir + "/zarvell.dat").size(), 23u);
}

}  // namespace
}  // namespace zarvell
