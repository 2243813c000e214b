// The war model core.
#pragma once

struct obj_instance;

// The mobile-object grid's insert and remove hooks: a drone's object that
// enters or leaves a cell enters or leaves the war data of its sector.
obj_instance *war_drone_enter(obj_instance *object);
obj_instance *war_drone_leave(obj_instance *object);
