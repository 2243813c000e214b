// The terrain texture files of every war zone ("TEXT64.RAW", "TERRTEXT.BMP",
// "TEXT64SP.RAW") and the subdivision colour maps of the shapes folder
// ("3DDATA\TERRTEXT.CMP"). Texture k of a set below 97 (31 for the special
// set) serves cells split along the diagonal, texture 97 + k (31 + k) the
// same number on cells split the other way.
#include "tools/datakit/datakit.h"
#include "tools/datakit/terrain_art.h"
#include "tools/datakit/zone_layout.h"

namespace {

using namespace terrain_art;

constexpr int MAIN_SET = 2 * TEX_MAIN_COUNT;       // 194
constexpr int SPECIAL_SET = 2 * TEX_SPECIAL_COUNT; // 62

const texture &main_set(int k) { return k < TEX_MAIN_COUNT ? terrain_texture(k, false) : terrain_texture(k - TEX_MAIN_COUNT, true); }

datakit_bytes text64()
{
    datakit_bytes out;
    for (int k = 0; k < MAIN_SET; k++)
        out.insert(out.end(), main_set(k).begin(), main_set(k).end());
    return out;
}

datakit_bytes terrtext_32()
{
    datakit_bytes out;
    for (int k = 0; k < MAIN_SET; k++) {
        const auto small = terrain_texture_32(main_set(k));
        out.insert(out.end(), small.begin(), small.end());
    }
    return out;
}

datakit_bytes text64_special()
{
    datakit_bytes out;
    for (int k = 0; k < SPECIAL_SET; k++) {
        const texture &t = k < TEX_SPECIAL_COUNT ? terrain_texture(TEX_SPECIAL_FIRST + k, false)
                                                 : terrain_texture(TEX_SPECIAL_FIRST + k - TEX_SPECIAL_COUNT, true);
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

datakit_bytes colour_maps()
{
    datakit_bytes out;
    for (int block = 0; block < 4; block++)
        for (int t = 0; t < TEX_MAIN_COUNT; t++) {
            const auto map = terrain_colour_map(block, t);
            out.insert(out.end(), map.begin(), map.end());
        }
    return out;
}

} // namespace

DATAKIT_WRITER(write_world_textures)
{
    const datakit_bytes big = text64(), small = terrtext_32(), special = text64_special();
    for (const zone_layout::zone &z : zone_layout::zones) {
        const std::string folder = std::string(z.folder) + "\\";
        datakit_write_file(cd_root, folder + "TEXT64.RAW", big);
        datakit_write_file(cd_root, folder + "TERRTEXT.BMP", small);
        datakit_write_file(cd_root, folder + "TEXT64SP.RAW", special);
    }
    datakit_write_file(cd_root, "3DDATA\\TERRTEXT.CMP", colour_maps());
}
