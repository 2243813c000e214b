/*
 * Decodes a PNG with libpng into packed 0x00RRGGBB pixels: the transforms first turn the image
 * into 8-bit RGB, then rows are read one by one and repacked. A libpng error jumps back to the
 * setjmp point, leaving ok false, and the cleanup below runs in every case.
 */
#include "platform/image/png_read.h"

#include <cstdio>
#include <png.h>

bool png_read_xrgb(const char *path, std::vector<uint32_t> &pixels, int &width, int &height)
{
    FILE *file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    std::vector<png_byte> row;
    // setjmp returns nonzero when libpng reports an error, and the block is then skipped.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        // Everything becomes 8-bit RGB.
        png_set_strip_16(png);
        png_set_palette_to_rgb(png);
        png_set_gray_to_rgb(png);
        png_set_strip_alpha(png);
        png_read_update_info(png, info);
        width = (int)png_get_image_width(png, info);
        height = (int)png_get_image_height(png, info);
        // Only rows that came out as exactly three bytes a pixel are taken; otherwise false is
        // returned with width and height already set and pixels untouched.
        if (png_get_rowbytes(png, info) == (size_t)width * 3) {
            row.resize((size_t)width * 3);
            pixels.assign((size_t)width * height, 0);
            for (int y = 0; y < height; y++) {
                png_read_row(png, row.data(), nullptr);
                for (int x = 0; x < width; x++)
                    pixels[(size_t)y * width + x] =
                        (uint32_t)row[x * 3] << 16 | (uint32_t)row[x * 3 + 1] << 8 | row[x * 3 + 2];
            }
            ok = true;
        }
    }
    // Frees whatever was created, with no info pointer when it never existed.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(file);
    return ok;
}
