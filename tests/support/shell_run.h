#pragma once

// Running a command line from a test, as a user's shell would.

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace quorvel::test_shell {

struct Outcome {
    int status = -1; // the exit status; -1 when the program did not exit by itself
    std::string output;
};

// Runs `command` in a shell; its exit status and what it printed on the streams it names.
inline Outcome Shell(const std::string& command)
{
    Outcome run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs `program` with `arguments`, both output streams together in `output` when asked for.
inline int RunProgram(const std::string& program, const std::string& arguments, std::string* output = nullptr)
{
    const Outcome run = Shell(program + " " + arguments + " 2>&1");
    if (output)
        *output = run.output;
    return run.status;
}

} // namespace quorvel::test_shell
