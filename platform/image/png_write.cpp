/*
 * Encodes packed pixels as an 8-bit RGB PNG with libpng, repacking each stride-separated row into
 * three bytes a pixel, so the top byte of every pixel is dropped. A libpng error jumps back to the
 * setjmp point and leaves ok false.
 */
#include "platform/image/png_write.h"

#include <cstdio>
#include <png.h>
#include <vector>

bool png_write_xrgb(const char *path, const uint32_t *pixels, int width, int height, int stride_pixels)
{
    FILE *file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // One row buffer of three bytes a pixel, reused for every row.
    std::vector<png_byte> row((size_t)width * 3);
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; y++) {
            // Rows start stride_pixels apart, which may exceed width.
            const uint32_t *src = pixels + (size_t)y * stride_pixels;
            for (int x = 0; x < width; x++) {
                row[x * 3 + 0] = (png_byte)(src[x] >> 16);
                row[x * 3 + 1] = (png_byte)(src[x] >> 8);
                row[x * 3 + 2] = (png_byte)src[x];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // A failing close also gives false, so a final write that did not reach the file counts as a
    // failure.
    return std::fclose(file) == 0 && ok;
}
