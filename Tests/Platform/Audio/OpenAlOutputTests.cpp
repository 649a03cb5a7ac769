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
        const std::unique_ptr<OpenAlAudioDevice> device = OpenAlAudioDevice::Open();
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

TEST(OpenAlOutputTest, WaveWriterRecordsTheClip) {
    RunInFreshProcess([](std::ostream& problems) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("grove-wave-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::filesystem::path wave = folder / "out.wav";
        std::ofstream(folder / "alsoft.conf") << "[general]\nfrequency = 44100\nchannels = stereo\n"
                                                 "sample-type = int16\n[wave]\nfile = "
                                              << wave.string() << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);

        std::unique_ptr<OpenAlAudioDevice> device = OpenAlAudioDevice::Open();
        if (device == nullptr) {
            problems << "the wave writer opened no device\n";
            return;
        }
        const AudioDevice::Voice voice = device->Start(StartNow(Sine(1000, 0.1)));
        // The writer mixes at the pace of real time: 0.4 s of stereo 16-bit has the clip and some
        // silence after it.
        const auto written = [&] {
            std::error_code error;
            return std::filesystem::file_size(wave, error) >= 44 + 4 * Rate * 4 / 10 && !error;
        };
        if (!WaitFor(written)) {
            problems << "the wave writer wrote too little in " << Patience.count() << " s\n";
        }
        device->Update(0);
        if (device->Sounding(voice) != false) {
            problems << "the voice still sounds after its clip has been written\n";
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
        GroveTests::StereoMix mix(Rate);
        for (const std::int16_t sample : recorded->Samples()) {
            mix.Samples().push_back(static_cast<float>(sample) / 32768.0f);
        }
        const double onset = mix.Onset(0, 0.01);
        const double tone = mix.Amplitude(GroveTests::StereoMix::Left, 1000, onset + 0.02, onset + 0.07);
        const double after = mix.Peak(onset + 0.11, mix.Seconds());
        if (onset >= mix.Seconds() || tone < 0.3 * 0.25) {
            problems << "the tone is missing from the file (amplitude " << tone << ")\n";
        }
        if (after > 0.01) {
            problems << "the file is not silent after the clip (peak " << after << ")\n";
        }
    });
}

} // namespace
} // namespace Platform
