// Runs the built devreplan-cli with arguments and keeps its standard output and exit code.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace dvp::clitest {

struct CliRun {
    int exit = -1;
    std::string out;
};

inline CliRun cli(const std::string& args) {
    const std::string command =
        std::string(DEVREPLAN_BIN_DIR) + "/devreplan-cli " + args + " 2>/dev/null";
    CliRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace dvp::clitest
