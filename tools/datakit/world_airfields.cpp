// "AIRFIELD.BIN" of each war zone: the count, then one 32-byte entry per
// airfield of the zone's layout, in its order: the name (17 bytes, zero
// padded), the ILS frequency text (7 bytes, zero padded) and the reference
// point, the middle of the runway, in world units (x, then z; int32 each).
// The game attaches to each airfield the ILS beacons of the ground-object
// map within 14,000 ft of that point.
#include <cstring>
#include <string>

#include "tools/datakit/datakit.h"
#include "tools/datakit/zone_layout.h"

namespace {

constexpr size_t NAME_BYTES = 17, FREQUENCY_BYTES = 7;
constexpr int32_t WORLD_UNITS_PER_FOOT = 256;

void put_text(datakit_bytes &out, const char *text, size_t width)
{
    const size_t length = std::strlen(text);
    if (length >= width)
        datakit_fail(std::string("airfield text too long: ") + text);
    for (size_t i = 0; i < width; i++)
        out.push_back(i < length ? (uint8_t)text[i] : 0);
}

} // namespace

DATAKIT_WRITER(write_world_airfields)
{
    for (const zone_layout::zone &z : zone_layout::zones) {
        datakit_bytes out;
        datakit_put_u32(out, (uint32_t)z.airfield_count);
        for (int32_t k = 0; k < z.airfield_count; k++) {
            const zone_layout::airfield &a = z.airfields[k];
            put_text(out, a.name, NAME_BYTES);
            put_text(out, a.frequency, FREQUENCY_BYTES);
            datakit_put_u32(out, (uint32_t)(a.centre.x * WORLD_UNITS_PER_FOOT));
            datakit_put_u32(out, (uint32_t)(a.centre.z * WORLD_UNITS_PER_FOOT));
        }
        datakit_write_file(cd_root, std::string(z.folder) + "\\AIRFIELD.BIN", out);
    }
}
