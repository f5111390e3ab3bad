/*
 * Checks how the statistics survive between runs of the game. Services built in one test share a
 * memory storage, so a second NewService call plays the part of the next run and sees just what
 * the earlier one stored. Recording and Clear write to the storage at once, while Cleanup changes
 * memory alone. Text that cannot be read yields empty statistics and a warning.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core_game/statistics/StatisticsService.h"
#include "logger/LogLevel.h"
#include "support/MemoryStorage.h"
#include "support/RecordingLogger.h"

namespace quendle::core_game::statistics {
namespace {

class StatisticsServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<StatisticsService> NewService() {
        return std::make_shared<StatisticsService>(storage, logger);
    }

    std::shared_ptr<tests::MemoryStorage> storage = std::make_shared<tests::MemoryStorage>();
    std::shared_ptr<tests::RecordingLogger> logger =
        std::make_shared<tests::RecordingLogger>(logger::LogLevel::Trace);
};

TEST_F(StatisticsServiceTest, EveryRecordIsWrittenAtOnceAndReadByTheNextRun) {
    auto first = NewService();
    first->RecordWin(4, 80.5);
    first->RecordFailedCheck();
    first->RecordWin(4, 100);
    first->RecordWin(3, 12);
    // The run goes 1, then 0 at the failed check. The next win belongs to the failed level and
    // adds nothing, and the win on size 3 makes it 1 again. Times stay in the order they were
    // recorded.
    EXPECT_EQ(storage->values.at("Statistics"),
              R"({"WinSeconds":{"3":[12.0],"4":[80.5,100.0]},"CurrentRun":1,"LongestRun":1,)"
              R"("LevelFailed":false})");

    auto next = NewService();
    EXPECT_EQ(next->Current().Won(4), 2);
    EXPECT_EQ(next->Current().MedianSeconds(4), 90.25);
    EXPECT_EQ(next->Current().CurrentRun(), 1);
    EXPECT_EQ(storage->values.count("UserData"), 0U) << "the progress is left as it is";
}

TEST_F(StatisticsServiceTest, AFailedCheckIsKeptAcrossARestartOfItsLevel) {
    // This service is gone at the end of the statement, so the flag can reach the next one only
    // through the storage.
    NewService()->RecordFailedCheck();
    auto next = NewService();
    next->RecordWin(3, 30);
    EXPECT_EQ(next->Current().CurrentRun(), 0);
}

TEST_F(StatisticsServiceTest, NothingOrADamagedTextGivesEmptyStatistics) {
    EXPECT_EQ(NewService()->Current().Won(3), 0);
    EXPECT_TRUE(logger->Lines().empty());

    // Three kinds of damage: no JSON at all, JSON of the wrong shape, and a known key holding the
    // wrong type. Each costs one warning, whereas an absent record above logs nothing.
    for (const char* damaged : {"not json", "[1,2]", R"({"WinSeconds":{"3":"fast"}})"}) {
        storage->values["Statistics"] = damaged;
        auto service = NewService();
        EXPECT_EQ(service->Current().Won(3), 0) << damaged;
        EXPECT_EQ(storage->values["Statistics"], damaged) << "left until the next record";
    }
    EXPECT_EQ(logger->TextsAt(logger::LogLevel::Warning).size(), 3U);
}

TEST_F(StatisticsServiceTest, AnOlderRecordWithoutTheFailedLevelFlagLoads) {
    storage->values["Statistics"] = R"({"WinSeconds":{"5":[300]},"CurrentRun":2,"LongestRun":4})";
    auto service = NewService();
    EXPECT_EQ(service->Current().Won(5), 1);
    // The absent flag reads as no failed level, so this win extends the run from 2 to 3. That is
    // still below the stored longest run of 4.
    service->RecordWin(5, 100);
    EXPECT_EQ(service->Current().CurrentRun(), 3);
    EXPECT_EQ(service->Current().LongestRun(), 4);
}

TEST_F(StatisticsServiceTest, ClearEmptiesTheStatisticsAndWritesThemSo) {
    auto service = NewService();
    service->RecordWin(4, 50);
    service->RecordFailedCheck();
    service->Clear();
    EXPECT_EQ(service->Current().Won(4), 0);
    EXPECT_EQ(NewService()->Current().Won(4), 0);
    // Had the failed check survived Clear in the storage, this win would count for no run and the
    // next line would read 0.
    NewService()->RecordWin(3, 5);
    EXPECT_EQ(NewService()->Current().CurrentRun(), 1) << "no failed level is left behind";
}

TEST_F(StatisticsServiceTest, TheDeletionEmptiesTheStatisticsInMemoryWithoutWriting) {
    auto service = NewService();
    service->RecordWin(3, 10);
    const std::string stored = storage->values.at("Statistics");
    service->Cleanup();
    EXPECT_EQ(service->Current().Won(3), 0);
    EXPECT_EQ(service->Current().LongestRun(), 0);
    EXPECT_EQ(storage->values.at("Statistics"), stored);
}

}  // namespace
}  // namespace quendle::core_game::statistics
