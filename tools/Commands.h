#pragma once

#include <string>
#include <vector>

// Each command takes the words after its name and returns the exit status.
// They throw UsageError / ToolFailure (ToolArgs.h) for the two kinds of error.
namespace vantro::tool {

int RunStyles(const std::vector<std::string>& args);
int RunSettings(const std::vector<std::string>& args);
int RunFrame(const std::vector<std::string>& args);
int RunLoad(const std::vector<std::string>& args);
int RunPack(const std::vector<std::string>& args);
int RunMake(const std::vector<std::string>& args);
int RunBench(const std::vector<std::string>& args);
int RunInstall(const std::vector<std::string>& args);
int RunUninstall(const std::vector<std::string>& args);

} // namespace vantro::tool
