// A small program that saves one value, for the crash-safety tests to kill or starve:
//
//     crash_safety_saver <store file> <value>
//
// Opens the store, sets "UserData" to <value> and, when that fails, tries Save() once more.
// Prints one line on stdout: "saved", "failed then saved: <why>" or "failed: <why>"; the store's
// own warnings go to stderr. Exit status 0, 4 or 3 respectively (2 for bad arguments).
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/prefs/PreferenceStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <store file> <value>\n", argv[0]);
        return 2;
    }
    quendle::engine::prefs::PreferenceStore store{std::filesystem::path(argv[1])};
    const auto result = store.SetString("UserData", argv[2]);
    if (result) {
        std::printf("saved\n");
        return 0;
    }
    // The program goes on with the value in memory.
    if (store.GetString("UserData") != argv[2] || !store.HasUnsavedChanges()) {
        std::printf("lost the value in memory\n");
        return 5;
    }
    if (store.Save()) {
        std::printf("failed then saved: %s\n", result.message.c_str());
        return 4;
    }
    std::printf("failed: %s\n", result.message.c_str());
    return 3;
}
