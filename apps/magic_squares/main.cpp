#include <cstdio>

// The game's entry point. Until the application shell lands this is the smallest real program
// of the project: it says so and exits.
int main() {
    std::puts("Magic Squares: the game is not assembled yet; this build holds the framework only.");
    return 0;
}
