/*
 * Turns text files into screen cases, one case per file. The folder reader collects the .txt paths
 * and hands each to the single-file reader, which peels words off the front of a line: some lines
 * set a property of the whole case, the rest become steps in file order. Step arguments are stored
 * as written; only the "before" text is unescaped here.
 */
#include "screen/screen_case.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zarvell::testing {

namespace {

std::string trimmed_right(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

// Takes the first word off the text, with the blank behind it.
std::string first_word(std::string& text) {
    const auto space = text.find(' ');
    const std::string word = text.substr(0, space);
    // Without the npos test, npos + 1 would wrap to 0 and the last word would never leave the
    // text.
    text = space == std::string::npos ? "" : text.substr(space + 1);
    return word;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument(std::string("not a hexadecimal digit: ") + c);
}

}  // namespace

std::string unescape_keys(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text stands for itself.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char e = text[++i];
        if (e == 'r') out += '\r';
        else if (e == 'n') out += '\n';
        else if (e == 't') out += '\t';
        else if (e == 'e') out += '\x1b';
        else if (e == '\\') out += '\\';
        else if (e == 'x' && i + 2 < text.size()) {
            // Exactly two digits are taken: \x41 gives 4 * 16 + 1 = 65, an 'A'. With fewer
            // characters left, \x is an unknown escape and throws.
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            throw std::invalid_argument("unknown escape \\" + std::string(1, e));
        }
    }
    return out;
}

// A step without an exception has an empty one, which differs from any named platform.
bool plays_step(const CaseStep& step, const std::string& platform) { return step.except != platform; }

ScreenCase read_screen_case(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    ScreenCase c;
    c.name = std::filesystem::path(path).stem().string();
    std::string text;
    // Blank and comment lines count too, so a step's line number matches the file.
    for (int line = 1; std::getline(in, text); ++line) {
        text = trimmed_right(text);
        if (text.empty() || text[0] == '#') continue;
        CaseStep step{line, first_word(text), {}, {}};
        // "except P send k" gives except "P", verb "send" and argument "k".
        if (step.verb == "except") {
            step.except = first_word(text);
            step.verb = first_word(text);
        }
        step.argument = text;
        if (step.verb == "clock") c.clock = step.argument;
        else if (step.verb == "storage" && step.argument == "refused") c.storage_refused = true;
        else if (step.verb == "before") c.before = unescape_keys(step.argument);
        else if (step.verb == "skip") c.skipped.insert(first_word(step.argument));
        else c.steps.push_back(step);
    }
    return c;
}

std::vector<ScreenCase> read_screen_cases(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt") paths.push_back(entry.path().string());
    // Directory order is unspecified; sorting keeps the cases in the same order on every run.
    std::sort(paths.begin(), paths.end());
    std::vector<ScreenCase> cases;
    for (const auto& p : paths) cases.push_back(read_screen_case(p));
    return cases;
}

}  // namespace zarvell::testing
