/*
 * Two independent packers. RLE writes a control byte, 257 - run for a repeat (run 2 gives 255, 129
 * gives 128) or count - 1 for a literal stretch (0..127). LZSS puts a flag byte, bit 7 first,
 * before each group of up to eight items: a set bit marks a two-byte match, a clear one a literal.
 */
#include "tools/moviemaker/pack.h"

std::vector<uint8_t> pack_rle(const uint8_t *data, size_t length)
{
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < length) {
        size_t run = 1;
        while (i + run < length && run < 129 && data[i + run] == data[i])
            run++;
        if (run >= 2) {
            out.push_back((uint8_t)(257 - run));
            out.push_back(data[i]);
            i += run;
            continue;
        }
        // A literal stretch up to the next pair of equal bytes.
        size_t start = i, count = 0;
        // Stops before a byte equal to its follower, so that pair starts a repeat on the next
        // pass.
        while (i < length && count < 128 && !(i + 1 < length && data[i + 1] == data[i])) {
            i++;
            count++;
        }
        if (count == 0) { // a pair follows at once: take it as a repeat next time round
            continue;
        }
        out.push_back((uint8_t)(count - 1));
        out.insert(out.end(), data + start, data + start + count);
    }
    return out;
}

std::vector<uint8_t> pack_lzss(const uint8_t *data, size_t length)
{
    const size_t window = 4096, min_match = 3, max_match = 18, max_chain = 128;
    const size_t hash_size = 1 << 14;
    // head holds the newest position for each hash and prev links each position to the older one
    // with the same hash.
    std::vector<int64_t> head(hash_size, -1), prev(length, -1);
    auto hash = [&](size_t i) {
        return ((size_t)data[i] << 8 ^ (size_t)data[i + 1] << 4 ^ data[i + 2]) & (hash_size - 1);
    };
    auto insert = [&](size_t i) {
        // Only positions with three bytes left are hashed.
        if (i + 2 < length) {
            size_t h = hash(i);
            prev[i] = head[h];
            head[h] = (int64_t)i;
        }
    };
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < length) {
        size_t flag_at = out.size();
        out.push_back(0);
        for (int bit = 7; bit >= 0 && i < length; bit--) {
            size_t best_len = 0, best_dist = 0;
            if (i + min_match <= length) {
                size_t chain = 0;
                for (int64_t j = head[hash(i)]; j >= 0 && chain < max_chain; j = prev[(size_t)j], chain++) {
                    size_t dist = i - (size_t)j;
                    // Chains run newest first, so once one candidate is out of the window every
                    // later one is too.
                    if (dist >= window)
                        break;
                    size_t len = 0;
                    // A match may run past i into bytes it copies itself: in a run of zeros, i=1
                    // against j=0 gives distance 1 and length 18.
                    while (len < max_match && i + len < length && data[(size_t)j + len] == data[i + len])
                        len++;
                    if (len > best_len) {
                        best_len = len;
                        best_dist = dist;
                        if (len == max_match)
                            break;
                    }
                }
            }
            if (best_len >= min_match) {
                // Distance in the top 12 bits, length minus 3 in the low 4: distance 1, length 18
                // gives 0x1F then 0x00.
                uint32_t w = (uint32_t)(best_dist << 4) | (uint32_t)(best_len - 3);
                out[flag_at] |= (uint8_t)(1u << bit);
                out.push_back((uint8_t)w);
                out.push_back((uint8_t)(w >> 8));
                for (size_t k = 0; k < best_len; k++)
                    insert(i + k);
                i += best_len;
            } else {
                out.push_back(data[i]);
                insert(i);
                i++;
            }
        }
    }
    return out;
}
