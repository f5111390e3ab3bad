/*
 * Checks the tutorial's built-in slide pictures against the arithmetic of magic squares, so that a
 * mistyped number, mark or caption fails a test. The tests walk the slides of each size through
 * TutorialSlides and compare a picture's numbers, its marks and its caption with one another. The
 * expected sums are computed here from the size instead of being read from the slides. Highlight
 * marks are checked against the numbers in the caption, odd and even marks against the parity of
 * the cells.
 */
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_game/tutorial/TutorialSlides.h"

namespace quendle::core_game::tutorial {
namespace {

// The numbers 1 to n² add up to n²(n² + 1) / 2, and n rows share that equally, giving n(n² + 1) /
// 2: 15 for size 3, 34 for size 4 and 65 for size 5. The product is always even, so the division
// loses nothing.
int MagicSum(int size) {
    return size * (size * size + 1) / 2;
}

// Compares sums only; repeated numbers are not looked for. The vector must hold at least size *
// size entries in row order, because the indexing is unchecked.
bool IsMagic(const std::vector<int>& numbers, int size) {
    const int sum = MagicSum(size);
    int diagonal = 0;
    int antiDiagonal = 0;
    for (int i = 0; i < size; ++i) {
        int row = 0;
        int column = 0;
        for (int j = 0; j < size; ++j) {
            row += numbers[static_cast<std::size_t>(i * size + j)];
            column += numbers[static_cast<std::size_t>(j * size + i)];
        }
        if (row != sum || column != sum) {
            return false;
        }
        diagonal += numbers[static_cast<std::size_t>(i * size + i)];
        // Steps from the top right corner to the bottom left one: for size 3 the indices are 2, 4
        // and 6.
        antiDiagonal += numbers[static_cast<std::size_t>(i * size + size - 1 - i)];
    }
    return diagonal == sum && antiDiagonal == sum;
}

// Returns each run of digits in reading order, so "2 + 7 + 6 = 15" gives 2, 7, 6, 15. Text without
// digits gives an empty vector.
std::vector<int> NumbersIn(const std::string& text) {
    std::vector<int> numbers;
    const std::regex number("[0-9]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it) {
        numbers.push_back(std::stoi(it->str()));
    }
    return numbers;
}

TEST(TutorialSlidesTest, EverySizeHasOnePictureAndOneTipPerSlide) {
    EXPECT_EQ(TutorialSlides::StepsFor(3), 2);
    EXPECT_EQ(TutorialSlides::StepsFor(4), 6);
    EXPECT_EQ(TutorialSlides::StepsFor(5), 1);
    EXPECT_EQ(TutorialSlides::StepsFor(7), 2) << "any other size is treated as 3x3";
    for (int size : {3, 4, 5}) {
        const int steps = TutorialSlides::StepsFor(size);
        EXPECT_EQ(static_cast<int>(TutorialSlides::LabelsFor(size).size()), steps);
        for (int slide = 0; slide < steps; ++slide) {
            const auto& picture = TutorialSlides::Picture(size, slide);
            EXPECT_EQ(picture.Size, size);
            EXPECT_EQ(picture.Numbers.size(), static_cast<std::size_t>(size * size));
            EXPECT_EQ(picture.Marks.size(), picture.Numbers.size());
            EXPECT_TRUE(IsMagic(picture.Numbers, size)) << size << " slide " << slide;
        }
        // Valid slides run from 0 to steps - 1, so steps is the first index that must be refused.
        EXPECT_THROW((void)TutorialSlides::Picture(size, steps), std::out_of_range);
    }
    EXPECT_EQ(TutorialSlides::LabelsFor(4)[5],
              "In 4x4 magic square there must be 2 odd and 2 even numbers in each row or "
              "column.\nNOT applied in diagonal.");
}

TEST(TutorialSlidesTest, HighlightedCellsAreTheNumbersTheCaptionAddsUp) {
    for (int size : {3, 4, 5}) {
        for (int slide = 0; slide < TutorialSlides::StepsFor(size); ++slide) {
            const auto& picture = TutorialSlides::Picture(size, slide);
            std::vector<int> highlighted;
            for (std::size_t i = 0; i < picture.Marks.size(); ++i) {
                if (picture.Marks[i] == SlideMark::Highlight) {
                    highlighted.push_back(picture.Numbers[i]);
                }
            }
            // A slide with no highlighted cell has no sum to compare.
            if (highlighted.empty()) {
                continue;
            }
            SCOPED_TRACE(picture.Caption);
            const auto captionNumbers = NumbersIn(picture.Caption);
            int sum = 0;
            for (int n : highlighted) {
                sum += n;
            }
            if (highlighted.size() == 1) {
                // The 3x3 centre: the caption names the centre number, which is 5.
                ASSERT_EQ(captionNumbers, std::vector<int>{5});
                EXPECT_EQ(highlighted[0], 5);
                // Index 4 is row 1, column 1 of a 3x3 grid stored row by row.
                EXPECT_EQ(picture.Marks[4], SlideMark::Highlight);
                continue;
            }
            // The caption lists the addends and then their sum, hence one number more than there
            // are highlighted cells. The addends must also stand in the row-by-row order in which
            // the cells were collected.
            ASSERT_EQ(captionNumbers.size(), highlighted.size() + 1);
            EXPECT_EQ(std::vector<int>(captionNumbers.begin(), captionNumbers.end() - 1),
                      highlighted);
            EXPECT_EQ(captionNumbers.back(), sum);
            EXPECT_EQ(sum, MagicSum(size));
        }
    }
}

TEST(TutorialSlidesTest, OddAndEvenMarksFollowTheNumbersTwoOfEachPerGroup) {
    int parityPictures = 0;
    for (int slide = 0; slide < TutorialSlides::StepsFor(4); ++slide) {
        const auto& picture = TutorialSlides::Picture(4, slide);
        int odd = 0;
        int even = 0;
        for (std::size_t i = 0; i < picture.Marks.size(); ++i) {
            if (picture.Marks[i] == SlideMark::Odd) {
                EXPECT_EQ(picture.Numbers[i] % 2, 1);
                ++odd;
            } else if (picture.Marks[i] == SlideMark::Even) {
                EXPECT_EQ(picture.Numbers[i] % 2, 0);
                ++even;
            }
        }
        if (odd + even == 0) {
            continue;
        }
        ++parityPictures;
        EXPECT_EQ(odd, even) << "slide " << slide;
        // Sixteen marks mean that the whole 4x4 square is marked. Each cell is then either odd or
        // even, so finding two odd cells in a line also proves two even ones. Diagonals are left
        // out, as the rule does not hold there.
        if (odd + even == 16) {
            for (int line = 0; line < 4; ++line) {
                int oddInRow = 0;
                int oddInColumn = 0;
                for (int j = 0; j < 4; ++j) {
                    oddInRow +=
                        picture.Marks[static_cast<std::size_t>(line * 4 + j)] == SlideMark::Odd;
                    oddInColumn +=
                        picture.Marks[static_cast<std::size_t>(j * 4 + line)] == SlideMark::Odd;
                }
                EXPECT_EQ(oddInRow, 2);
                EXPECT_EQ(oddInColumn, 2);
            }
        }
    }
    // Without this count the test would also pass if no slide carried any odd or even marks.
    EXPECT_EQ(parityPictures, 3) << "slides 2, 4 and 5 count odd and even numbers";
}

}  // namespace
}  // namespace quendle::core_game::tutorial
