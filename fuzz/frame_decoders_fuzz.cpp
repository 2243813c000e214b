// The frame animation player's frame decoders (library/animplay/frameplay),
// called directly: the first bytes give the frame's flag byte, the picture
// size and (with the palette run list) the run list's length; the rest is
// the frame's data, in a block of its own size so that a read past it is
// caught.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/animplay/frameplay.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start_frame_player();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    frame_index_entry entry{};
    entry.flags = data[0];
    const int32_t width = 1 + data[1] % 96, height = 1 + data[2] % 96;
    size_t at = 3;
    if (entry.flags & FRAME_FLAG_RUNS) {
        if (size < 5)
            return 0;
        entry.extra = (uint32_t)data[3] | (uint32_t)data[4] << 8;
        at = 5;
    }
    const std::vector<uint8_t> frame(data + at, data + size);
    entry.size = (uint32_t)frame.size();

    // The player's picture is opened again only for another size (opening
    // sets the display mode, which is slow).
    if (frame_picture.screen == nullptr || frame_picture.width != width || frame_picture.height != height) {
        if (frame_picture.screen != nullptr)
            frame_player_close_screen();
        frame_player_open_screen(width, height);
    }
    frame_stream = frame_stream_state{};
    frame_stream.state = STREAM_ALL_READ;
    frame_stream.read_position = -1;
    switch (entry.flags & FRAME_CODEC_MASK) {
    case FRAME_CODEC_RAW:
        frame_copy_raw(entry, frame.data(), entry.size);
        break;
    case FRAME_CODEC_DELTA:
        frame_unpack_delta(entry, frame.data(), entry.size);
        break;
    case FRAME_CODEC_BLOCKS:
        frame_unpack_blocks(entry, frame.data(), entry.size);
        break;
    default:
        frame_show_rle(entry, frame.data(), entry.size);
        break;
    }
    return 0;
}
