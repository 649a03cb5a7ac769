#include "Platform/Assets/AudioClip.h"
#include "Platform/Assets/WavReader.h"
#include "Platform/Audio/OpenAlAudioDevice.h"
#include "Platform/Core/LogCapture.h"
#include "Tests/Platform/Audio/StereoMix.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

// The real outputs of OpenAL Soft: the default device as the game opens it. OpenAL Soft reads its
// drivers and configuration once a process, at its first call, so each case runs in a fresh process
// of its own (gtest's "threadsafe" death-test style starts the test program anew) with its
// environment set before that call. The case's checks run there and come back as its exit code and
// what it wrote.
//
// These are the only tests that wait on the wall clock: a sound card's clock is real. They wait by
// watching the device (or the file it writes), never for a fixed time, and sounds are short.

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Patience = std::chrono::seconds(10);
constexpr int Rate = 44100;

// In the fresh process: the problems found by `check`, written out, become exit code 1.
template <typename Check>
[[noreturn]] void ExitWithProblemsOf(Check check) {
    std::ostringstream problems;
    check(problems);
    const std::string said = problems.str();
    std::cerr << said;
    std::exit(said.empty() ? 0 : 1);
}

template <typename Check>
void RunInFreshProcess(Check check) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithProblemsOf(check), ::testing::ExitedWithCode(0), "");
}

std::shared_ptr<const AudioClip> Sine(double frequency, double seconds) {
    return std::make_shared<AudioClip>("Sounds/Beep", 1, Rate,
                                       GroveTests::SineSamples(frequency, seconds, 0.25, Rate));
}

VoiceStart StartNow(std::shared_ptr<const AudioClip> clip) {
    VoiceStart start;
    start.Clip = std::move(clip);
    return start;
}

// Waits for `done`, looking again every few milliseconds; false when patience ran out.
template <typename Done>
bool WaitFor(Done done) {
    const auto deadline = Clock::now() + Patience;
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(OpenAlOutputTest, NoDeviceLeavesTheGameSilentWithOneWarning) {
    RunInFreshProcess([](std::ostream& problems) {
        setenv("ALSOFT_DRIVERS", "nonexistent", 1);
        LogCapture log;
        if (OpenAlAudioDevice::Open() != nullptr) {
            problems << "a device opened with no driver to open it\n";
        }
        if (log.Count(LogLevel::Warning) != 1 || log.Entries().size() != 1) {
            problems << "expected one warning, and nothing else, in the log; it holds "
                     << log.Entries().size() << " lines\n";
        }
        if (!log.Contains(LogLevel::Warning, "No sound device could be opened; the game plays silent")) {
            problems << "the warning does not say that the game plays silent\n";
        }
    });
}

TEST(OpenAlOutputTest, NullDriverPlaysSilentlyInRealTime) {
    RunInFreshProcess([](std::ostream& problems) {
        setenv("ALSOFT_DRIVERS", "null", 1);
        LogCapture log;
        const std::unique_ptr<OpenAlAudioDevice> device = OpenAlAudioDevice::Open();
        if (log.Count(LogLevel::Warning) != 1 ||
            !log.Contains(LogLevel::Warning,
                          "The sound device is OpenAL Soft's null output; the game plays silent")) {
            problems << "the null output is not told once as silent\n";
        }
        if (device == nullptr) {
            problems << "the null driver opened no device\n";
            return;
        }
        const AudioDevice::Voice voice = device->Start(StartNow(Sine(1000, 0.05)));
        if (device->Sounding(voice) != true) {
            problems << "the voice does not sound once started\n";
        }
        // The voice ends by the device's own clock, which the updates notice.
        if (!WaitFor([&] {
                device->Update(0);
                return device->Sounding(voice) == false;
            })) {
            problems << "the voice still sounds long after its clip's length\n";
        }
    });
}

// The file's samples, full scale ±1.
GroveTests::StereoMix MixOf(const AudioClip& recorded) {
    GroveTests::StereoMix mix(recorded.SampleRate());
    mix.Samples().reserve(recorded.Samples().size());
    for (const std::int16_t sample : recorded.Samples()) {
        mix.Samples().push_back(static_cast<float>(sample) / 32768.0f);
    }
    return mix;
}

// A clip from 0 s, a one-shot over it from 0.1 s and a start delayed to 0.35 s, with game time
// taken from the wall clock as a real frame loop would. The writer's clock and the loop's differ by
// its mixing period and the loop's pace, so times are checked with a few tens of milliseconds to
// spare.
TEST(OpenAlOutputTest, WaveWriterRecordsAClipAOneShotOverItAndADelayedStart) {
    RunInFreshProcess([](std::ostream& problems) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("grove-wave-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::filesystem::path wave = folder / "out.wav";
        std::ofstream(folder / "alsoft.conf") << "[general]\nfrequency = 44100\nchannels = stereo\n"
                                                 "sample-type = int16\nperiod_size = 256\n[wave]\nfile = "
                                              << wave.string() << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);

        std::unique_ptr<OpenAlAudioDevice> device = OpenAlAudioDevice::Open();
        if (device == nullptr) {
            problems << "the wave writer opened no device\n";
            return;
        }
        const auto began = Clock::now();
        const auto gameTime = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
        const AudioDevice::Voice clip = device->Start(StartNow(Sine(600, 0.3)));
        VoiceStart delayed = StartNow(Sine(1000, 0.15));
        delayed.DelaySamples = 15435;
        delayed.StartTime = 0.35;
        device->Start(delayed);
        bool oneShotStarted = false;
        // 0.8 s of stereo 16-bit holds all three and some silence after them.
        const auto written = [&] {
            const double now = gameTime();
            device->Update(now);
            if (!oneShotStarted && now >= 0.1) {
                VoiceStart oneShot = StartNow(Sine(1500, 0.3));
                oneShot.OneShot = true;
                oneShot.RequestTime = oneShot.StartTime = now;
                device->Start(oneShot);
                oneShotStarted = true;
            }
            std::error_code error;
            return std::filesystem::file_size(wave, error) >= 44 + 4 * Rate * 8 / 10 && !error;
        };
        if (!WaitFor(written)) {
            problems << "the wave writer wrote too little in " << Patience.count() << " s\n";
        }
        if (device->Sounding(clip) != false) {
            problems << "the clip still sounds after it has been written\n";
        }
        // Closing the device completes the file.
        device.reset();

        const std::shared_ptr<AudioClip> recorded = WavReader::Read(wave, wave.string(), "Recorded", true);
        std::filesystem::remove_all(folder);
        if (recorded->Channels() != 2 || recorded->SampleRate() != Rate) {
            problems << "the file has " << recorded->Channels() << " channels at " << recorded->SampleRate()
                     << " Hz\n";
            return;
        }
        const GroveTests::StereoMix mix = MixOf(*recorded);
        // Time 0 of the game is where the clip begins in the file.
        const double zero = mix.Onset(0, 0.01);
        const auto level = [&](double frequency, double from) {
            return mix.Amplitude(GroveTests::StereoMix::Left, frequency, zero + from, zero + from + 0.05);
        };
        constexpr double Heard = 0.3 * 0.25;
        constexpr double Silent = 0.01 * 0.25;
        struct Expectation {
            const char* What;
            double Frequency;
            double From;
            bool Sounds;
        };
        const Expectation expectations[] = {
            {"the clip", 600, 0.02, true},
            {"the one-shot before its time", 1500, 0.0, false},
            {"the clip under the one-shot", 600, 0.2, true},
            {"the one-shot over the clip", 1500, 0.2, true},
            {"the clip after its end", 600, 0.36, false},
            {"the delayed start before its time", 1000, 0.0, false},
            {"the delayed start before its time", 1000, 0.25, false},
            {"the delayed start", 1000, 0.42, true},
            {"the delayed start after its end", 1000, 0.62, false},
        };
        if (zero >= mix.Seconds()) {
            problems << "the file is silent\n";
            return;
        }
        for (const Expectation& expected : expectations) {
            const double heard = level(expected.Frequency, expected.From);
            if (expected.Sounds ? heard < Heard : heard > Silent) {
                problems << expected.What << ": amplitude " << heard << " at " << expected.From << " s\n";
            }
        }
    });
}

} // namespace
} // namespace Platform
