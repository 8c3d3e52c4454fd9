#pragma once

#include <string>

// A file written under no name in the folder of its path (O_TMPFILE), which
// takes the path only when it is whole. A process that ends before that, by
// any signal, SIGKILL too, leaves nothing behind and path as it was; one
// killed in the moment of the swap may leave no file at path (see linkIn),
// never a part of one or a file under another name.
//
// Where the file system makes no file without a name, the file is named
// beside path from the start and renamed over it when whole: SIGHUP, SIGINT,
// SIGQUIT and SIGTERM then remove it, and only a SIGKILL can leave it.
struct NewFile {
    int descriptor = -1;
    std::string path;
    std::string ownName; // empty while the file has no name
};

bool createNewFile(const std::string& path, NewFile& file, std::string& error);

// Gives the file its path, replacing the file there, and closes it.
bool publishNewFile(NewFile& file, std::string& error);

// Closes the file and removes it: it is gone.
void discardNewFile(NewFile& file);
