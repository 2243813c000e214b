// Time of flight and aim point (see tof.h).
#include "source/weapons/tof.h"

#include "library/3dvisual/3dbuild.h"
#include "library/maths/vector.h"
#include "source/radar/radar.h"
#include "source/truncate.h"
#include "source/weapons/fire.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

double aim_ray_to_ground(const int32_t point[3], const int32_t direction[3], int32_t out[3])
{
    // Solves point[2] + t x direction[2] = 0: at altitude 1000 with a direction word of -500, t is
    // 2.0 and out is point + 2 x direction. A negative t puts altitude 0 behind the ray.
    double t = direction[2] == 0 ? -1.0 : -(double)point[2] / (double)direction[2];
    for (int32_t i = 0; i < 3; i++)
        out[i] = truncate_int32((double)point[i] + t * direction[i]);
    return t;
}

int32_t weapon_time_of_flight()
{
    const weapon_round *r = weapon_last_round;
    // No round, type 0, no position block or a type outside the table answers 0 instead of a time.
    if (r == nullptr || r->type == 0 || r->mobile.position == nullptr || !weapon_type_valid(r->type))
        return 0;
    if (designated_target.kind == TARGET_NONE)
        return 0;
    int32_t t[3];
    if (designated_target.kind == TARGET_MOBILE) {
        if (designated_target.object == nullptr)
            return 0;
        const obj_position *p = static_cast<const obj_instance *>(designated_target.object)->position;
        t[0] = p->x, t[1] = p->z, t[2] = p->altitude;
    } else {
        for (int32_t i = 0; i < 3; i++)
            t[i] = designated_target.position[i];
    }
    const obj_position *p = r->mobile.position;
    // Differences are formed in double and truncated, so points far apart cannot overflow an int32
    // subtraction.
    int32_t d = vec_length(truncate_int32((double)p->x - t[0]), truncate_int32((double)p->z - t[1]),
                           truncate_int32((double)p->altitude - t[2]));
    int32_t speed = weapon_info[r->type].max_speed;
    // Integer division drops the fraction: 20000 units at 6000 per second gives 3.
    return speed > 0 ? d / speed : 0;
}
