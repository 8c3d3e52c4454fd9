// Where a path leads once its symbolic links are followed: the one way the
// export and docpack find the file they replace.
#pragma once

#include <string>

namespace io {

// Follows path through its symbolic links, as the system would (at most 40;
// a relative target starts in its link's folder), to what they name, which
// may not exist yet. False, with errno set, for a loop of links (ELOOP), a
// link that cannot be read, or one that someone else planted in a sticky
// folder open to all (EACCES); path is then left where it got to.
bool followLinks(std::string& path);

} // namespace io
