// Where a project may write. A project file that came from elsewhere names
// its output files itself; without a check it could name any file the user
// may write ("../x", "/home/you/.profile", a link out of the folder). The
// outputs it names must lie inside the folder tree of the project file once
// every link on the way is followed; anything else is written only when the
// user trusts the project.
#pragma once

#include <string>
#include <vector>

namespace uoutputpaths {

// `path` made absolute with every symbolic link on it followed, the last one
// too, even when it points to a file still to be made (the write would make
// that file). "." and ".." are taken as the system takes them: after the
// link before them is followed. Empty when the links do not end (a loop).
std::string resolved(const std::string& path);

// True when `path`, resolved, lies inside the resolved `folder` or one of
// its subfolders.
bool insideFolder(const std::string& path, const std::string& folder);

// The names among `outputs` (empty ones skipped, each once, in their order)
// that lie outside the folder of `projectFile`.
std::vector<std::string> outsideProject(const std::string& projectFile,
                                        const std::vector<std::string>& outputs);

}  // namespace uoutputpaths
