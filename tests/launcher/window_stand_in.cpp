// Stands in for the window in the launcher's tests: writes the folder it was
// started in and its argument count to the file CUEWRIGHT_STAND_IN_RECORD names.

#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char**) {
    const char* record = std::getenv("CUEWRIGHT_STAND_IN_RECORD");
    if (record == nullptr) return 3;
    std::ofstream out(record);
    out << std::filesystem::current_path().string() << "\n" << argc << "\n";
    return out ? 0 : 3;
}
