#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cuewright {

// For the command line. On Linux, standard input, output and error closed at
// start are opened on the null device for reading only, so no file the
// command opens takes their place (and gets a report written into it), and a
// write to a closed standard output still fails as it should. On Windows
// the engine opens no numbered descriptors, and this does nothing.
void keep_standard_streams_taken();

// Writes a message, UTF-8, to `stream` (standard output or error). A Windows
// console is given it as UTF-16 through WriteConsoleW, so every character
// shows whatever the console's code page; files and pipes get the bytes.
void write_message(std::FILE* stream, std::string_view utf8);

// The program's arguments in UTF-8: as given on Linux, from the wide command
// line on Windows (whose narrow one is in the local code page).
std::vector<std::string> utf8_arguments(int argc, char** argv);

// For a command line that lacks its command: what the system's reading of
// quotes may have done, or nothing. On Windows a \" that ends a quoted
// argument ("C:\films\ep1\") is a quote mark, and the rest of the line
// joins that argument; on Linux the shell has no such rule.
std::string quoting_hint(const std::vector<std::string>& arguments);

}  // namespace cuewright
