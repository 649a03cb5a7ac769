/*
 * Loads texts, pictures and sounds through an AssetLoader, with the whole suite run once per
 * decode mode. The mode is the test parameter: it goes into the fixture's loader, and Decoding()
 * turns it into what a test may expect. Sizes, formats and lengths must come out the same in both
 * modes, while pixels and samples are compared only under Full and must be empty or refused under
 * HeaderOnly. The fixture's loader reads the shared asset folder; the test of WAV encodings writes
 * its own files first and then opens a second loader over them.
 */
#include "Tests/Platform/Assets/AssetTestFiles.h"
#include "Tests/Platform/Assets/AssetTestTypes.h"
#include "Tests/Platform/Assets/DecodeModePrinter.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Core/LogCapture.h"

#include <algorithm>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Platform;
using namespace AssetTests;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Mode = AssetLoader::DecodeMode;

// GoogleTest appends the returned text to the test's name, so it has to be unique for each mode
// and made of letters, digits or underscores.
std::string ModeName(const ::testing::TestParamInfo<Mode>& info) {
    return info.param == Mode::Full ? "Full" : "HeaderOnly";
}

class MediaAssetTest : public ::testing::TestWithParam<Mode> {
protected:
    bool Decoding() const { return GetParam() == Mode::Full; }

    // GoogleTest sets the parameter before it constructs the fixture, so a member initialiser may
    // already read it.
    AssetLoader loader{FixtureAssets(), GetParam()};
    LogCapture log;
};

} // namespace

TEST_P(MediaAssetTest, TextIsUtf8WithoutItsByteOrderMark) {
    ASSERT_NE(loader.Load<TextAsset>("Texts/Hello"), nullptr);
    EXPECT_EQ(loader.Load<TextAsset>("Texts/Hello")->Text(), "Hello, world\n");
    ASSERT_NE(loader.Load<TextAsset>("Texts/Bom"), nullptr);
    // The literal is cut in two before the "e" because a hex escape takes in every hex digit that
    // follows: "\x9Fe" would be read as one number too large for a char. The line ends are
    // expected as CR LF, just as they are stored.
    EXPECT_EQ(loader.Load<TextAsset>("Texts/Bom")->Text(), "Gr\xC3\xBC\xC3\x9F"
                                                           "e\r\nzwei\r\n");
}

TEST_P(MediaAssetTest, SpriteHasItsSizeAndItsPixelsWhenDecoded) {
    auto checker = loader.Load<Sprite>("Sprites/Checker");
    ASSERT_NE(checker, nullptr) << loader.LastError();
    EXPECT_EQ(checker->Width(), 3);
    EXPECT_EQ(checker->Height(), 2);
    EXPECT_EQ(checker->Decoded(), Decoding());
    // Without pixels even (0, 0), which lies inside the picture, has to throw. The early return
    // keeps the pixel checks below away from a picture that would throw on them.
    if (!Decoding()) {
        EXPECT_TRUE(checker->Pixels().empty());
        EXPECT_THROW(checker->Pixel(0, 0), GameError);
        return;
    }
    // Four values a pixel, 24 in all for 3 by 2.
    EXPECT_EQ(checker->Pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(checker->Pixel(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(checker->Pixel(2, 0), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(checker->Pixel(1, 1), glm::u8vec4(128, 128, 128, 128));
    EXPECT_EQ(checker->Pixel(2, 1), glm::u8vec4(0, 0, 0, 0));
    // Columns run from 0 to 2, so x = 3 is the first one outside. It must throw rather than run on
    // into the next row.
    EXPECT_THROW(checker->Pixel(3, 0), GameError);

    // A grey picture without alpha becomes opaque RGBA.
    auto grey = loader.Load<Sprite>("Sprites/Grey");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->Pixel(1, 0), glm::u8vec4(64, 64, 64, 255));
    EXPECT_EQ(grey->Pixel(1, 1), glm::u8vec4(255, 255, 255, 255));
}

TEST_P(MediaAssetTest, WavClipHasItsFormatLengthAndSamples) {
    auto ramp = loader.Load<AudioClip>("Sounds/Ramp");
    ASSERT_NE(ramp, nullptr) << loader.LastError();
    EXPECT_EQ(ramp->Channels(), 2);
    EXPECT_EQ(ramp->SampleRate(), 8000);
    EXPECT_EQ(ramp->Frames(), 800);
    // 800 frames at 8000 a second last 0.1 s. The length counts frames, not samples, so the two
    // channels do not double it.
    EXPECT_DOUBLE_EQ(ramp->Length(), 0.1);
    EXPECT_EQ(ramp->Decoded(), Decoding());
    if (Decoding()) {
        // Samples are interleaved, left before right: 800 frames of 2 channels make 1600 values,
        // and frame n sits at 2n and 2n + 1. The ramp climbs by 40 a frame on the left and falls
        // by 40 on the right, so the last value is -31960, still within 16 bits.
        ASSERT_EQ(ramp->Samples().size(), 1600u);
        EXPECT_EQ(ramp->Samples()[20], 400);  // frame 10, left
        EXPECT_EQ(ramp->Samples()[21], -400); // frame 10, right
        EXPECT_EQ(ramp->Samples()[1599], -799 * 40);
    } else {
        EXPECT_TRUE(ramp->Samples().empty());
    }
}

TEST_P(MediaAssetTest, OggClipHasItsFormatLengthAndSamples) {
    auto tone = loader.Load<AudioClip>("Sounds/Tone");
    ASSERT_NE(tone, nullptr) << loader.LastError();
    EXPECT_EQ(tone->Channels(), 1);
    EXPECT_EQ(tone->SampleRate(), 22050);
    // Both roads agree on the length: the header's last granule position and the decoder's count.
    EXPECT_EQ(tone->Frames(), 11025);
    EXPECT_DOUBLE_EQ(tone->Length(), 0.5);
    EXPECT_EQ(tone->Decoded(), Decoding());
    if (Decoding()) {
        ASSERT_EQ(tone->Samples().size(), 11025u);
        // A 440 Hz sine at about a third of full scale: loud, and crossing zero about 440 times.
        const auto [low, high] = std::ranges::minmax(tone->Samples());
        // A third of full scale is about 10900; the bound of 9000 leaves room for what lossy
        // coding changes.
        EXPECT_GT(high, 9000);
        EXPECT_LT(low, -9000);
        int crossings = 0;
        for (std::size_t i = 1; i < tone->Samples().size(); ++i) {
            // A zero counts as not negative, so a wave that passes through an exact zero is
            // counted once, not twice. Half a second of 440 Hz is 220 periods with two crossings
            // each, which gives the 440 expected below.
            crossings += (tone->Samples()[i - 1] < 0) != (tone->Samples()[i] < 0);
        }
        EXPECT_NEAR(crossings, 440, 20);
    } else {
        EXPECT_TRUE(tone->Samples().empty());
    }
}

TEST_P(MediaAssetTest, WavEncodingsBecomeSixteenBitSamples) {
    const auto floats = [](std::initializer_list<float> values) {
        std::string bytes;
        for (float value : values) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            bytes += Little32(bits);
        }
        return bytes;
    };
    // The low half goes first, so that the eight bytes stand in little-endian order like those of
    // the floats.
    const auto doubles = [](std::initializer_list<double> values) {
        std::string bytes;
        for (double value : values) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            bytes +=
                Little32(static_cast<std::uint32_t>(bits)) + Little32(static_cast<std::uint32_t>(bits >> 32));
        }
        return bytes;
    };
    struct Case {
        const char* Name;
        WavFormat Format;
        std::string Data;
        std::vector<std::int16_t> Samples;
    };
    // Expected values follow from the scaling. Eight-bit samples are centred on 128: 0xFF gives
    // (255 - 128) * 256 = 32512. Wider integers drop their low bits: the bytes FF 34 12 are
    // 0x1234FF and leave 0x1234. Floats are multiplied by 32767 and rounded: 0.5 gives 16383.5 and
    // so 16384, while 2.0 is clamped to 32767. That is why -1.0 ends at -32767 and not at -32768.
    const Case cases[] = {
        {"8-bit unsigned", {1, 1, 8000, 8, false}, std::string("\x00\x80\xFF", 3), {-32768, 0, 32512}},
        {"16-bit",
         {1, 1, 8000, 16, false},
         Little16(0x8000) + Little16(0x7FFF) + Little16(5),
         {-32768, 32767, 5}},
        {"24-bit keeps the top bits",
         {1, 1, 8000, 24, false},
         std::string("\xFF\x34\x12\x00\x00\x80", 6),
         {0x1234, -32768}},
        {"32-bit keeps the top bits",
         {1, 1, 8000, 32, false},
         Little32(0x12345678) + Little32(0xFFFF0000),
         {0x1234, -1}},
        {"float, clamped", {3, 1, 8000, 32, false}, floats({0.5f, -1.0f, 2.0f}), {16384, -32767, 32767}},
        {"double", {3, 1, 8000, 64, false}, doubles({-0.5, 0.0}), {-16384, 0}},
        {"extensible 16-bit stereo",
         {1, 2, 44100, 16, true},
         Little16(1) + Little16(2) + Little16(3) + Little16(4),
         {1, 2, 3, 4}},
        {"extensible float", {3, 1, 8000, 32, true}, floats({0.25f}), {8192}},
    };
    TempAssetFolder folder;
    // The extra chunk states a length of 3 but takes up 4 bytes, since RIFF pads chunks to an even
    // size without counting the pad. A reader that skipped only 3 would look for the data chunk
    // one byte too early.
    for (const Case& c : cases) {
        // A chunk before the data is skipped.
        folder.Write(std::string("Wav/") + c.Name + ".wav",
                     Wav(c.Format, c.Data, "LIST" + Little32(3) + std::string("abc\0", 4)));
    }
    AssetLoader wavs(folder.Root(), GetParam());
    for (const Case& c : cases) {
        auto clip = wavs.Load<AudioClip>(std::string("Wav/") + c.Name);
        ASSERT_NE(clip, nullptr) << c.Name << ": " << wavs.LastError();
        EXPECT_EQ(clip->Channels(), c.Format.Channels) << c.Name;
        EXPECT_EQ(clip->SampleRate(), static_cast<int>(c.Format.Rate)) << c.Name;
        // Checked in both modes, so the header alone must yield the count: four samples in stereo
        // are two frames.
        EXPECT_EQ(clip->Frames(), static_cast<std::int64_t>(c.Samples.size() / c.Format.Channels)) << c.Name;
        if (Decoding()) {
            EXPECT_THAT(clip->Samples(), ElementsAreArray(c.Samples)) << c.Name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, MediaAssetTest, ::testing::Values(Mode::Full, Mode::HeaderOnly),
                         ModeName);
