// The abandon point: a non-local return from deep inside a clip to the clip
// that set it. A clip sets its module's point when it is entered; a routine
// it calls that finds the primitive cannot be completed takes the point, and
// the clip returns at once with nothing drawn.
//
// Built on setjmp/longjmp. Everything between a clip and the routines that
// take its point is plain C-style code over plain data: no object with a
// destructor lives in those frames, so nothing is skipped by the jump.
// A point may be taken only while the clip that set it is running; the clip
// does nothing after the jump but return its nothing-drawn result.
#pragma once
#include <csetjmp>
#include <cstdint>

struct save_point_record {
    std::jmp_buf context;
};

// 0 when the point is set; the value given to save_point_jump when the point
// is taken later. (setjmp must run in the frame of the clip itself, hence a
// macro.)
#define save_point(record) setjmp((record)->context)

// Resumes the routine that set the point as if save_point had answered value.
[[noreturn]] void save_point_jump(save_point_record *record, int32_t value);
