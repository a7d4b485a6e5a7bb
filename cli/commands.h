// The commands of velmora-cli. Each takes the arguments after its name and
// returns the process exit status: 0 no error logged, 1 errors logged,
// 2 a usage error or a file that cannot be opened or written.
#pragma once

#include <string>
#include <vector>

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitErrors = 1;
constexpr int kExitFailure = 2;

int translateCommand(const std::vector<std::string>& args);
int tokenizeCommand(const std::vector<std::string>& args);
int buildCommand(const std::vector<std::string>& args);
int tidbitCommand(const std::vector<std::string>& args);
int importCommand(const std::vector<std::string>& args);
int listCommand(const std::vector<std::string>& args);
int diskCommand(const std::vector<std::string>& args);
int htmlCommand(const std::vector<std::string>& args);
int checkCommand(const std::vector<std::string>& args);
int screenCommand(const std::vector<std::string>& args);

}  // namespace cli
