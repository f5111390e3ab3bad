// magic-levels: makes, checks and solves the level catalogue of the game.
//
//   magic-levels generate --seed S [--out FILE]   write a catalogue made from seed S
//   magic-levels validate FILE                    check every level; non-zero exit on a fault
//   magic-levels solve LEVEL                      count (up to 2) and print completions
//   magic-levels endless --count N [--out FILE]   write endless levels 1..N as a catalogue

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "ProgressBar.h"
#include "core_game/level_tool/CatalogueGenerator.h"
#include "core_game/level_tool/CatalogueValidator.h"
#include "core_game/level_tool/EndlessLevelGenerator.h"
#include "core_game/levels/LevelParser.h"
#include "core_game/solver/MagicSquareSolver.h"

namespace {

using namespace quendle::core_game;

// Validate alone returns this, for a broken catalogue or a faulty level. Unusable files, a string
// that is no level and exceptions give ExitUsage, so a caller can tell a bad catalogue from a run
// that could not do its work.
constexpr int ExitFault = 1;
constexpr int ExitUsage = 2;

// Binary mode keeps the bytes as they are, without newline translation. An empty file counts as
// read: the insertion that finds nothing marks content as failed, not file, and text becomes
// empty.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return !file.bad();
}

int Write(const levels::LevelCatalogue& catalogue, const std::string& out) {
    const std::string json = catalogue.ToJson();
    if (out.empty()) {
        std::cout << json;
        return 0;
    }
    // Written beside the target and renamed over it, so a failed run never leaves half a file.
    const std::string temporary = out + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << json;
        // The text may still sit in the stream's buffer, so it is flushed before the check; an
        // error met later, when the destructor closes the file, would go unnoticed. The inner
        // block closes the stream before the rename.
        if (!file.flush()) {
            std::cerr << "cannot write " << temporary << "\n";
            return ExitUsage;
        }
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0) {
        std::cerr << "cannot replace " << out << "\n";
        std::remove(temporary.c_str());
        return ExitUsage;
    }
    return 0;
}

// The bar draws on standard error because the catalogue itself may go to standard output. The
// callback holds bar by reference, so bar has to outlive the generation; with quiet no callback is
// set and the bar gets no updates.
int Generate(const level_tool::GeneratorSettings& settings, const std::string& out, bool quiet) {
    ProgressBar bar(stderr);
    level_tool::CatalogueGenerator::Progress progress;
    if (!quiet) {
        progress = [&bar](std::string_view phase, int done, int total) {
            bar.Update(phase, done, total);
        };
    }
    return Write(level_tool::CatalogueGenerator::Generate(settings, progress), out);
}

// Dereferences Parsed and Difficulty without a check, so the report must hold both. Validate calls
// it just for levels whose Ok() is true.
std::string Describe(const level_tool::LevelReport& report) {
    const levels::Level& level = *report.Parsed;
    const solver::Difficulty& d = *report.Difficulty;
    std::ostringstream line;
    line << level.Size << "x" << level.Size << ", " << level.EditableCount()
         << " empty, difficulty " << d.Score << " (line fills " << d.LineFills << ", deductions "
         << d.Deductions << ", guesses " << d.Guesses << ")";
    return line.str();
}

int Validate(const std::string& path, bool quiet) {
    std::string text;
    if (!ReadFile(path, text)) {
        std::cerr << "cannot read " << path << "\n";
        return ExitUsage;
    }
    // Counts valid levels by board size as the callback meets them. The map is ordered, so the
    // summary lists small sizes first: two 3x3 levels and ten 5x5 ones give "12 levels valid (2 of
    // 3x3, 10 of 5x5)".
    std::map<int, int> sizes;
    const level_tool::CatalogueReport report = level_tool::CatalogueValidator::Validate(
        text, [&](std::size_t index, const level_tool::LevelReport& level) {
            if (level.Ok()) {
                ++sizes[level.Parsed->Size];
                if (!quiet) {
                    std::cout << "level " << index + 1 << ": " << Describe(level) << "\n";
                }
            }
        });
    // The callback has already run by now, so lines for valid levels can stand on standard output
    // before a fault is reported here or below.
    if (report.CatalogueError) {
        std::cerr << path << ": " << levels::ToString(report.CatalogueError->Kind) << ": "
                  << report.CatalogueError->Reason << "\n";
        return ExitFault;
    }
    if (const auto faulty = report.FirstFaultyLevel()) {
        std::cerr << path << ": level " << *faulty + 1 << ": " << report.Levels[*faulty].Reason()
                  << "\n";
        return ExitFault;
    }
    std::cout << report.Levels.size() << " levels valid (";
    bool first = true;
    for (const auto& [size, count] : sizes) {
        std::cout << (first ? "" : ", ") << count << " of " << size << "x" << size;
        first = false;
    }
    std::cout << "), each with exactly one completion\n";
    return 0;
}

// The board holds its rows one after another and needs size * size numbers: with size 5, row 1 and
// column 2 are index 7.
void PrintBoard(const std::vector<int>& board, int size) {
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            std::printf("%3d", board[static_cast<std::size_t>(r * size + c)]);
        }
        std::printf("\n");
    }
}

int Solve(const std::string& text) {
    // A lone "!" stands for an editable cell whose number is not known yet.
    std::string filled;
    bool first = true;
    for (std::string_view token : levels::LevelParser::SplitTokens(text)) {
        filled += first ? "" : ",";
        // The 0 only gives the parser a number to read: the tokens 5, ! and !7 are joined as
        // "5,!0,!7". The solver later works from the givens.
        filled += token == "!" ? std::string("!0") : std::string(token);
        first = false;
    }
    const levels::ParseResult<levels::Level> parsed = levels::LevelParser::Parse(filled);
    if (!parsed) {
        std::cerr << "not a level: " << levels::ToString(parsed.Error().Kind) << ", "
                  << parsed.Error().Reason << "\n";
        return ExitUsage;
    }
    const levels::Level& level = parsed.Value();
    const solver::MagicSquareSolver solver(level.Size);
    solver::SolveOptions options;
    // Two completions are enough to tell none, one and several apart. A count of 2 is therefore
    // printed as "2 or more".
    options.Limit = 2;
    const solver::SolveResult result = solver.Solve(level.Givens(), options);
    std::printf("completions: %d%s (search nodes: %llu)\n", result.Count,
                result.Count == 2 ? " or more" : "", static_cast<unsigned long long>(result.Nodes));
    for (const std::vector<int>& completion : result.Completions) {
        std::printf("\n");
        PrintBoard(completion, level.Size);
        std::vector<bool> editable;
        // The flags come from the parsed level, so the printed string keeps the same cells
        // editable, now with the completion's numbers.
        for (const levels::LevelCell& cell : level.Cells) {
            editable.push_back(cell.Editable);
        }
        std::printf(
            "level: %s\n",
            levels::Level::FromSolution(level.Size, completion, editable).ToString().c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes, checks and solves the level catalogue of the magic squares game"};
    // Exactly one subcommand has to be given. The dispatch after the parse relies on this: when it
    // is not generate, validate or endless, it must be solve.
    app.require_subcommand(1);

    // CLI11 writes parsed values into these variables by reference, so they must outlive the
    // parse. Two subcommands each bind out and quiet, without a clash since one subcommand runs.
    level_tool::GeneratorSettings settings;
    std::string out;
    bool quiet = false;
    CLI::App* generate = app.add_subcommand("generate", "Write a catalogue made from a seed");
    generate->add_option("--seed", settings.Seed, "Seed; the same seed gives the same catalogue")
        ->required();
    generate->add_option("--out", out, "File to write (standard output when omitted)");
    generate->add_option("--levels", settings.LevelCount, "Number of levels")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    generate->add_flag("--quiet", quiet, "No progress bar");

    std::string path;
    CLI::App* validate = app.add_subcommand(
        "validate", "Check every level and print its difficulty; exit 1 at the first fault");
    validate->add_option("FILE", path, "Catalogue file")->required();
    validate->add_flag("--quiet", quiet, "Print only the summary or the fault");

    std::string levelText;
    CLI::App* solve = app.add_subcommand(
        "solve", "Count the completions of a level's givens (up to 2) and print them");
    solve
        ->add_option("LEVEL", levelText,
                     "Level string; \"!5\" or a lone \"!\" marks a cell to find")
        ->required();

    int endlessCount = 20;
    CLI::App* endless = app.add_subcommand(
        "endless", "Write endless levels 1..N, as the game makes them, in the catalogue format");
    endless->add_option("--count", endlessCount, "Number of endless levels, from level 1")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    endless->add_option("--out", out, "File to write (standard output when omitted)");

    // Returns from main on --help or a bad command line, with the exit code CLI11 chooses.
    CLI11_PARSE(app, argc, argv);
    try {
        if (*generate) {
            return Generate(settings, out, quiet);
        }
        if (*validate) {
            return Validate(path, quiet);
        }
        if (*endless) {
            return Write(level_tool::EndlessLevelGenerator().Catalogue(endlessCount), out);
        }
        return Solve(levelText);
    } catch (const std::exception& error) {
        std::cerr << "magic-levels: " << error.what() << "\n";
        return ExitUsage;
    }
}
