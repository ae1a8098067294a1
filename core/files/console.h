#pragma once

#include <string>
#include <vector>

namespace cuewright {

// For the command line. On Linux, standard input, output and error closed at
// start are opened on the null device for reading only, so no file the
// command opens takes their place (and gets a report written into it), and a
// write to a closed standard output still fails as it should. On Windows,
// where the engine opens no numbered descriptors, the console shows UTF-8,
// the messages' encoding, while the program runs.
void keep_standard_streams_taken();

// The program's arguments in UTF-8: as given on Linux, from the wide command
// line on Windows (whose narrow one is in the local code page).
std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace cuewright
