/*
 * Builds each sound as a list of notes and mixes them into one float buffer. Synthesize checks the
 * rate, NotesOf picks the notes, and Render sizes the buffer to the last note's end, adds every
 * note at its own offset and finally clamps the sum.
 */
#include "core_game/sound/SoundSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace quendle::core_game::sound {
namespace {

/// One tone: a sine with a quieter octave above it, a short attack and an exponential decay.
struct Note {
    float startSeconds;
    float durationSeconds;
    float frequency;
    float endFrequency;  // the pitch glides linearly to this one
    float amplitude;
    float decayPerSecond;
};

constexpr float AttackSeconds = 0.004f;
constexpr float ReleaseSeconds = 0.006f;

std::vector<float> Render(const std::vector<Note>& notes, int sampleRate) {
    float total = 0.0f;
    for (const Note& note : notes) {
        // The latest end counts, not the sum of lengths, as notes may overlap: for Correct it is
        // max(0.16, 0.09 + 0.30) = 0.39 s.
        total = std::max(total, note.startSeconds + note.durationSeconds);
    }
    const auto rate = static_cast<float>(sampleRate);
    std::vector<float> samples(static_cast<std::size_t>(std::ceil(total * rate)), 0.0f);
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(note.startSeconds * rate);
        const auto count = static_cast<std::size_t>(note.durationSeconds * rate);
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float glide =
                note.frequency + (note.endFrequency - note.frequency) * (t / note.durationSeconds);
            // Phase is accumulated sample by sample, so a gliding pitch bends without jumps in the
            // wave; KeyPress passes 1250 Hz halfway from 1320 to 1180.
            phase += 2.0 * std::numbers::pi * static_cast<double>(glide) / rate;
            const float attack = std::min(1.0f, t / AttackSeconds);
            // Falls to 0 over the last 6 ms whatever level the decay has left; 3 ms before the end
            // it is 0.5.
            const float release = std::min(1.0f, (note.durationSeconds - t) / ReleaseSeconds);
            const float envelope = attack * release * std::exp(-note.decayPerSecond * t);
            const auto tone = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2.0 * phase));
            // The tone cannot exceed 1.3, the sine's 1 plus the octave's 0.3, so dividing by it
            // makes amplitude the cap of the note's peak.
            samples[first + i] += note.amplitude * envelope * tone / 1.3f;
        }
    }
    for (float& sample : samples) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    return samples;
}

std::vector<Note> NotesOf(GameSound sound) {
    switch (sound) {
        case GameSound::KeyPress:
            return {{0.0f, 0.045f, 1320.0f, 1180.0f, 0.22f, 60.0f}};
        case GameSound::Correct:
            return {{0.0f, 0.16f, 659.25f, 659.25f, 0.30f, 14.0f},
                    {0.09f, 0.30f, 987.77f, 987.77f, 0.30f, 9.0f}};
        case GameSound::Wrong:
            return {{0.0f, 0.26f, 196.0f, 147.0f, 0.38f, 7.0f},
                    {0.0f, 0.26f, 207.65f, 155.0f, 0.20f, 7.0f}};
        case GameSound::Win:
            return {{0.00f, 0.18f, 523.25f, 523.25f, 0.26f, 8.0f},
                    {0.11f, 0.18f, 659.25f, 659.25f, 0.26f, 8.0f},
                    {0.22f, 0.18f, 783.99f, 783.99f, 0.26f, 8.0f},
                    {0.33f, 0.55f, 1046.50f, 1046.50f, 0.30f, 4.0f}};
    }
    // Reached only by a value cast from outside the enumerators, since each of them returns above.
    throw std::invalid_argument("unknown game sound");
}

}  // namespace

std::vector<float> SoundSynthesizer::Synthesize(GameSound sound, int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        throw std::invalid_argument("sample rate out of range: " + std::to_string(sampleRate));
    }
    return Render(NotesOf(sound), sampleRate);
}

}  // namespace quendle::core_game::sound
