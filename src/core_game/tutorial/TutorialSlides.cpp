/*
 * Holds the tutorial's fixed texts and example pictures and hands out references to them by board
 * size. Picture takes the list of a size from Pictures, checks the slide number and returns the
 * entry, whose marks were built from cell indices or from the parity of the numbers. Step counts,
 * labels and pictures are separate tables matched only by slide index, so adding or removing a
 * slide means changing all of them, and the step constants in TutorialPopup too.
 */
#include "core_game/tutorial/TutorialSlides.h"

#include <stdexcept>
#include <string>

namespace quendle::core_game::tutorial {
namespace {

using M = SlideMark;

// The example squares the pictures show.
const std::vector<int> Square3x3 = {2, 7, 6, 9, 5, 1, 4, 3, 8};
// The mark indices and captions in Pictures depend on this order: cells 5, 6, 9 and 10 are the
// centre and hold 10, 11, 6 and 7.
const std::vector<int> Square4x4 = {16, 3, 2, 13, 5, 10, 11, 8, 9, 6, 7, 12, 4, 15, 14, 1};
const std::vector<int> Square5x5 = {17, 24, 1,  8,  15, 23, 5, 7,  14, 16, 4, 6, 13,
                                    20, 22, 10, 12, 19, 21, 3, 11, 18, 25, 2, 9};

std::vector<SlideMark> Plain(int size) {
    return std::vector<SlideMark>(static_cast<std::size_t>(size * size), M::Plain);
}

// Cells are row-major indices used without a range check, so they must lie below size * size; {0,
// 3, 12, 15} on size 4 marks the corners.
std::vector<SlideMark> Marked(int size, std::initializer_list<int> cells, SlideMark mark) {
    auto marks = Plain(size);
    for (int cell : cells) {
        marks[static_cast<std::size_t>(cell)] = mark;
    }
    return marks;
}

/// Odd or even on the listed cells (every cell when the list is empty), `rest` elsewhere.
std::vector<SlideMark> Parity(const std::vector<int>& numbers, std::initializer_list<int> cells,
                              SlideMark rest) {
    // In Square4x4 cells 4 to 7 hold 5, 10, 11 and 8, so they become Odd, Even, Odd, Even and the
    // other twelve keep `rest`.
    std::vector<SlideMark> marks(numbers.size(), rest);
    auto mark = [&](std::size_t i) { marks[i] = numbers[i] % 2 != 0 ? M::Odd : M::Even; };
    if (cells.size() == 0) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            mark(i);
        }
    } else {
        for (int cell : cells) {
            mark(static_cast<std::size_t>(cell));
        }
    }
    return marks;
}

const std::vector<std::string> Labels3x3 = {
    "In 3x3 magic square the sum is 15.",
    "In 3x3 magic square the center number must be 5.",
};
const std::vector<std::string> Labels4x4 = {
    "In 4x4 magic square the sum is 34.",
    "In 4x4 magic square the sum of corner numbers must be 34.",
    "In 4x4 magic square there must be 2 odd and 2 even numbers.",
    "In 4x4 magic square the sum of center numbers must be 34.",
    "In 4x4 magic square must be 2 odd and 2 even numbers in center numbers.",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one text, split to fit the line
    "In 4x4 magic square there must be 2 odd and 2 even numbers in each row or column.\nNOT "
    "applied in diagonal.",
};
const std::vector<std::string> Labels5x5 = {
    "In 5x5 magic square the sum is 65.",
};

// The first call builds the lists of all three sizes, whichever size it asks for, and they stay in
// place until the program ends, so references into them remain valid.
const std::vector<TutorialSlide>& Pictures(int size) {
    static const std::vector<TutorialSlide> pictures3x3 = {
        {3, Square3x3, Marked(3, {0, 1, 2}, M::Highlight), "2 + 7 + 6 = 15"},
        {3, Square3x3, Marked(3, {4}, M::Highlight), "center = 5"},
    };
    static const std::vector<TutorialSlide> pictures4x4 = {
        {4, Square4x4, Marked(4, {0, 1, 2, 3}, M::Highlight), "16 + 3 + 2 + 13 = 34"},
        {4, Square4x4, Marked(4, {0, 3, 12, 15}, M::Highlight), "16 + 13 + 4 + 1 = 34"},
        {4, Square4x4, Parity(Square4x4, {4, 5, 6, 7}, M::Plain), "5, 11 odd   10, 8 even"},
        {4, Square4x4, Marked(4, {5, 6, 9, 10}, M::Highlight), "10 + 11 + 6 + 7 = 34"},
        {4, Square4x4, Parity(Square4x4, {5, 6, 9, 10}, M::Plain), "11, 7 odd   10, 6 even"},
        {4, Square4x4, Parity(Square4x4, {}, M::Plain), "every row and column: 2 odd, 2 even"},
    };
    static const std::vector<TutorialSlide> pictures5x5 = {
        {5, Square5x5, Marked(5, {0, 1, 2, 3, 4}, M::Highlight), "17 + 24 + 1 + 8 + 15 = 65"},
    };
    switch (size) {
        case 4:
            return pictures4x4;
        case 5:
            return pictures5x5;
        default:
            return pictures3x3;
    }
}

}  // namespace

// The fallback to 3x3 is repeated in LabelsFor and Pictures; the three must agree, or an unlisted
// size would get a count that does not fit its tips and pictures.
int TutorialSlides::StepsFor(int size) {
    switch (size) {
        case 4:
            return Steps4x4;
        case 5:
            return Steps5x5;
        default:
            return Steps3x3;
    }
}

const std::vector<std::string>& TutorialSlides::LabelsFor(int size) {
    switch (size) {
        case 4:
            return Labels4x4;
        case 5:
            return Labels5x5;
        default:
            return Labels3x3;
    }
}

const TutorialSlide& TutorialSlides::Picture(int size, int slide) {
    const auto& pictures = Pictures(size);
    // An unlisted size has already become the 3x3 list here, so its slides 0 and 1 are valid; the
    // message names the size as it was passed.
    if (slide < 0 || static_cast<std::size_t>(slide) >= pictures.size()) {
        throw std::out_of_range("the " + std::to_string(size) + "x" + std::to_string(size) +
                                " tutorial has no slide " + std::to_string(slide));
    }
    return pictures[static_cast<std::size_t>(slide)];
}

}  // namespace quendle::core_game::tutorial
