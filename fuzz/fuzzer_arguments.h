// Where libFuzzer writes the input of a crash, anchored before the first input. It writes
// to a path relative to the working directory of the moment of the crash, and a target
// that moves (CHAIN reception changes directory) would put it wherever it happened to be.
#pragma once

#include <string>
#include <vector>

namespace fuzzer_arguments {

// libFuzzer's arguments with the crash paths made absolute against `directory`, the working
// directory it was started in: a relative -artifact_prefix or -exact_artifact_path gets the
// directory in front; when neither is given, -artifact_prefix=<directory>/ (what libFuzzer
// would use by default) goes right after the program's name, ahead of any argument that
// ends libFuzzer's own.
inline std::vector<std::string> anchor(std::vector<std::string> args, const std::string& directory) {
  static const std::string PATH_FLAGS[] = {"-artifact_prefix=", "-exact_artifact_path="};
  bool given = false;
  for (size_t i = 1; i < args.size(); ++i)
    for (const std::string& flag : PATH_FLAGS) {
      if (args[i].compare(0, flag.size(), flag) != 0) continue;
      given = true;
      std::string path = args[i].substr(flag.size());
      if (path.empty() || path[0] != '/') args[i] = flag + directory + "/" + path;
    }
  if (!given) args.insert(args.begin() + (args.empty() ? 0 : 1), "-artifact_prefix=" + directory + "/");
  return args;
}

}  // namespace fuzzer_arguments
