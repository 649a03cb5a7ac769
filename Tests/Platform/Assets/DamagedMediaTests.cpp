/*
 * Feeds damaged PNG and Ogg Vorbis bytes to the asset loader, and in the later tests to the music
 * stream as well, and checks that damage ends in a reported error. Two case tables pair the bytes
 * with the exact message expected, and a fixture run once for each decode mode writes each case to
 * a temporary folder, loads it and compares result, message and log. Most sound cases split one
 * good file, alter a header packet and join it again, so lacing and page CRCs match the altered
 * packet; the others patch or cut the finished file. A control test shows that the rebuilding
 * itself does no harm. The random and corpus tests accept either a load or an error that names the
 * file.
 */
#include "Tests/Platform/Assets/AssetTestTypes.h"
#include "Tests/Platform/Assets/DamagedMedia.h"
#include "Tests/Platform/Assets/DecodeModePrinter.h"

#include "Platform/Assets/AssetLoader.h"
#include "Platform/Assets/VorbisDecoder.h"
#include "Platform/Assets/VorbisStream.h"
#include "Platform/Core/LogCapture.h"

#include <gtest/gtest.h>
#include <random>

using namespace Platform;
using namespace AssetTests;

namespace {

using Mode = AssetLoader::DecodeMode;

// One damaged file and the message it must produce. What only labels a failed expectation, while
// the extension in File decides whether the bytes are loaded as a Sprite or an AudioClip.
struct DamageCase {
    const char* What;
    std::string File; // S/P.png or S/O.ogg
    std::string Bytes;
    // Compared whole, not searched for, so the byte offsets and sizes in it must follow any change
    // to Bytes.
    std::string Error; // after "File: "
    // Damage that only decoding reads (the headless backend reads a picture's header only, and never
    // gives a sound to stb_vorbis).
    bool FullOnly = false;
};

std::string FixtureOgg() {
    return ReadFile(FixtureAssets() / "Sounds" / "Tone.ogg");
}

// JoinOgg works out the lacing and page CRCs anew, so a comment packet of another size still sits
// in well-formed pages and the reader gets as far as the packet itself.
std::string WithComment(const std::string& comment) {
    OggVorbisParts parts = SplitOgg(FixtureOgg());
    parts.Comment = comment;
    return JoinOgg(parts);
}

// The fixture with one byte of its identification header changed.
std::string WithIdentificationByte(std::size_t at, char value) {
    // The position counts from the start of the packet, not of the file: bytes 0 to 6 are the type
    // and "vorbis", 7 to 10 the version, 11 the channels, 12 to 15 the rate, 28 the two block
    // sizes and 29 the framing bit.
    OggVorbisParts parts = SplitOgg(FixtureOgg());
    parts.Identification[at] = value;
    return JoinOgg(parts);
}

// The offsets in the messages come from the layout: 8 bytes of signature and 25 of IHDR chunk (12
// around 13 of data) put the next chunk at byte 33. With the 22 bytes of someData, an IDAT chunk
// takes 34 more, so the file without IEND ends at byte 67.
std::vector<DamageCase> PictureCases() {
    // A zlib header and 20 zero bytes: enough to pass for compressed data in the cases where
    // something else is wrong, and far too little for 2048 x 2048 pixels of four bytes, which is
    // 16 MiB.
    const std::string someData = "\x78\x9C" + std::string(20, '\0');
    return {
        {"an IDAT length of 2^31 (45 bytes)", "S/P.png", PngWithHugeIdatLength(),
         "the PNG chunk IDAT at byte 33 gives a length of 2147483648, more than PNG allows (2^31 - 1)", true},
        {"an IDAT length of 2^32 - 1", "S/P.png", PngWithHugeIdatLength(0xFFFFFFFFu),
         "the PNG chunk IDAT at byte 33 gives a length of 4294967295, more than PNG allows (2^31 - 1)", true},
        {"a chunk past the end", "S/P.png", PngHeader(1, 1) + Big32(100) + "IDAT" + std::string(20, 'x'),
         "the PNG chunk IDAT at byte 33 (100 bytes) runs past the end of the file", true},
        {"a damaged chunk type", "S/P.png",
         PngHeader(1, 1) + Big32(0x7FFFFFFF) + std::string("\x01\xFFid", 4) + std::string(8, 'x'),
         "the PNG chunk 0x01FF6964 at byte 33 (2147483647 bytes) runs past the end of the file", true},
        {"no IEND", "S/P.png", PngHeader(1, 1) + PngChunk("IDAT", someData),
         "the PNG file is cut short (it ends at byte 67 without an IEND chunk)", true},
        {"no IDAT", "S/P.png", PngHeader(1, 1) + PngChunk("IEND", ""),
         "the PNG file has no picture data (no IDAT chunk)", true},
        {"2 GiB asked of 142 bytes", "S/P.png", PngOfTwoGibibytes(),
         "the PNG size 16384 x 16384 is more than the 16777216 pixels a picture may have"},
        {"a picture too large for its data", "S/P.png", Png(2048, 2048, someData),
         "the PNG picture of 2048 x 2048 cannot come out of its 22 bytes of compressed data", true},
        {"an unknown bit depth", "S/P.png", Png(1, 1, someData, 3, 6),
         "the PNG header gives an unknown format (depth 3, colour type 6, compression 0, filter 0, interlace "
         "0)"},
        {"data that is not zlib", "S/P.png", Png(1, 1, "\xFF\xFF\xFF\xFF"),
         "the PNG picture cannot be decoded (bad zlib header)", true},
    };
}

std::vector<DamageCase> SoundCases() {
    const std::string vendor = "Grove";
    OggVorbisParts hugeSetup = SplitOgg(FixtureOgg());
    // The packet is only 37 bytes long but declares 16777215 codebook entries, so the memory asked
    // for bears no relation to the size of the file.
    hugeSetup.Setup = VorbisSetupWithAHugeCodebook();
    OggVorbisParts otherSerial = SplitOgg(FixtureOgg());
    std::string secondPageElsewhere = JoinOgg(otherSerial);
    // The first page is 58 bytes: 27 of header, one lacing value and the 30-byte identification
    // packet. Byte 14 of a page starts its serial number, so flipping one bit there makes the
    // second page belong to another stream. The page keeps its old CRC, and the message expected
    // is still the one about the stream.
    secondPageElsewhere[58 + 14] ^= 1;
    std::string continuing = FixtureOgg();
    // Byte 5 of a page holds its flags, and 1 says that it continues a packet. The first page
    // ended its only packet with a lacing value below 255, so nothing is left to continue.
    continuing[58 + 5] = 1;
    std::string lonelyFirst = FixtureOgg();
    // Clears the flag that marks the first page of a stream, which JoinOgg writes as 2.
    lonelyFirst[5] = 0;
    // The packet sizes in the messages add up from VorbisComment: 7 for the type and "vorbis", 4
    // and 5 for the vendor, 4 for the count and 1 for framing make 21, and each three-letter
    // comment adds 4 + 3, giving 28 and 35. A count of 0x20000000 times an 8-byte pointer is 2^32,
    // which is 0 in 32 bits. In the block size byte the low half is the short block, so 0x9B reads
    // as 2^11, then 2^9.
    return {
        // The comment header's lengths and counts.
        {"a vendor length that wraps", "S/O.ogg", WithComment(VorbisComment(0xFFFFFFFFu, vendor, 0, {})),
         "the Vorbis comment header's vendor name (4294967295 bytes) runs past its packet of 21 bytes"},
        {"a comment count of 2^31 - 1", "S/O.ogg", WithComment(VorbisComment(5, vendor, 0x7FFFFFFF, {})),
         "the Vorbis comment header counts 2147483647 comments, more than its packet of 21 bytes holds"},
        {"a comment count whose pointers wrap", "S/O.ogg",
         WithComment(VorbisComment(5, vendor, 0x20000000, {{3, "A=b"}})),
         "the Vorbis comment header counts 536870912 comments, more than its packet of 28 bytes holds"},
        {"a comment length that wraps", "S/O.ogg",
         WithComment(VorbisComment(5, vendor, 1, {{0xFFFFFFFFu, "A=b"}})),
         "the Vorbis comment header's comment 0 (4294967295 bytes) runs past its packet of 28 bytes"},
        {"a comment that asks for 1.9 GB", "S/O.ogg",
         WithComment(VorbisComment(5, vendor, 2, {{3, "A=b"}, {0x71000000, "T=x"}})),
         "the Vorbis comment header's comment 1 (1895825408 bytes) runs past its packet of 35 bytes"},
        {"a comment header without its framing bit", "S/O.ogg",
         WithComment(VorbisComment(5, vendor, 0, {}, '\0')), "the Vorbis comment header has no framing bit"},
        {"a setup header where the comment header belongs", "S/O.ogg",
         WithComment(SplitOgg(FixtureOgg()).Setup), "the second Vorbis header is not the comment header"},
        // The identification header.
        {"no channels", "S/O.ogg", WithIdentificationByte(11, 0),
         "the Vorbis identification header gives 0 channels (1 to 8)"},
        {"two hundred channels", "S/O.ogg", WithIdentificationByte(11, static_cast<char>(200)),
         "the Vorbis identification header gives 200 channels (1 to 8)"},
        {"a rate of 0", "S/O.ogg",
         [] {
             OggVorbisParts parts = SplitOgg(FixtureOgg());
             // The rate fills four bytes, so WithIdentificationByte, which changes one, cannot set
             // it to zero.
             parts.Identification.replace(12, 4, Little32(0));
             return JoinOgg(parts);
         }(),
         "the Vorbis identification header gives a rate of 0 Hz (1000 to 384000)"},
        {"blocks too small", "S/O.ogg", WithIdentificationByte(28, 0x55),
         "the Vorbis identification header gives block sizes 2^5 and 2^5 (2^6 to 2^13, the short one first)"},
        {"the long block first", "S/O.ogg", WithIdentificationByte(28, static_cast<char>(0x9B)),
         "the Vorbis identification header gives block sizes 2^11 and 2^9 (2^6 to 2^13, the short one "
         "first)"},
        {"an identification header without its framing bit", "S/O.ogg", WithIdentificationByte(29, 0),
         "the Vorbis identification header has no framing bit"},
        // The pages that carry the headers.
        {"a first page that does not begin the stream", "S/O.ogg", lonelyFirst,
         "the first Ogg page does not hold the Vorbis identification header alone"},
        {"a header page of another stream", "S/O.ogg", secondPageElsewhere,
         "the Ogg page at byte 58 belongs to another stream than the Vorbis headers"},
        {"a header page that claims to go on with a packet", "S/O.ogg", continuing,
         "the Ogg page at byte 58 goes on with a packet that never began"},
        {"headers cut short", "S/O.ogg", FixtureOgg().substr(0, 200),
         "the Ogg page at byte 58 is damaged or cut short"},
        {"only the first page", "S/O.ogg", FixtureOgg().substr(0, 58),
         "the file ends inside the Vorbis headers"},
        // What stb_vorbis would allocate for the setup header.
        {"a codebook of 16 million entries", "S/O.ogg", JoinOgg(hugeSetup),
         "the Vorbis stream needs more than 2 MiB to decode", true},
    };
}

class DamagedMediaTest : public ::testing::TestWithParam<Mode> {
protected:
    // Every case must give a null asset, the exact message after the file's name, and one log
    // entry at error level.
    void ExpectTold(const std::vector<DamageCase>& cases) {
        for (const DamageCase& c : cases) {
            // Header-only mode never reaches this damage, so there would be no error to expect.
            if (c.FullOnly && GetParam() != Mode::Full) {
                continue;
            }
            // A new folder and loader for each case, since the cases share the names S/P.png and
            // S/O.ogg and must not see one another's files or results.
            TempAssetFolder folder;
            folder.Write(c.File, c.Bytes);
            AssetLoader loader(folder.Root(), GetParam());
            LogCapture log;
            // Assets are asked for without their extension, so "S/P.png" is loaded as "S/P", while
            // the error must name the file with it.
            const std::string path = c.File.substr(0, c.File.rfind('.'));
            const bool empty = c.File.ends_with(".png") ? loader.Load<Sprite>(path) == nullptr
                                                        : loader.Load<AudioClip>(path) == nullptr;
            EXPECT_TRUE(empty) << c.What;
            EXPECT_EQ(loader.LastError(), c.File + ": " + c.Error) << c.What;
            // An assertion rather than an expectation, because the next line reads entry 0. It
            // leaves the function when it fails, so the cases after it do not run.
            ASSERT_EQ(log.Entries().size(), 1u) << c.What;
            EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error) << c.What;
        }
    }
};

} // namespace

// In header-only mode two cases remain, the oversized picture and the unknown bit depth, since
// both can be told from IHDR alone.
TEST_P(DamagedMediaTest, ADamagedPictureIsAnErrorNamingTheFileAndWhatIsWrong) {
    ExpectTold(PictureCases());
}

// Only the huge codebook is left out in header-only mode; the other damage must be told in both
// modes.
TEST_P(DamagedMediaTest, ADamagedSoundIsAnErrorNamingTheFileAndWhatIsWrong) {
    ExpectTold(SoundCases());
}

// If splitting and joining broke the file, the sound cases could fail for a reason other than
// their own damage.
TEST(DamagedMedia, TheRebuiltFixtureStillLoadsAndDecodes) {
    // The cases above differ from a sound file in one place only.
    TempAssetFolder folder;
    folder.Write("S/O.ogg", JoinOgg(SplitOgg(FixtureOgg())));
    // Here the lengths are true (5 for "Grove", 3 for "A=b"), so a replaced comment header is
    // shown to be accepted when nothing in it is wrong.
    folder.Write("S/C.ogg", WithComment(VorbisComment(5, "Grove", 1, {{3, "A=b"}})));
    AssetLoader loader(folder.Root());
    for (const char* path : {"S/O", "S/C"}) {
        const auto clip = loader.Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr) << loader.LastError();
        // The sample count shows that the audio pages came through the rebuilding whole, not
        // merely that the headers were read.
        EXPECT_EQ(clip->Samples().size(), 11025u);
    }
}

// Bytes changed at random in a picture and a sound, decoded whole and streamed: each either
// loads or is an error naming its file, and the sanitizers see no fault on the way.
TEST(DamagedMedia, RandomDamageIsToldOrSurvived) {
    const std::string png = ReadFile(FixtureAssets() / "Sprites" / "Checker.png");
    const std::string ogg = FixtureOgg();
    // A fixed seed, so a failing round comes up again on the next run. Adding or moving a draw
    // changes the damage in all the rounds after it.
    std::mt19937 random(19);
    // Takes its bytes by value, so each round starts from the undamaged file.
    const auto damaged = [&random](std::string bytes) {
        const int changes = std::uniform_int_distribution<int>(1, 8)(random);
        for (int i = 0; i < changes; ++i) {
            // The size is read again for every change because earlier ones may have altered it. It
            // must not reach 0, or size() - 1 would wrap to a huge range.
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
            switch (random() % 3) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1: // a length or a count at its most
                // Near the end fewer than four bytes are left to replace, so the file can grow by
                // up to three.
                bytes.replace(at, 4, std::string(4, static_cast<char>(random() % 2 == 0 ? 0xFF : 0x7F)));
                break;
            default:
                // Cuts the file off at this position but keeps at least one byte, which the choice
                // of the next position relies on.
                bytes.resize(std::max<std::size_t>(at, 1));
                break;
            }
        }
        return bytes;
    };
    constexpr int Rounds = 400;
    TempAssetFolder folder;
    for (int round = 0; round < Rounds; ++round) {
        const std::string picture = damaged(png);
        const std::string sound = damaged(ogg);
        folder.Write("R/P" + std::to_string(round) + ".png", picture);
        folder.Write("R/O" + std::to_string(round) + ".ogg", sound);
        // The stream as music plays it, taken back to its start once.
        std::string error;
        // The span points into sound, which is declared outside this statement and so outlives the
        // stream.
        if (const auto stream = VorbisStream::Open(
                std::span(reinterpret_cast<const std::uint8_t*>(sound.data()), sound.size()), error)) {
            std::vector<std::int16_t> samples(1024);
            // Reads to the end first, so that the rewind below starts from a finished stream.
            while (stream->Read(samples) > 0) {
            }
            stream->Rewind();
            stream->Read(samples);
        } else {
            // A stream that does not open must say why.
            EXPECT_FALSE(error.empty());
        }
    }
    AssetLoader loader(folder.Root());
    LogCapture log;
    for (int round = 0; round < Rounds; ++round) {
        for (const std::string name : {"R/P", "R/O"}) {
            const std::string path = name + std::to_string(round);
            const bool loaded = name == "R/P" ? loader.Load<Sprite>(path) != nullptr
                                              : loader.Load<AudioClip>(path) != nullptr;
            if (!loaded) {
                // Either outcome is accepted, since a random change may do no harm; only a failed
                // load is held to naming its file.
                EXPECT_TRUE(loader.LastError().starts_with(path + (name == "R/P" ? ".png: " : ".ogg: ")))
                    << loader.LastError();
            }
        }
    }
}

// The names given here end the test names, so a failure shows which mode it came from.
INSTANTIATE_TEST_SUITE_P(BothModes, DamagedMediaTest, ::testing::Values(Mode::Full, Mode::HeaderOnly),
                         [](const auto& info) { return info.param == Mode::Full ? "Full" : "HeaderOnly"; });

// The inputs that once crashed a reader, kept for the fuzzers, go through the loader and the stream
// too.
TEST(DamagedMedia, EveryCrasherOfTheFuzzCorpusIsToldOrSurvived) {
    const std::filesystem::path corpus =
        std::filesystem::path(GROVE_ASSETS).parent_path() / "Fuzz" / "Corpus";
    int files = 0;
    // The kind serves three times: as the corpus subfolder, as the extension written, and as the
    // choice of asset type below.
    for (const char* kind : {"png", "ogg"}) {
        TempAssetFolder folder;
        std::vector<std::string> paths;
        // The damaged inputs that once crashed the decoders sit in a folder of their own.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus / kind)) {
            // The recursive walk also yields the folders themselves, which cannot be read as
            // files.
            if (!entry.is_regular_file()) {
                continue;
            }
            const std::string bytes = ReadFile(entry.path());
            // Numbered by how many came before (C/0, C/1 and so on), so files of the same name in
            // different subfolders do not overwrite one another.
            const std::string path = std::string("C/") + std::to_string(paths.size());
            folder.Write(path + "." + kind, bytes);
            paths.push_back(path);
            std::string error;
            // Pictures go through the sound stream too, as input that is not Ogg at all. Nothing
            // is expected of the result; the reading only has to come to an end.
            if (const auto stream = VorbisStream::Open(
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error)) {
                std::vector<std::int16_t> samples(4096);
                while (stream->Read(samples) > 0) {
                }
            }
        }
        AssetLoader loader(folder.Root());
        LogCapture log;
        for (const std::string& path : paths) {
            // Compared through string_view because == on two char pointers would compare
            // addresses, not text.
            const bool loaded = std::string_view(kind) == "png" ? loader.Load<Sprite>(path) != nullptr
                                                                : loader.Load<AudioClip>(path) != nullptr;
            EXPECT_TRUE(loaded || loader.LastError().starts_with(path + "." + kind + ": "))
                << loader.LastError();
            ++files;
        }
    }
    // Without this an empty corpus would pass with nothing tested. The count covers both kinds
    // together, so one of them alone satisfies it.
    EXPECT_GT(files, 0);
}
