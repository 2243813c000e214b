// Airfields and ILS beacons.
#include "source/avionics/ilsbeacn.h"

#include <cstdio>
#include <cstring>

#include "library/3dvisual/gndobjs.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "library/maths/vector.h"
#include "library/os/file.h"
#include "source/avionics/ils.h"

// Builds the current war zone's airfield table. It reads a 4-byte little-endian count and
// fixed-size entries from the airfield file in the world folder. It then walks the beacon objects
// of every ground-object cell and attaches each one to the first airfield within range.
// ils_build_beacon_table runs these steps in the order they need, because reading writes only the
// first count records and attaching finds free records and slots by a zero tag. A short or
// inconsistent file is a fatal error, while a missing file leaves no airfields.
int32_t airfield_count;
airfield_record airfield_table[AIRFIELD_TABLE_SIZE];

namespace {

const char *const SOURCE_PATH = "\\source\\avionics\\ilsbeacn";
const char *const AIRFIELD_FILE = "AIRFIELD.BIN";
constexpr int32_t COUNT_BYTES = 4;
constexpr int32_t X_OFFSET = 24, Z_OFFSET = 28;

int32_t read_le32(const uint8_t *p)
{
    // The value is assembled little-endian whatever the host's byte order, so bytes 01 02 00 00
    // give 0x201 (513).
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// Copies a field of the entry of width bytes, stopping at its zero; out
// holds width + 1 and is always terminated.
void copy_field(char *out, const uint8_t *field, int32_t width)
{
    int32_t n = 0;
    while (n < width && field[n] != 0) {
        out[n] = (char)field[n];
        n++;
    }
    out[n] = 0;
}

// The file's path in the world folder: the folder text already ends in a
// backslash, so none is added then.
void airfield_path(char *out, size_t size)
{
    const char *folder = game_world_setup.world_folder;
    const size_t length = std::strlen(folder);
    // An empty folder also counts as separated, so the path is then the bare file name.
    const bool separated = length == 0 || folder[length - 1] == '\\' || folder[length - 1] == '/';
    std::snprintf(out, size, separated ? "%s%s" : "%s\\%s", folder, AIRFIELD_FILE);
}

void bad_file(const char *path)
{
    fatal_error("Bad airfield file %s", SOURCE_PATH, __LINE__, path);
}

// The airfield a beacon at (x, z) belongs to: the first in table order
// within range, or -1.
int32_t beacon_owner(int32_t x, int32_t z)
{
    // Only the leading run of in-use records is searched, which is the run the reader fills from
    // index 0. A distance of UINT32_MAX never matches.
    for (int32_t i = 0; i < AIRFIELD_TABLE_SIZE && airfield_in_use(i); i++)
        if (ils_horizontal_distance(airfield_table[i].x, airfield_table[i].z, x, z) <= (uint32_t)AIRFIELD_BEACON_RANGE)
            return i;
    return -1;
}

void attach_beacon(airfield_record &a, const gndobj_entry &e, int32_t row, int32_t column)
{
    // Used slots sit first, so the first slot with a free tag is the next one to fill.
    int32_t slot = 0;
    while (slot < AIRFIELD_BEACON_SLOTS && a.beacon[slot].tag == ILS_BEACON_OBJECT)
        slot++;
    // A fifth beacon within range of one airfield is fatal.
    if (slot == AIRFIELD_BEACON_SLOTS) {
        fatal_error("Run out of room in ILS beacon list for this group!", SOURCE_PATH, __LINE__);
        return;
    }
    ils_beacon_slot &b = a.beacon[slot];
    // The sector corner comes from the indices, plus the entry's offset in units of 256. The
    // 16-bit object heading becomes the top half of a binary angle, so 0x4000 gives 0x40000000.
    b.cell_x = (int32_t)((uint32_t)row << GNDOBJ_CELL_SHIFT);
    b.cell_y = (int32_t)((uint32_t)column << GNDOBJ_CELL_SHIFT);
    b.x = b.cell_x + e.x * 256;
    b.z = b.cell_y + e.z * 256;
    b.row = row;
    b.column = column;
    b.heading = (int32_t)((uint32_t)e.heading << 16);
    b.runway = ils_runway_number(b.heading);
    b.tag = ILS_BEACON_OBJECT;
}

} // namespace

bool airfield_in_use(int32_t index)
{
    return index >= 0 && index < AIRFIELD_TABLE_SIZE && airfield_table[index].tag == ILS_BEACON_OBJECT;
}

uint32_t ils_horizontal_distance(int32_t x0, int32_t z0, int32_t x1, int32_t z1)
{
    // The differences are taken in 64 bits so they cannot overflow. With both under 2^31, the sum
    // of squares fits in 64 bits.
    const int64_t dx = (int64_t)x1 - x0, dz = (int64_t)z1 - z0;
    const uint64_t ax = (uint64_t)(dx < 0 ? -dx : dx), az = (uint64_t)(dz < 0 ? -dz : dz);
    // Points further apart than any world holds: beyond every range.
    if (ax > INT32_MAX || az > INT32_MAX)
        return UINT32_MAX;
    return isqrt64(ax * ax + az * az);
}

int32_t ils_runway_number(int32_t heading)
{
    // round(heading x 36 / 2^32), halves up (the shift floors).
    const int64_t scaled = (int64_t)heading * 36 + ((int64_t)1 << 31);
    // Example: 0x40000000 gives 9 x 2^32 + 2^31, which shifts to 9. -0x40000000 gives -8.5 x 2^32,
    // which floors to -9, and adding 36 makes 27. A heading of 0 or just below it gives 0, which
    // is shown as 36.
    int32_t number = (int32_t)(scaled >> 32);
    if (number < 0)
        number += 36;
    return number == 0 ? 36 : number;
}

void ils_clear_airfields()
{
    std::memset(airfield_table, 0, sizeof airfield_table);
}

void ils_read_airfields()
{
    // A zone without the file has no airfields (not the last zone's count).
    airfield_count = 0;
    // Sixteen bytes cover a separator, the twelve-character file name and the terminator.
    char path[WORLD3D_FOLDER_SIZE + 16];
    airfield_path(path, sizeof path);
    if (!file_exists(path))
        return;
    file_record *file = file_open(path, FILE_ACCESS_READ, FILE_OPEN, SOURCE_PATH, __LINE__);
    if (file == nullptr)
        return;
    const int32_t size = file_size(file);
    uint8_t count_bytes[COUNT_BYTES];
    if (size < COUNT_BYTES || file_read(file, count_bytes, COUNT_BYTES, SOURCE_PATH, __LINE__) != COUNT_BYTES) {
        file_close(file);
        bad_file(path);
        return;
    }
    const int32_t count = read_le32(count_bytes);
    // Checked before any entry is read: the count must fit the table, and the file must hold every
    // entry (the product is taken in 64 bits). For example, a count of 3 needs at least 4 + 96 =
    // 100 bytes.
    if (count < 0 || count > AIRFIELD_TABLE_SIZE ||
        (int64_t)size < COUNT_BYTES + (int64_t)count * AIRFIELD_ENTRY_BYTES) {
        file_close(file);
        bad_file(path);
        return;
    }
    for (int32_t i = 0; i < count; i++) {
        uint8_t entry[AIRFIELD_ENTRY_BYTES];
        if (file_read(file, entry, AIRFIELD_ENTRY_BYTES, SOURCE_PATH, __LINE__) != AIRFIELD_ENTRY_BYTES) {
            file_close(file);
            bad_file(path);
            return;
        }
        airfield_record &a = airfield_table[i];
        // The tag marks records 0..count-1 as in use, which is the run every table walk expects.
        a.tag = ILS_BEACON_OBJECT;
        a.x = read_le32(entry + X_OFFSET);
        a.z = read_le32(entry + Z_OFFSET);
        // Entry layout: the name starts at byte 0, the frequency at 17, x at 24 and z at 28.
        copy_field(a.name, entry, AIRFIELD_NAME_BYTES);
        copy_field(a.frequency, entry + AIRFIELD_NAME_BYTES, AIRFIELD_FREQUENCY_BYTES);
    }
    airfield_count = count;
    file_close(file);
}

void ils_attach_beacons()
{
    // Counts every beacon object met, whether or not it has an owner, so the walk stops after 512
    // of them.
    int32_t taken = 0;
    for (int32_t row = 0; row < GNDOBJ_CELLS; row++) {
        for (int32_t column = 0; column < GNDOBJ_CELLS; column++) {
            const gndobj_list &list = gndobj_cells[row * GNDOBJ_CELLS + column];
            for (int32_t k = 0; k < list.count; k++) {
                const gndobj_entry &e = list.entries[k];
                if (e.shape != ILS_BEACON_OBJECT)
                    continue;
                if (taken == ILS_BEACON_OBJECTS_MAX)
                    return;
                taken++;
                const int32_t x = (int32_t)((uint32_t)row << GNDOBJ_CELL_SHIFT) + e.x * 256;
                const int32_t z = (int32_t)((uint32_t)column << GNDOBJ_CELL_SHIFT) + e.z * 256;
                const int32_t owner = beacon_owner(x, z);
                if (owner >= 0)
                    attach_beacon(airfield_table[owner], e, row, column);
            }
        }
    }
}

void ils_build_beacon_table()
{
    // Clearing must come before reading and attaching, because the reader tags only count records
    // and stale slots would otherwise stay taken.
    ils_reset();
    ils_clear_airfields();
    ils_read_airfields();
    ils_attach_beacons();
}

int32_t ils_airfield_count()
{
    return airfield_count;
}
