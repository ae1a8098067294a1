#pragma once

#include <filesystem>
#include <string>

namespace cuewright {

// The folder a command is given, as the commands use it and messages name
// it: absolute, without "." parts or a trailing separator.
struct ResolvedFolder {
    std::filesystem::path path;
    std::string notice;  // what the user must be told of how it was read, or nothing
};

// On Linux the folder is made absolute against the current folder. On
// Windows it is resolved as Windows resolves names (GetFullPathNameW), so a
// share (\\server\share\...), the long-path form (\\?\...) and the forms
// relative to a drive (C:films, \films) work as in any Windows program; the
// spaces and dots that end a name are dropped, as Windows drops them, and
// the notice says so; a folder too long for the old limit of 260 characters
// is used in the long-path form. Throws Failure for a folder named by a
// device name (CON, NUL, COM1...), which no folder can be reached by, and
// when the current folder cannot be found.
ResolvedFolder resolve_folder(const std::filesystem::path& given);

// The current folder, found anew at each call, so that a folder moved while
// the program runs is followed. On Linux a folder deleted under the program
// is looked for again at the path it had: a folder made again there becomes
// the current folder; without one, the Failure names that path. (Windows
// deletes no folder a program works in.)
std::filesystem::path current_folder();

}  // namespace cuewright
