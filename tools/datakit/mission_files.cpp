// The sample missions' files: for every mission of the tables its header
// "missdata\<base>.mis", its data file "missdata\<base>.dta" and its text
// file "missdata\<base>.txt", the text also under each language folder.
// Chosen: the language folders hold the English text (no translations are
// made for the sample data).
#include "tools/datakit/datakit.h"
#include "tools/datakit/mission_kit.h"

namespace {
const char *const language_folders[] = {"", "usa\\", "french\\", "german\\", "spanish\\", "italian\\"};
} // namespace

DATAKIT_WRITER(mission_files)
{
    for (const mission_kit::kit_mission &m : mission_kit::all_missions()) {
        const std::string base = mission_kit::base_name(m);
        datakit_write_text(cd_root, "missdata\\" + base + ".mis", mission_kit::header_file(m));
        datakit_write_text(cd_root, "missdata\\" + base + ".dta", mission_kit::data_file(m));
        const std::string text = mission_kit::text_file(m);
        for (const char *folder : language_folders)
            datakit_write_text(cd_root, std::string("missdata\\") + folder + base + ".txt", text);
    }
}
