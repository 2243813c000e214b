// The sample missions' files: for every mission of the tables its header
// "missdata\<base>.mis", its data file "missdata\<base>.dta" and its text
// file "missdata\<base>.txt", the text also under each language folder.
// Every mission passes the mission check before its files are written: a
// fault stops the datakit with the rule, the file and the line.
// Chosen: the language folders hold the English text (no translations are
// made for the sample data).
#include <set>

#include "tools/datakit/datakit.h"
#include "tools/datakit/mission_check.h"
#include "tools/datakit/mission_kit.h"
#include "tools/datakit/payload_kit.h"
#include "tools/datakit/shape_slots.h"

namespace {
const char *const language_folders[] = {"", "usa\\", "french\\", "german\\", "spanish\\", "italian\\"};
} // namespace

DATAKIT_WRITER(mission_files)
{
    std::set<int32_t> shapes;
    for (const shape_slot &slot : sample_shape_slots())
        shapes.insert(slot.index);
    const mission_check_world world{[&shapes](int32_t type) { return shapes.count(type) != 0; }, pylon_capacity};
    std::string faults;
    for (const mission_kit::kit_mission &m : mission_kit::all_missions()) {
        const mission_texts files{mission_kit::base_name(m), mission_kit::data_file(m), mission_kit::text_file(m),
                                  mission_kit::header_file(m)};
        for (const mission_fault &f : mission_check(files, world))
            faults += "\n  " + mission_fault_text(f);
        datakit_write_text(cd_root, "missdata\\" + files.base + ".mis", files.header);
        datakit_write_text(cd_root, "missdata\\" + files.base + ".dta", files.data);
        for (const char *folder : language_folders)
            datakit_write_text(cd_root, std::string("missdata\\") + folder + files.base + ".txt", files.text);
    }
    if (!faults.empty())
        datakit_fail("missions: the mission check refuses" + faults);
}
