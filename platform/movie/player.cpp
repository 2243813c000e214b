// The movie player.
#include "platform/movie/player.h"

#include "platform/audio/audio.h"
#include "platform/display/surface.h"
#include "platform/host/clock.h"
#include "platform/host/present.h"
#include "platform/movie/codec.h"
#include "platform/movie/movie_format.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

// State of one open movie: what movie_open checked in the file, decode buffers that last from
// frame to frame, where and whether the picture is drawn, the sound ring's bookkeeping and the
// frame timer.
struct movie_player {
    FILE *file;
    std::string error;
    // Header.
    uint32_t width, height;
    uint32_t rate_num, rate_den;
    uint32_t frame_count;
    uint32_t sound_channels, sound_bits, sound_rate;
    // From the header, checked against the caller's buffer size; record is sized to it.
    uint32_t largest_record;
    // Filled by records_check, so each frame is read by a seek to its offset.
    std::vector<uint64_t> offsets;  // of each frame record
    // Playing.
    uint32_t current;
    std::vector<uint8_t> record;
    // One palette index per pixel, width x height; a frame of coding SAME leaves it as it was.
    std::vector<uint8_t> pixels;
    uint8_t palette[MOVIE_PALETTE_BYTES];
    // Kept from frame to frame, so an LZSS reference may reach bytes of earlier frames.
    uint8_t window[CODEC_LZSS_WINDOW];
    // Set by movie_playback_init and by frames carrying a palette; cleared after each show.
    bool palette_changed;
    // Video area.
    int32_t area_x, area_y, area_width, area_height;
    // Frames are drawn only between movie_video_map and movie_video_shutdown.
    bool mapped;
    // Sound.
    audio_buffer *sound;
    // block_bytes as given to movie_sound_init.
    uint32_t sound_block;       // bytes of silence written behind the sound
    uint32_t sound_write;       // where the next sound goes in the ring
    // In sample frames, the unit that audio_buffer_played is compared with.
    uint64_t sound_written;     // sample frames of sound written in all
    uint32_t sound_next;        // the frame whose sound is queued next
    uint32_t sound_lead;        // frames by which the sound is queued ahead
    std::vector<uint8_t> sound_bytes;
    int32_t sync_adjust;
    // Timer.
    int32_t (*clock)();
    // Clock reading at movie_timer_start; frame_wait counts 200 clock units a second from it.
    int32_t start;
    bool timing;
};

namespace {

// The sound is queued this many seconds' worth of frames (rounded up)
// ahead of the picture: 1 / MOVIE_SOUND_LEAD_PARTS of a second.
constexpr uint32_t MOVIE_SOUND_LEAD_PARTS = 4;

// Names of the public calls in the order made, returned by movie_trace.
std::vector<std::string> trace_names;

void trace(const char *name) { trace_names.emplace_back(name); }

uint32_t le16(const uint8_t *p) { return p[0] | p[1] << 8; }
uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

// Takes up to two numbers; the text is cut at 199 characters.
std::string format(const char *fmt, uint32_t a = 0, uint32_t b = 0)
{
    char text[200];
    std::snprintf(text, sizeof text, fmt, a, b);
    return text;
}

// Milliseconds divided by 5, so 200 ticks a second, wrapped to 32 bits; frame_wait compares by
// wrapped difference.
int32_t own_clock()
{
    using namespace std::chrono;
    return (int32_t)(uint32_t)(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() / 5);
}

// Header layout: magic at 0, version 4, header size 6, width 8, height 10, rate numerator 12 and
// denominator 14, frame count 16, channels 20, bits 22, sound rate 24, largest record 28.
bool header_check(movie_player *m, const uint8_t *h, uint64_t file_bytes, uint32_t buffer_bytes)
{
    if (std::memcmp(h, MOVIE_MAGIC, 4) != 0) {
        m->error = "not a movie file";
        return false;
    }
    if (le16(h + 4) != MOVIE_VERSION || le16(h + 6) != MOVIE_HEADER_BYTES) {
        m->error = format("movie version %u with a header of %u bytes is not known", le16(h + 4), le16(h + 6));
        return false;
    }
    m->width = le16(h + 8);
    m->height = le16(h + 10);
    m->rate_num = le16(h + 12);
    m->rate_den = le16(h + 14);
    m->frame_count = le32(h + 16);
    m->sound_channels = le16(h + 20);
    m->sound_bits = le16(h + 22);
    m->sound_rate = le32(h + 24);
    m->largest_record = le32(h + 28);
    if (m->width == 0 || m->width > MOVIE_MAX_WIDTH || m->height == 0 || m->height > MOVIE_MAX_HEIGHT) {
        m->error = format("picture size %ux%u is out of range", m->width, m->height);
        return false;
    }
    // Between 1 and MOVIE_MAX_FPS frames a second: 30000/1001 passes, 1/2 fails.
    if (m->rate_num == 0 || m->rate_den == 0 || m->rate_num < m->rate_den ||
        m->rate_num > MOVIE_MAX_FPS * m->rate_den) {
        m->error = format("frame rate %u/%u is out of range", m->rate_num, m->rate_den);
        return false;
    }
    if (m->frame_count == 0 || m->frame_count > MOVIE_MAX_FRAMES) {
        m->error = format("frame count %u is out of range", m->frame_count);
        return false;
    }
    // Sound is either all three fields zero or a complete known format; anything between is
    // refused.
    bool silent = m->sound_channels == 0 && m->sound_bits == 0 && m->sound_rate == 0;
    bool sound = (m->sound_channels == 1 || m->sound_channels == 2) && (m->sound_bits == 8 || m->sound_bits == 16) &&
                 m->sound_rate >= MOVIE_MIN_SOUND_RATE && m->sound_rate <= MOVIE_MAX_SOUND_RATE;
    if (!silent && !sound) {
        m->error = format("sound format %u channels of %u bits is not known", m->sound_channels, m->sound_bits);
        return false;
    }
    if (m->largest_record < MOVIE_FRAME_HEADER_BYTES || m->largest_record > buffer_bytes) {
        m->error = format("largest frame of %u bytes does not fit the %u-byte buffer", m->largest_record,
                          buffer_bytes);
        return false;
    }
    // A first bound: every frame needs at least its header.
    if (file_bytes < MOVIE_HEADER_BYTES + (uint64_t)m->frame_count * MOVIE_FRAME_HEADER_BYTES) {
        m->error = "the file is truncated";
        return false;
    }
    return true;
}

// Walks every frame record and checks it against the file and the header.
bool records_check(movie_player *m, uint64_t file_bytes)
{
    uint64_t at = MOVIE_HEADER_BYTES;
    // Bytes per sample frame: 4 for 16-bit stereo, 0 for a silent movie.
    uint32_t block = m->sound_channels * m->sound_bits / 8;
    const uint64_t picture = (uint64_t)m->width * m->height;
    m->offsets.resize(m->frame_count);
    for (uint32_t i = 0; i < m->frame_count; i++) {
        uint8_t h[MOVIE_FRAME_HEADER_BYTES];
        // Each accepted size stays within file_bytes - at, so at never passes the file size and
        // the subtraction cannot wrap.
        if (file_bytes - at < MOVIE_FRAME_HEADER_BYTES || fseeko(m->file, (off_t)at, SEEK_SET) != 0 ||
            std::fread(h, 1, sizeof h, m->file) != sizeof h) {
            m->error = format("the file is truncated at frame %u", i);
            return false;
        }
        // Frame header: magic at 0, size 4, flags 8, coding 9, video length 12, audio length 16.
        uint32_t size = le32(h + 4), flags = h[8], coding = h[9], video = le32(h + 12), audio = le32(h + 16);
        // Summed in 64 bits so that huge lengths cannot wrap to a matching size.
        uint64_t expect = (uint64_t)MOVIE_FRAME_HEADER_BYTES + ((flags & MOVIE_FRAME_PALETTE) ? (uint32_t)MOVIE_PALETTE_BYTES : 0u) +
                          video + audio;
        if (std::memcmp(h, MOVIE_FRAME_MAGIC, 4) != 0) {
            m->error = format("frame %u has no frame mark", i);
            return false;
        }
        if (size != expect || size > m->largest_record) {
            m->error = format("frame %u has a bad size (%u bytes)", i, size);
            return false;
        }
        if (size > file_bytes - at) {
            m->error = format("the file is truncated at frame %u", i);
            return false;
        }
        // Only RAW lengths are tied to the picture here; packed codings are checked when
        // frame_decode unpacks them.
        if (coding > MOVIE_VIDEO_LZSS || (coding == MOVIE_VIDEO_RAW && video != picture) ||
            (coding == MOVIE_VIDEO_SAME && video != 0)) {
            m->error = format("frame %u has a bad picture (coding %u)", i, coding);
            return false;
        }
        // Sound must be whole sample frames, and none at all in a silent movie.
        if ((block == 0 && audio != 0) || (block != 0 && audio % block != 0)) {
            m->error = format("frame %u has a bad sound length (%u bytes)", i, audio);
            return false;
        }
        // The offset is kept only for a frame that passed every check.
        m->offsets[i] = at;
        at += size;
    }
    return true;
}

// Copies the picture into the display (or a 640x480 frame), scaled into the
// video area.
void video_show(movie_player *m)
{
    uint8_t *target;
    int32_t pitch, target_w, target_h;
    std::vector<uint8_t> frame;
    // Draws into the locked visible surface when there is one, otherwise into a 640x480 frame of
    // indices that is turned into colours and presented.
    bool on_surface = surface_exists() && surface_lock(SURFACE_VISIBLE, &target, &pitch) == SURFACE_OK;
    if (on_surface) {
        target_w = surface_width();
        target_h = surface_height();
    } else {
        target_w = 640;
        target_h = 480;
        frame.assign(640 * 480, 0);
        target = frame.data();
        pitch = 640;
    }
    int32_t scale = 1;
    // The largest whole scale that fits the area, at least 1: 320x200 in 640x480 gives 2, as 3
    // would need 960 columns.
    while ((int64_t)m->width * (scale + 1) <= m->area_width && (int64_t)m->height * (scale + 1) <= m->area_height)
        scale++;
    int32_t w = (int32_t)m->width * scale, h = (int32_t)m->height * scale;
    // Centred in the area; a picture larger than the area gets a negative offset and is clipped
    // pixel by pixel against the target.
    int32_t x0 = m->area_x + (m->area_width - w) / 2, y0 = m->area_y + (m->area_height - h) / 2;
    for (int32_t y = 0; y < h; y++) {
        int32_t ty = y0 + y;
        if (ty < 0 || ty >= target_h)
            continue;
        // Nearest neighbour: each source row and column repeats scale times.
        const uint8_t *row = &m->pixels[(size_t)(y / scale) * m->width];
        for (int32_t x = 0; x < w; x++) {
            int32_t tx = x0 + x;
            if (tx >= 0 && tx < target_w)
                target[(size_t)ty * pitch + tx] = row[x / scale];
        }
    }
    if (on_surface) {
        // The surface's palette is set only when it changed; the frame path below applies the
        // palette every time.
        if (m->palette_changed)
            surface_set_palette(0, 256, m->palette);
        surface_unlock(SURFACE_VISIBLE, true);
    } else {
        std::vector<uint32_t> xrgb(frame.size());
        for (size_t i = 0; i < frame.size(); i++) {
            // Three bytes an entry, red, green, blue, used as full 8-bit values.
            const uint8_t *c = &m->palette[frame[i] * 3];
            xrgb[i] = (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2];
        }
        host_present(HOST_SOURCE_DISPLAY, xrgb.data(), 640, 480, 640);
    }
    m->palette_changed = false;
}

// Zeroes the video area, clipped to the surface; nothing happens without a lockable surface.
void video_clear(movie_player *m)
{
    uint8_t *target;
    int32_t pitch;
    if (!surface_exists() || surface_lock(SURFACE_VISIBLE, &target, &pitch) != SURFACE_OK)
        return;
    for (int32_t y = m->area_y; y < m->area_y + m->area_height && y < surface_height(); y++)
        for (int32_t x = m->area_x; x < m->area_x + m->area_width && x < surface_width(); x++)
            if (x >= 0 && y >= 0)
                target[(size_t)y * pitch + x] = 0;
    surface_unlock(SURFACE_VISIBLE, true);
}

// Writes a frame's sound behind what is queued, and silence for one block
// after it, so that a late frame leaves a gap rather than a repeat. Sound
// that does not fit before the play cursor is dropped. When the cursor has
// passed everything written (the device ran ahead of the frames), writing
// starts again at the cursor, so that the sound goes on at once instead of
// after a pass of the ring.
void sound_queue(movie_player *m, const uint8_t *bytes, uint32_t length)
{
    if (m->sound == nullptr)
        return;
    uint32_t size = audio_buffer_bytes(m->sound);
    uint32_t block = audio_buffer_block_align(m->sound);
    bool playing = audio_buffer_status(m->sound) != 0;
    uint64_t played = audio_buffer_played(m->sound);
    // The device has played everything written, so writing restarts at its play cursor, or at 0
    // when it is stopped.
    if (played >= m->sound_written) {
        m->sound_written = played;
        m->sound_write = playing ? audio_buffer_get_position(m->sound) : 0;
    }
    // Bytes written ahead of the cursor.
    uint64_t queued = (m->sound_written - played) * block;
    // One block stays free so the writer never reaches the cursor: a ring of 44100 bytes with
    // 4-byte blocks and 44000 queued leaves 96.
    uint32_t free_bytes = queued + block >= size ? 0 : (uint32_t)(size - block - queued);
    uint32_t take = length < free_bytes ? length : free_bytes;
    // Only whole sample frames are written; the rest of this frame's sound is dropped.
    take -= take % block;
    auto write = [&](const uint8_t *from, uint32_t count, bool silence) {
        uint32_t first = 0, second_bytes = 0;
        uint8_t *second = nullptr;
        if (count == 0)
            return;
        // The locked room may wrap past the ring's end into a second part.
        uint8_t *p = audio_buffer_lock(m->sound, m->sound_write, count, &first, &second, &second_bytes);
        if (p == nullptr)
            return;
        // Unsigned 8-bit sound is silent at 0x80, 16-bit at 0.
        uint8_t quiet = m->sound_bits == 8 ? 0x80 : 0;
        if (silence) {
            std::memset(p, quiet, first);
            if (second)
                std::memset(second, quiet, second_bytes);
        } else {
            std::memcpy(p, from, first);
            if (second)
                std::memcpy(second, from + first, second_bytes);
        }
        audio_buffer_unlock(m->sound, p, first);
    };
    write(bytes, take, false);
    // Only the sound advances the write position and count, so the next frame's sound overwrites
    // the silence.
    m->sound_write = (m->sound_write + take) % size;
    m->sound_written += take / block;
    // The silence is at most sound_block bytes and never more than the room left after the sound.
    uint32_t pad = free_bytes - take < m->sound_block ? free_bytes - take : m->sound_block;
    write(nullptr, pad - pad % block, true);
    if (!playing)
        audio_buffer_play(m->sound, true);
}

// Reads the sound of a frame into m->sound_bytes; false when the record
// cannot be read as it was when the file was checked.
bool sound_read(movie_player *m, uint32_t frame)
{
    // Rereads the header to find where the sound lies, behind palette and picture.
    uint8_t h[MOVIE_FRAME_HEADER_BYTES];
    uint64_t at = m->offsets[frame];
    if (fseeko(m->file, (off_t)at, SEEK_SET) != 0 || std::fread(h, 1, sizeof h, m->file) != sizeof h ||
        std::memcmp(h, MOVIE_FRAME_MAGIC, 4) != 0)
        return false;
    uint32_t palette = (h[8] & MOVIE_FRAME_PALETTE) ? (uint32_t)MOVIE_PALETTE_BYTES : 0u;
    uint32_t video = le32(h + 12), audio = le32(h + 16);
    // Summed in 64 bits and bound by the record size checked at open.
    if ((uint64_t)MOVIE_FRAME_HEADER_BYTES + palette + video + audio > m->largest_record)
        return false;
    m->sound_bytes.resize(audio);
    return audio == 0 || (fseeko(m->file, (off_t)(at + MOVIE_FRAME_HEADER_BYTES + palette + video), SEEK_SET) == 0 &&
                          std::fread(m->sound_bytes.data(), 1, audio, m->file) == audio);
}

// Lets the sound queued for a movie that played to its end be heard: waits
// on the program clock until the device has played it, for at most as long
// as it lasts and a quarter of a second more, and not at all once nothing
// plays it (no device pulls) for a tenth of a second.
void sound_drain(movie_player *m)
{
    const int64_t stalled_us = 100000, spare_us = 250000;
    uint64_t played = audio_buffer_played(m->sound);
    if (played >= m->sound_written || audio_buffer_status(m->sound) == 0)
        return;
    int64_t now = host_clock_us();
    // Time left is the unplayed sample frames over the rate: 22050 frames at 44100 Hz is 500000
    // us, plus the spare 250000.
    int64_t limit = now + (int64_t)((m->sound_written - played) * 1000000 / m->sound_rate) + spare_us;
    int64_t moved_at = now;
    // Ends when all is played, the limit passes, or the played count has not moved for stalled_us.
    while (played < m->sound_written && now < limit && now - moved_at < stalled_us) {
        host_clock_pause();
        uint64_t again = audio_buffer_played(m->sound);
        now = host_clock_us();
        if (again != played)
            moved_at = now;
        played = again;
    }
}

// Queues the sound of every frame up to the lead ahead of the frame shown.
void sound_queue_ahead(movie_player *m)
{
    if (m->sound == nullptr)
        return;
    // With a lead of 4 at frame 0, frames 0 to 4 are queued. An unreadable record stops it here
    // and is tried again on the next frame.
    while (m->sound_next < m->frame_count && m->sound_next <= m->current + m->sound_lead) {
        if (!sound_read(m, m->sound_next))
            return;
        sound_queue(m, m->sound_bytes.data(), (uint32_t)m->sound_bytes.size());
        m->sound_next++;
    }
}

bool frame_decode(movie_player *m, const uint8_t *video, uint32_t length, uint32_t coding)
{
    uint32_t picture = m->width * m->height;
    // produced starts at the picture size, so SAME and RAW pass the check below without unpacking.
    codec_result r{0, picture, CODEC_OK};
    switch (coding) {
    case MOVIE_VIDEO_SAME:
        return true;
    case MOVIE_VIDEO_RAW:
        // The caller has already checked that a RAW picture is exactly width x height bytes.
        std::memcpy(m->pixels.data(), video, picture);
        return true;
    case MOVIE_VIDEO_RLE:
        r = codec_rle_unpack(video, length, m->pixels.data(), picture);
        break;
    case MOVIE_VIDEO_LZSS:
        r = codec_lzss_unpack(video, length, m->pixels.data(), picture, m->window);
        break;
    }
    // The unpacked size must equal the picture exactly; short input fails too.
    if (r.status != CODEC_OK || r.produced != picture) {
        m->error = format("frame %u does not unpack to its picture", m->current);
        return false;
    }
    return true;
}

// Waits until the frame's time on the clock, but never longer than twice
// the frame's duration of the program clock.
void frame_wait(movie_player *m)
{
    if (!m->timing)
        return;
    // Frame n is due n x 200 x den / num units after start: frame 3 at 15 fps is due 40 units, 200
    // ms, in.
    int64_t due = m->start + (int64_t)m->current * 200 * m->rate_den / m->rate_num;
    // Two frame durations in microseconds from now, so a clock that stands still cannot hold
    // playback.
    int64_t limit = host_clock_us() + 2000000 * (int64_t)m->rate_den / m->rate_num;
    // The wrapped difference stays correct across a 32-bit wrap of the clock.
    while ((int32_t)(uint32_t)((uint32_t)m->clock() - (uint32_t)due) < 0) {
        if (host_clock_us() >= limit)
            break;
        host_clock_pause();
    }
}

} // namespace

// These six calls only record their names in the trace.
void movie_video_system_init() { trace("video_system_init"); }
void movie_video_system_shutdown() { trace("video_system_shutdown"); }
void movie_sound_system_init() { trace("sound_system_init"); }
void movie_sound_system_shutdown() { trace("sound_system_shutdown"); }
void movie_playback_mode_init() { trace("playback_mode_init"); }
void movie_playback_mode_return() { trace("playback_mode_return"); }

movie_player *movie_open(const char *path, uint32_t buffer_bytes, std::string *error)
{
    trace("open");
    // Value-initialised: every field starts at zero, with no sound buffer and the timer off.
    auto *m = new movie_player{};
    // A null or empty path is reported as "cannot open the file".
    m->file = path && *path ? std::fopen(path, "rb") : nullptr;
    uint8_t h[MOVIE_HEADER_BYTES];
    off_t end = -1;
    if (m->file && fseeko(m->file, 0, SEEK_END) == 0)
        end = ftello(m->file);
    uint64_t file_bytes = end < 0 ? 0 : (uint64_t)end;
    if (m->file == nullptr) {
        m->error = "cannot open the file";
    } else if (end < 0 || fseeko(m->file, 0, SEEK_SET) != 0 || std::fread(h, 1, sizeof h, m->file) != sizeof h) {
        m->error = "the file is truncated in its header";
    } else if (header_check(m, h, file_bytes, buffer_bytes) && records_check(m, file_bytes)) {
        m->record.resize(m->largest_record);
        m->pixels.assign((size_t)m->width * m->height, 0);
        return m;
    }
    if (error)
        *error = m->error;
    // The partly built player is freed; only the error text reaches the caller.
    movie_shutdown(m);
    return nullptr;
}

void movie_shutdown(movie_player *movie)
{
    if (movie == nullptr)
        return;
    trace("shutdown");
    audio_buffer_release(movie->sound);
    if (movie->file)
        std::fclose(movie->file);
    delete movie;
}

uint32_t movie_width(const movie_player *movie) { return movie->width; }
uint32_t movie_height(const movie_player *movie) { return movie->height; }
uint32_t movie_frame_count(const movie_player *movie) { return movie->frame_count; }
uint32_t movie_current_frame(const movie_player *movie) { return movie->current; }
uint32_t movie_sound_channels(const movie_player *movie) { return movie->sound_channels; }
uint32_t movie_sound_rate(const movie_player *movie) { return movie->sound_rate; }
uint32_t movie_sound_precision(const movie_player *movie) { return movie->sound_bits; }
const char *movie_error(const movie_player *movie) { return movie->error.c_str(); }

void movie_video_init(movie_player *movie, int32_t x, int32_t y, int32_t width, int32_t height)
{
    trace("video_init");
    movie->area_x = x;
    movie->area_y = y;
    // The area is at least 1 x 1, so the scale loop in video_show works on positive sizes.
    movie->area_width = width > 0 ? width : 1;
    movie->area_height = height > 0 ? height : 1;
}

void movie_video_map(movie_player *movie)
{
    trace("video_map");
    movie->mapped = true;
    // Mapping clears the area before the first frame is drawn.
    video_clear(movie);
}

void movie_video_shutdown(movie_player *movie)
{
    trace("video_shutdown");
    movie->mapped = false;
}

bool movie_sound_init(movie_player *movie, uint32_t ring_bytes, uint32_t block_bytes, uint32_t channels,
                      uint32_t rate, uint32_t precision)
{
    trace("sound_init");
    // The format must be the header's; a silent movie, with channels 0, never gets a buffer.
    if (channels != movie->sound_channels || rate != movie->sound_rate || precision != movie->sound_bits ||
        channels == 0) {
        movie->error = "the sound format is not the movie's";
        return false;
    }
    // The ring holds at least a second, and the lead with two frames to
    // spare and the silence behind them.
    uint32_t block = channels * precision / 8;
    uint64_t second = (uint64_t)rate * block;
    // Bytes of sound per video frame, rounded up: 22050-Hz mono 8-bit at 15 fps is 1470.
    uint64_t frame = (second * movie->rate_den + movie->rate_num - 1) / movie->rate_num;
    // The lead is a quarter second of frames rounded up: at 15 fps, (15 + 3) / 4 = 4.
    movie->sound_lead = (movie->rate_num + MOVIE_SOUND_LEAD_PARTS * movie->rate_den - 1) /
                        (MOVIE_SOUND_LEAD_PARTS * movie->rate_den);
    // At 15 fps with 1470-byte frames the lead part is 6 x 1470 plus block_bytes; the ring takes
    // the largest of the three sizes.
    uint64_t ring = std::max<uint64_t>({ring_bytes, second, (movie->sound_lead + 2) * frame + block_bytes});
    // The cap may bring the ring below the sizes above.
    ring = std::min<uint64_t>(ring, AUDIO_BUFFER_MAX_BYTES);
    audio_buffer_release(movie->sound);
    // Rounded down to whole sample frames.
    movie->sound = audio_buffer_create((uint32_t)(ring - ring % block), rate, channels, precision);
    movie->sound_block = block_bytes;
    movie->sound_write = 0;
    movie->sound_written = 0;
    // Sound goes on from the next frame to be played, so a buffer made mid-movie does not replay
    // earlier frames.
    movie->sound_next = movie->current;
    if (movie->sound == nullptr) {
        movie->error = "no sound buffer for the movie";
        return false;
    }
    return true;
}

void movie_sound_set_sync_adjust(movie_player *movie, int32_t adjust)
{
    trace("sound_sync_adjust");
    movie->sync_adjust = adjust;
}

void movie_sound_shutdown(movie_player *movie)
{
    trace("sound_shutdown");
    // Queued sound is drained only after the last frame was played.
    if (movie->sound != nullptr && movie->current >= movie->frame_count)
        sound_drain(movie);
    audio_buffer_release(movie->sound);
    movie->sound = nullptr;
}

void movie_playback_init(movie_player *movie)
{
    trace("playback_init");
    // Rewinds to frame 0; the pixels, the window and the timer start are kept.
    movie->current = 0;
    movie->sound_next = 0;
    movie->palette_changed = true;
}

void movie_timer_start(movie_player *movie, int32_t (*clock)())
{
    trace("timer_start");
    // Without a clock the player uses own_clock, 200 ticks a second.
    movie->clock = clock ? clock : own_clock;
    movie->start = movie->clock();
    movie->timing = true;
}

void movie_timer_stop(movie_player *movie)
{
    trace("timer_stop");
    movie->timing = false;
}

int32_t movie_play_frame(movie_player *m)
{
    trace("frame");
    if (m->current >= m->frame_count)
        return MOVIE_FRAME_END;
    uint8_t *r = m->record.data();
    uint64_t at = m->offsets[m->current];
    // The header comes first, to learn the record's size before reading the rest into record.
    if (fseeko(m->file, (off_t)at, SEEK_SET) != 0 ||
        std::fread(r, 1, MOVIE_FRAME_HEADER_BYTES, m->file) != MOVIE_FRAME_HEADER_BYTES) {
        m->error = format("frame %u cannot be read", m->current);
        return MOVIE_FRAME_ERROR;
    }
    uint32_t size = le32(r + 4);
    // The file was checked when it was opened; check again in case it changed.
    if (std::memcmp(r, MOVIE_FRAME_MAGIC, 4) != 0 || size < MOVIE_FRAME_HEADER_BYTES || size > m->record.size() ||
        std::fread(r + MOVIE_FRAME_HEADER_BYTES, 1, size - MOVIE_FRAME_HEADER_BYTES, m->file) !=
            size - MOVIE_FRAME_HEADER_BYTES) {
        m->error = format("frame %u cannot be read", m->current);
        return MOVIE_FRAME_ERROR;
    }
    uint32_t flags = r[8], coding = r[9], video = le32(r + 12), audio = le32(r + 16);
    uint32_t palette = (flags & MOVIE_FRAME_PALETTE) ? (uint32_t)MOVIE_PALETTE_BYTES : 0u;
    if ((uint64_t)MOVIE_FRAME_HEADER_BYTES + palette + video + audio != size ||
        (coding == MOVIE_VIDEO_RAW && video != m->width * m->height) || coding > MOVIE_VIDEO_LZSS) {
        m->error = format("frame %u cannot be read", m->current);
        return MOVIE_FRAME_ERROR;
    }
    const uint8_t *p = r + MOVIE_FRAME_HEADER_BYTES;
    if (palette) {
        std::memcpy(m->palette, p, MOVIE_PALETTE_BYTES);
        m->palette_changed = true;
    }
    // A failed unpack keeps current, so the same frame is tried again on the next call.
    if (!frame_decode(m, p + palette, video, coding))
        return MOVIE_FRAME_ERROR;
    // Steps run in order: unpack, wait for the frame's time, draw, then queue sound up to the lead
    // ahead of this frame.
    frame_wait(m);
    if (m->mapped)
        video_show(m);
    sound_queue_ahead(m);
    // Advanced only after a frame was shown, so frame_wait and sound_queue_ahead saw the frame
    // being played.
    m->current++;
    return MOVIE_FRAME_SHOWN;
}

const std::vector<std::string> &movie_trace() { return trace_names; }
void movie_trace_clear() { trace_names.clear(); }
