// The soldier tests' set-up: the sample shapes, the object types and the
// soldier animations loaded, and the drone code's real neighbours with a
// stand-in for the target release and the mobile grid's removal.
#pragma once
#include <cstdlib>
#include <string>

#include "drone_fixture.h"
#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/human.h"
#include "source/drone/manmanip.h"
#include "source/drone/objtype.h"

class Soldiers : public DroneTest {
protected:
    void SetUp() override
    {
        DroneTest::SetUp();
        debug_init();
        trig_init();
        obj3d_free_shapes();
        obj3d_load_shapes_from((std::string(std::getenv("Z44_CD")) + "/3DDATA/").c_str());
        objtype_init();
        cd_root = nullptr;
        cd_find_drive("z44.rop");
        manmanip_load_all();
        drone_world = drone_world_default;
        drone_world.drone_clear_target = [](drone *) {};
        drone_world.mobobj_remove = [](obj_instance *i) { return i; };
        human_reset();
    }
    void TearDown() override
    {
        tasks_free_all();
        DroneTest::TearDown();
    }
    drone *soldier(task *t, int32_t type)
    {
        drone *d = task_add_drone(t);
        drone_set_object_type(d, type);
        return d;
    }
};
