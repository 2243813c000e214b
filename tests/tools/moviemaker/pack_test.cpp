/*
 * Round-trip tests for the moviemaker's RLE and LZSS packers against the platform codec's
 * unpackers. Each sample from inputs() is packed, then unpacked into a buffer capped at its exact
 * length, and must come back byte for byte with every packed byte consumed. A last test checks
 * that both unpackers refuse data that would overflow a smaller output.
 */
#include <gtest/gtest.h>

#include "platform/movie/codec.h"
#include "tools/moviemaker/pack.h"

#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

std::vector<std::pair<std::string, bytes>> inputs()
{
    std::vector<std::pair<std::string, bytes>> v;
    v.push_back({"empty", {}});
    v.push_back({"one byte", {42}});
    v.push_back({"two equal", {7, 7}});
    v.push_back({"long run", bytes(1000, 9)});
    // Runs of 129 and 130 bytes sit at and just past the span one RLE pair covers, as the check
    // after the loop in RleRoundTrips shows.
    bytes runs(129, 1);
    runs.insert(runs.end(), 130, 2);
    runs.push_back(3);
    v.push_back({"runs of 129 and 130", runs});
    bytes noise(20000);
    uint32_t seed = 12345;
    for (uint8_t &b : noise) {
        // A linear congruential step; the upper bits go into each byte, so the packers get data
        // with few repeats.
        seed = seed * 1103515245u + 12345u;
        b = (uint8_t)(seed >> 16);
    }
    v.push_back({"noise", noise});
    bytes picture(64000);
    for (size_t i = 0; i < picture.size(); i++)
        picture[i] = (uint8_t)((i % 320) / 16 + (i / 320) / 10 * 3);
    v.push_back({"picture", picture});
    bytes far(9000);
    for (size_t i = 0; i < far.size(); i++)
        far[i] = (uint8_t)((i % 4093) * 7 + (i % 4093) / 251);
    v.push_back({"repeats 4093 back", far});
    return v;
}

} // namespace

TEST(Pack, RleRoundTrips)
{
    for (auto &[what, in] : inputs()) {
        bytes packed = pack_rle(in.data(), in.size());
        bytes out(in.size() + 1);
        // The capacity passed is exactly in.size(), so the unpacker must stop at the input's
        // length.
        codec_result r = codec_rle_unpack(packed.data(), (uint32_t)packed.size(), out.data(), (uint32_t)in.size());
        EXPECT_EQ(r.status, CODEC_OK) << what;
        EXPECT_EQ(r.consumed, packed.size()) << what;
        out.resize(r.produced);
        EXPECT_EQ(out, in) << what;
    }
    // 1000 = 7 × 129 + 97, so eight runs at two bytes each make 16.
    EXPECT_EQ(pack_rle(bytes(1000, 9).data(), 1000).size(), 16u) << "runs pack to two bytes per 129";
}

TEST(Pack, LzssRoundTrips)
{
    for (auto &[what, in] : inputs()) {
        bytes packed = pack_lzss(in.data(), in.size());
        bytes out(in.size() + 1);
        uint8_t window[CODEC_LZSS_WINDOW] = {};
        codec_result r =
            codec_lzss_unpack(packed.data(), (uint32_t)packed.size(), out.data(), (uint32_t)in.size(), window);
        EXPECT_EQ(r.status, CODEC_OK) << what;
        EXPECT_EQ(r.consumed, packed.size()) << what;
        out.resize(r.produced);
        EXPECT_EQ(out, in) << what;
    }
    bytes far = inputs().back().second;
    EXPECT_LT(pack_lzss(far.data(), far.size()).size(), far.size() / 2) << "long-distance repeats are found";
}

TEST(Pack, PackedDataIsRefusedWhenItOverflowsTheOutput)
{
    bytes in(5000, 3);
    in[2500] = 4;
    bytes rle = pack_rle(in.data(), in.size());
    bytes lzss = pack_lzss(in.data(), in.size());
    // The 16 bytes of 0xEE past the 4999-byte limit reveal any write beyond it.
    bytes out(4999 + 16, 0xEE);
    uint8_t window[CODEC_LZSS_WINDOW] = {};
    EXPECT_EQ(codec_rle_unpack(rle.data(), (uint32_t)rle.size(), out.data(), 4999).status, CODEC_OVERRUN);
    EXPECT_EQ(codec_lzss_unpack(lzss.data(), (uint32_t)lzss.size(), out.data(), 4999, window).status,
              CODEC_OVERRUN);
    for (size_t i = 4999; i < out.size(); i++)
        ASSERT_EQ(out[i], 0xEE);
}
