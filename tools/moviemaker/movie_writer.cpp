/*
 * Encodes one record per add_frame in memory and assembles the file only in bytes(), because the
 * header holds the record count and the largest record size; write() saves that assembly.
 * Multi-byte fields are little-endian through put16 and put32, and every frame must be added
 * before bytes or write is called.
 */
#include "tools/moviemaker/movie_writer.h"

#include "platform/movie/movie_format.h"
#include "tools/moviemaker/pack.h"

#include <cstdio>
#include <stdexcept>

namespace {

void put16(std::vector<uint8_t> &b, uint32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

void put32(std::vector<uint8_t> &b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

} // namespace

movie_writer::movie_writer(const movie_params &params, movie_coding coding) : params_(params), coding_(coding)
{
    if (params.width == 0 || params.width > MOVIE_MAX_WIDTH || params.height == 0 || params.height > MOVIE_MAX_HEIGHT)
        throw std::invalid_argument("picture size out of range");
}

void movie_writer::add_frame(const std::vector<uint8_t> &pixels, const uint8_t *palette,
                             const std::vector<uint8_t> &sound)
{
    if (pixels.size() != (size_t)params_.width * params_.height)
        throw std::invalid_argument("frame of the wrong size");
    uint8_t coding = MOVIE_VIDEO_RAW;
    std::vector<uint8_t> video = pixels;
    // previous_ starts empty, so the first frame is never stored as unchanged; only the automatic
    // coding takes this shortcut.
    if (coding_ == movie_coding::automatic && pixels == previous_) {
        coding = MOVIE_VIDEO_SAME;
        video.clear();
    } else if (coding_ != movie_coding::raw) {
        std::vector<uint8_t> rle = pack_rle(pixels.data(), pixels.size());
        std::vector<uint8_t> lzss = pack_lzss(pixels.data(), pixels.size());
        // In automatic coding RLE wins ties with LZSS, and a packed form is used only when smaller
        // than raw; a forced coding is taken whatever its size.
        if (coding_ == movie_coding::rle || (coding_ == movie_coding::automatic && rle.size() < video.size() &&
                                             rle.size() <= lzss.size())) {
            coding = MOVIE_VIDEO_RLE;
            video = rle;
        } else if (coding_ == movie_coding::lzss ||
                   (coding_ == movie_coding::automatic && lzss.size() < video.size())) {
            coding = MOVIE_VIDEO_LZSS;
            video = lzss;
        }
    }
    // Kept after coding, so the next frame compares against these pixels even when they were
    // packed.
    previous_ = pixels;
    std::vector<uint8_t> r(MOVIE_FRAME_MAGIC, MOVIE_FRAME_MAGIC + 4);
    // Counts the header constant plus the palette, picture and sound bytes appended below.
    uint32_t size = MOVIE_FRAME_HEADER_BYTES + (palette ? (uint32_t)MOVIE_PALETTE_BYTES : 0u) + (uint32_t)video.size() +
                    (uint32_t)sound.size();
    put32(r, size);
    r.push_back(palette ? (uint8_t)MOVIE_FRAME_PALETTE : (uint8_t)0);
    r.push_back(coding);
    put16(r, 0);
    put32(r, (uint32_t)video.size());
    put32(r, (uint32_t)sound.size());
    if (palette)
        r.insert(r.end(), palette, palette + MOVIE_PALETTE_BYTES);
    r.insert(r.end(), video.begin(), video.end());
    r.insert(r.end(), sound.begin(), sound.end());
    records_.push_back(std::move(r));
}

std::vector<uint8_t> movie_writer::bytes() const
{
    // Starts at the bare header size, so a movie with no frames still reports a nonzero largest
    // record.
    uint32_t largest = MOVIE_FRAME_HEADER_BYTES;
    for (const auto &r : records_)
        largest = r.size() > largest ? (uint32_t)r.size() : largest;
    std::vector<uint8_t> b(MOVIE_MAGIC, MOVIE_MAGIC + 4);
    put16(b, MOVIE_VERSION);
    put16(b, MOVIE_HEADER_BYTES);
    put16(b, params_.width);
    put16(b, params_.height);
    put16(b, params_.rate_num);
    put16(b, params_.rate_den);
    put32(b, (uint32_t)records_.size());
    put16(b, params_.sound_channels);
    // Without channels the bits and rate are written as 0 whatever params holds.
    put16(b, params_.sound_channels ? params_.sound_bits : 0);
    put32(b, params_.sound_channels ? params_.sound_rate : 0);
    put32(b, largest);
    for (const auto &r : records_)
        b.insert(b.end(), r.begin(), r.end());
    return b;
}

bool movie_writer::write(const std::string &path) const
{
    std::vector<uint8_t> b = bytes();
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    // Fails on a short write or a failed close; the file is closed in both cases.
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}
