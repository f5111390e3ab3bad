/*
 * Measures the game's synthesized sounds, checks that the sound switch survives in a preference
 * store, and runs the mixer player on SDL's dummy driver and on a driver name SDL does not have.
 * The sample checks need no audio at all, while the player tests choose the driver through the
 * process environment. That makes order matter: the environment is set first, then the player is
 * built, and the device opens with the first sound played. Settings and player share one settings
 * object, so a switch flipped in a test reaches a player that already exists.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core_game/sound/MixerSoundPlayer.h"
#include "core_game/sound/SoundSettings.h"
#include "core_game/sound/SoundSynthesizer.h"
#include "engine/prefs/IPreferenceStore.h"
#include "support/RecordingLogger.h"

namespace quendle::core_game::sound {
namespace {

using engine::prefs::PreferenceWriteResult;

// Keeps integers only. A string that is set is dropped, so GetString answers with the caller's
// default whatever was stored before.
class MemoryPreferences final : public engine::prefs::IPreferenceStore {
public:
    std::string GetString(std::string_view, std::string_view defaultValue) const override {
        return std::string(defaultValue);
    }
    std::int64_t GetInt(std::string_view key, std::int64_t defaultValue) const override {
        const auto it = ints.find(std::string(key));
        return it == ints.end() ? defaultValue : it->second;
    }
    bool HasKey(std::string_view key) const override { return ints.contains(std::string(key)); }
    PreferenceWriteResult SetString(std::string_view, std::string_view) override { return {}; }
    PreferenceWriteResult SetInt(std::string_view key, std::int64_t value) override {
        ints[std::string(key)] = value;
        return {};
    }
    PreferenceWriteResult DeleteKey(std::string_view key) override {
        ints.erase(std::string(key));
        return {};
    }
    PreferenceWriteResult DeleteAll() override {
        ints.clear();
        return {};
    }
    PreferenceWriteResult Save() override { return {}; }
    bool HasUnsavedChanges() const override { return false; }

    std::map<std::string, std::int64_t> ints;
};

struct SoundShape {
    GameSound sound;
    float minSeconds;
    float maxSeconds;
};

TEST(SoundSynthesizerTest, EverySoundIsShortAudibleUnclippedAndStartsAndEndsInSilence) {
    const SoundShape shapes[] = {
        {GameSound::KeyPress, 0.02f, 0.08f},
        {GameSound::Correct, 0.2f, 0.5f},
        {GameSound::Wrong, 0.15f, 0.4f},
        {GameSound::Win, 0.5f, 1.2f},
    };
    // Lengths are compared in seconds, so the same bounds serve each rate: a key press of 0.02 to
    // 0.08 s is 441 to 1764 samples at 22050 Hz.
    for (int rate : {22050, 44100, 48000}) {
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::to_string(static_cast<int>(shape.sound)) + " at " +
                         std::to_string(rate));
            const auto samples = SoundSynthesizer::Synthesize(shape.sound, rate);
            const float seconds = static_cast<float>(samples.size()) / static_cast<float>(rate);
            EXPECT_GE(seconds, shape.minSeconds);
            EXPECT_LE(seconds, shape.maxSeconds);

            float peak = 0.0f;
            float largestStep = 0.0f;
            for (std::size_t i = 0; i < samples.size(); ++i) {
                peak = std::max(peak, std::fabs(samples[i]));
                if (i > 0) {
                    // The step between neighbouring samples is what the ear hears as a click, even
                    // where the peak is low, so it is tracked apart from the peak.
                    largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
                }
            }
            EXPECT_GT(peak, 0.1f) << "audible";
            EXPECT_LT(peak, 0.95f) << "headroom, no clipping";
            EXPECT_LT(largestStep, 0.3f) << "no jump that would click";
            EXPECT_LT(std::fabs(samples.front()), 0.01f);
            EXPECT_LT(std::fabs(samples.back()), 0.01f);
        }
    }
    EXPECT_THROW(SoundSynthesizer::Synthesize(GameSound::Win, 0), std::invalid_argument);
}

TEST(SoundSettingsTest, SoundIsOnUntilSwitchedOffAndTheSwitchIsStored) {
    auto store = std::make_shared<MemoryPreferences>();
    SoundSettings settings(store);
    EXPECT_TRUE(settings.IsSoundOn());

    settings.SetSoundOn(false);
    // A second settings object over the same store plays the next run. It would still report sound
    // on if the switch lived only in the first object.
    EXPECT_FALSE(SoundSettings(store).IsSoundOn()) << "a new run reads the stored switch";
    EXPECT_EQ(store->ints[SoundSettings::SoundEnabledKey], 0);

    settings.SetSoundOn(true);
    EXPECT_TRUE(settings.IsSoundOn());
}

/// Sets SDL's audio driver for one test and restores the environment after.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        // The old value is copied into a string before setenv runs, because setenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            _old = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        // An unset variable leaves the string empty, and so does one set to nothing; both end up
        // unset.
        if (_old.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
        }
    }

private:
    std::string _old;
};

TEST(MixerSoundPlayerTest, PlaysOnTheDummyDeviceOnlyWhileSoundIsOn) {
    // Declared before the player, so it is destroyed after it and the driver name holds for the
    // player's whole life.
    AudioDriverScope driver("dummy");
    auto store = std::make_shared<MemoryPreferences>();
    auto settings = std::make_shared<SoundSettings>(store);
    MixerSoundPlayer player(settings, std::make_shared<tests::RecordingLogger>());
    EXPECT_FALSE(player.HasAudioDevice()) << "the device opens with the first sound";

    for (GameSound sound :
         {GameSound::KeyPress, GameSound::Correct, GameSound::Wrong, GameSound::Win}) {
        EXPECT_TRUE(player.Play(sound)) << static_cast<int>(sound);
    }
    EXPECT_TRUE(player.HasAudioDevice());
    settings->SetSoundOn(false);
    EXPECT_FALSE(player.Play(GameSound::KeyPress));
}

TEST(MixerSoundPlayerTest, WithoutAnAudioDeviceThePlayerIsSilentAndSaysWhy) {
    AudioDriverScope driver("no-such-driver");
    auto logger = std::make_shared<tests::RecordingLogger>();
    MixerSoundPlayer player(std::make_shared<SoundSettings>(std::make_shared<MemoryPreferences>()),
                            logger);

    EXPECT_FALSE(player.Play(GameSound::Win));
    // The second attempt is here for the log: it must fail like the first without adding another
    // line.
    EXPECT_FALSE(player.Play(GameSound::KeyPress));
    EXPECT_FALSE(player.HasAudioDevice());
    const auto lines = logger->Lines();
    ASSERT_EQ(lines.size(), 1U) << "said once";
    EXPECT_NE(lines[0].message.find("No audio device"), std::string::npos);
}

TEST(MixerSoundPlayerTest, WithSoundOffNothingIsOpenedUntilSoundIsSwitchedOn) {
    AudioDriverScope driver("dummy");
    auto settings = std::make_shared<SoundSettings>(std::make_shared<MemoryPreferences>());
    settings->SetSoundOn(false);
    MixerSoundPlayer player(settings, std::make_shared<tests::RecordingLogger>());

    EXPECT_FALSE(player.Play(GameSound::KeyPress));
    EXPECT_FALSE(player.HasAudioDevice());
    // SDL's audio state belongs to the process, so this also needs the players of earlier tests to
    // have closed their audio.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U) << "sound off opens no audio";

    settings->SetSoundOn(true);
    EXPECT_TRUE(player.Play(GameSound::KeyPress));
    EXPECT_TRUE(player.HasAudioDevice());
}

}  // namespace
}  // namespace quendle::core_game::sound
