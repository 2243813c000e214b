#include "frontend_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "../../library/graphics/gfx_fixture.h"
#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "library/network/netnode.h"
#include "library/os/file.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "library/ui/repaint.h"
#include "library/ui/uimanage.h"
#include "library/ui/uscreen.h"
#include "source/apnet/apnet.h"
#include "source/apnet/netmsg.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/warzone.h"
#include "source/menus/twoplayer.h"
#include "source/menus/menus.h"
#include "support/after_each_test.h"
#include "support/tempdir.h"
#include "library/system/exit.h"
#include "library/config/prefs.h"
#include "source/menus/network.h"
#include "source/menus/topten.h"

namespace {

// The manual clock moved on by a thread of its own, a tick every 50 us, as
// the timer moves the real one: the cooperative threads sleep and wake as
// they would, only faster.
void clock_ticker()
{
    for (;;) {
        timer_virtual_advance_ticks(1);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// Every test here ends with the front end as a new process finds it.
// The folder the process started in: tests that write files move to a
// folder of their own, and a picture found there would stand in for the
// sample data's in the next test.
const std::filesystem::path start_folder = std::filesystem::current_path();

void frontend_clear()
{
    std::filesystem::current_path(start_folder);
    thread_reset();
    map_exit_handler();
    exit_unregister(map_exit_handler);
    ui_reset();
    key_reset();
    input_reset();
    netlobby_reset();
    // The transport is closed: the machines it heard (this machine's own
    // broadcast among them, from its outside address) go with it.
    for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
        if (net_nodes[i].in_use)
            net_drop_node(i);
    topten_reset();
    prefs_reset();
    exit_unregister(prefs_exit);
    // The pilot logs are saved at the end of a process that loaded them:
    // a test's logs, from the folder the process started in.
    exit_unregister(log_save_all);
    // The pilots start-up loads (or a test made), none selected: what a
    // pilot's campaign level names (the speech files) starts from none.
    log_free_all();
    frontend_recorded = frontend_calls{};
    frontend_mission_results.clear();
    frontend_result_calls.clear();
    frontend_real_loads = false;
    // The mission list start-up reads (or a test's own records) and the
    // select screen's choice: the next test reads the sample data's list.
    mission_list_free();
    exit_unregister(mission_list_free);
    mission_selected = nullptr;
    mission_filter_clear();
    mission_filter_set_level(0);
    // The recorder of the war-zone selection names a zone it never loads:
    // the next test's real selection of that zone must load it.
    current_war_zone = 0;
    // The two-player screen's seat (player 2's position stays for the next
    // game of a process, not for the next test).
    link_position = 0;
    // The rank the other machine of a two-player game took.
    link_peer_number = 0;
}

const bool frontend_cleared_after_each_test = after_each_test<frontend_clear>();

// How long a wait for the front end lasts before the test fails: far longer
// than a loaded machine takes.
constexpr int32_t FRONTEND_WAIT_SECONDS = 60;

// The events the object manager has taken and finished with, of all those
// posted since the ring was reset. The manager keeps the ring's count one
// higher while it delivers an event, so the event in hand is not counted
// until its delivery (and the action it starts) has ended; a run of moves
// or ticks merged into one counts as the events it took.
uint32_t events_finished()
{
    std::lock_guard<std::mutex> hold(input_lock);
    return input_block.event_total - static_cast<uint32_t>(input_block.event_count.load(std::memory_order_relaxed));
}

} // namespace

void frontend_start()
{
    // The display and the clock start once a process, the threads, the
    // toolkit and the screens once a test.
    static bool display_open = false;
    // The pilot logs and other files the front end writes go into a folder
    // of the test's own (a test that made one already keeps it).
    if (std::filesystem::current_path() == start_folder)
        test_enter_temp_dir();
    if (!display_open) {
        debug_init();
        cd_find_drive("z44.rop");
        timer_use_virtual_clock();
    }
    app_active = 1;
    input_init();
    if (!display_open) {
        ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    }
    thread_init();
    ui_init();
    trig_init();
    menus_build_all();
    screen_stack_goto_locked(main_screen);
    if (!display_open)
        std::thread(clock_ticker).detach();
    display_open = true;
    frontend_settle();
}

void frontend_settle()
{
    int32_t quiet = 0;
    for (int i = 0; i < 2000; i++) {
        thread_sleep(10);
        const bool rest = input_block.event_count == 0 && repaint_state.outstanding == 0 && repaint_state.redisplay == 0;
        quiet = rest ? quiet + 1 : 0;
        // Work that sleeps between its steps (a screen change waits for the
        // idle thread in steps of 20 ticks): a few quiet looks in a row.
        if (quiet > 8)
            return;
    }
    ADD_FAILURE() << "the front end did not come to rest: events " << input_block.event_count << ", outstanding "
                  << repaint_state.outstanding << ", redisplay " << repaint_state.redisplay;
}

ui_object *frontend_find(ui_object *under, const char *name)
{
    if (under == nullptr)
        return nullptr;
    for (ui_object *c = under->first_child; c != nullptr; c = c->next) {
        if (std::string(c->name) == name)
            return c;
        if (ui_object *found = frontend_find(c, name))
            return found;
    }
    return nullptr;
}

bool frontend_wait_for(const std::function<bool()> &condition)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(FRONTEND_WAIT_SECONDS);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        thread_sleep(1);
    }
    return true;
}

void frontend_deliver(std::initializer_list<input_event> events)
{
    ASSERT_NE(events.size(), 0u);
    const int32_t last = (events.end() - 1)->type;
    ASSERT_TRUE(last != EV_MOUSE_MOVE && last != EV_TIMER) << "a last event the ring may merge";
    // A ring that the timer's ticks filled while the object manager was busy
    // (a slow machine) takes the event once the manager has taken some.
    uint32_t through = 0;
    for (const input_event &event : events) {
        const bool posted = frontend_wait_for([&event, &through] {
            std::lock_guard<std::mutex> hold(input_lock);
            if (event_post_locked(&event) == 0)
                return false;
            through = input_block.event_total;
            return true;
        });
        ASSERT_TRUE(posted) << "the input ring stayed full";
    }
    EXPECT_TRUE(frontend_wait_for([through] { return events_finished() >= through; }))
        << "the object manager did not finish the events: " << events_finished() << " of " << through;
}

void frontend_click(ui_object *object)
{
    ASSERT_NE(object, nullptr);
    const int32_t x = (object->x1 + object->x2) / 2, y = (object->y1 + object->y2) / 2;
    const input_event move = {EV_MOUSE_MOVE, 0, x, y, 0};
    const input_event press = {EV_MOUSE_CLICK, 1, x, y, 0};
    const input_event release = {EV_MOUSE_CLICK, 0, x, y, 0};
    frontend_deliver({move, press});
    frontend_deliver({move, release});
    if (!ui_text_cursor.wanted)
        frontend_settle();
}

std::string frontend_top()
{
    return screen_stack_count > 0 ? screen_stack[screen_stack_count - 1]->name : "";
}

std::vector<std::string> frontend_stack()
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < screen_stack_count; i++)
        names.push_back(screen_stack[i]->name);
    return names;
}

int32_t frontend_threads_named(const char *name)
{
    int32_t n = 0;
    for (const thread_slot &slot : thread_table)
        if (slot.id != 0 && std::strncmp(slot.name, name, sizeof slot.name - 1) == 0)
            n++;
    return n;
}

void frontend_debrief_exit(int32_t mode)
{
    screen_stack_goto(map_screen);
    object_set_visible(map_exit_button, 0);
    object_set_visible(debrief_exit_button, 1);
    frontend_settle();
    game_mode = mode;
    frontend_click(debrief_exit_button);
    game_mode = 0;
}
