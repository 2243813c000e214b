// The English mission list "missdata\missions.blk": per mission its number,
// the length and bytes of its text file, the length and bytes of its header
// file (little-endian words), ended by the number -1. The other languages
// have none, so the game scans their folders instead.
//
// The records follow the order a scan of the folder finds the files in (war
// zones 1-4, game flows 1-8, numbers 0-2 for flows 1, 5 and 6 and 0-30 for
// the others), with one record per number a scan would add: a network
// mission's file stands for numbers 0, 1 and 2 alike, and the list holds
// the capture-the-flag file of the team without its flag ("MC2").
#include <map>
#include <tuple>

#include "tools/datakit/datakit.h"
#include "tools/datakit/mission_kit.h"

namespace {
constexpr int32_t FLOWS = 8;
constexpr int32_t NUMBERS = 30;

bool few_numbers(int32_t flow)
{
    return flow == mission_kit::QUICK || flow == mission_kit::MULTIPLAYER || flow == mission_kit::CAPTURE_FLAG;
}

// The mission a scan finds for a zone, flow and number.
int32_t file_number(int32_t flow, int32_t number)
{
    if (flow == mission_kit::MULTIPLAYER)
        return 1;
    if (flow == mission_kit::CAPTURE_FLAG)
        return 2;
    return number;
}
} // namespace

DATAKIT_WRITER(missions_block)
{
    std::map<std::tuple<int32_t, int32_t, int32_t>, mission_kit::kit_mission> by_key;
    for (mission_kit::kit_mission &m : mission_kit::all_missions())
        by_key[{m.zone, m.flow, m.number}] = m;
    datakit_bytes out;
    for (int32_t zone = mission_kit::ISRAEL; zone <= mission_kit::NEVADA; zone++) {
        for (int32_t flow = 1; flow <= FLOWS; flow++) {
            const int32_t last = few_numbers(flow) ? 2 : NUMBERS;
            for (int32_t number = 0; number <= last; number++) {
                auto found = by_key.find({zone, flow, file_number(flow, number)});
                if (found == by_key.end())
                    continue;
                const std::string text = mission_kit::text_file(found->second);
                const std::string header = mission_kit::header_file(found->second);
                datakit_put_u32(out, (uint32_t)number);
                datakit_put_u32(out, (uint32_t)text.size());
                out.insert(out.end(), text.begin(), text.end());
                datakit_put_u32(out, (uint32_t)header.size());
                out.insert(out.end(), header.begin(), header.end());
            }
        }
    }
    datakit_put_u32(out, 0xFFFFFFFFu);
    datakit_write_file(cd_root, "missdata\\missions.blk", out);
}
