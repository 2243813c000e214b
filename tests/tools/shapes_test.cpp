// The sample shape database as the game reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"

namespace {

void load_sample_shapes()
{
    const char *cd = std::getenv("Z44_CD");
    ASSERT_NE(cd, nullptr);
    debug_init();
    obj3d_free_shapes();
    obj3d_load_shapes_from((std::string(cd) + "/3DDATA/").c_str());
    ASSERT_NE(obj3d_shape_table, nullptr);
}

// The zero slots of a shape's sub-object list, in order.
std::vector<int32_t> placeholders(int32_t shape)
{
    std::vector<int32_t> out;
    const shape_header *s = obj3d_shape(shape);
    for (int32_t i = 0; s != nullptr && i < obj3d_sub_object_count(s); i++)
        if (obj3d_sub_object(s, i)->shape == 0)
            out.push_back(i);
    return out;
}

// Every shape number the system names: the object types, the weapons'
// round, store, pod, pylon and variant shapes, the part lists, the marks and
// special ground objects, and the renderer's own.
const int32_t named_shapes[] = {
    0, 1, 3, 4, 7, 9, 11, 13, 16, 18, 19, 24, 25, 28, 31, 34, 38, 41, 43, 46, 49, 52, 54, 57, 60, 62, 64, 68, 71, 74,
    77, 80, 84, 87, 90, 93, 96, 99, 100, 102, 103, 104, 105, 108, 111, 114, 115, 116, 119, 121, 123, 125, 127, 130,
    133, 134, 138, 141, 144, 150, 151, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168,
    185, 186, 187, 188, 192, 194, 195, 197, 201, 203, 204, 205, 206, 207, 208, 211, 214, 215, 216, 219, 222, 225, 228,
    231, 234, 237, 240, 243, 244, 252, 253, 256, 257, 264, 267, 270, 273, 276, 279, 283, 287, 291, 295, 297, 299, 304,
    305, 307, 310, 312, 313, 316, 320, 328, 331, 332, 334, 341, 345, 347, 350, 351, 352, 353, 354, 355, 356, 357, 358,
    359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 373, 374, 375, 376, 377, 378, 379, 380, 381, 382, 383,
    384, 385, 387, 390, 392, 395, 398, 401, 405, 408, 412, 415, 416, 419, 422, 426, 429, 430, 431, 432, 433, 434, 439,
    440, 441, 442, 443, 445, 446, 447, 450, 453, 456, 460, 464, 469, 472, 473, 476, 477, 478, 480, 481, 482, 483, 484,
    489, 494, 495, 496, 499, 500, 501, 503, 504, 505, 506, 507, 514, 515, 516, 519, 523, 526, 530, 532, 556, 559, 562,
    565, 568, 571, 574, 577, 606, 607, 614, 619, 620, 633, 638, 639, 640, 668, 669, 670, 672, 673, 674, 675, 676, 678,
    679, 680, 681, 682, 683, 686, 687, 688, 689, 690, 691, 692, 693, 694, 695, 696, 707, 708, 710, 712, 714, 716, 718,
    720, 722, 723, 741, 743, 769, 772, 775, 778, 781, 782, 787, 790, 792, 797, 798, 799, 800, 801, 802, 803, 804, 805,
    806, 807, 808, 809, 810, 811, 812, 813, 814, 815, 816, 817, 819, 820, 821, 822, 823, 824, 825, 826, 827, 828, 829,
    832, 833, 834, 838, 841, 844, 847, 849, 852, 858, 859, 862, 869, 870, 871, 872, 874, 879, 880, 881, 882, 883, 884,
    885, 886, 887, 888, 889, 890, 893, 896, 899, 901, 904, 906, 908, 912, 916, 917, 918, 919, 920, 921, 924, 929, 932,
    935, 938, 941, 944, 947, 949, 952, 955, 958, 961, 964, 966, 971, 974, 977, 979, 981, 984, 987, 988, 989, 990, 994,
    995, 998, 999, 1002, 1009, 1010, 1013, 1014, 1016, 1022, 1023, 1024, 1034, 1035, 1038, 1041, 1042, 1043, 1044,
    1045, 1049, 1050, 1053, 1056, 1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1068, 1069, 1070, 1071, 1072, 1073,
    1074, 1076, 1079, 1080, 1081, 1082, 1083, 1085, 1088, 1089, 1090, 1094, 1096, 1100, 1101, 1103, 1105, 1107, 1108,
    1109, 1110, 1112, 1114, 1115, 1117, 1119, 1121, 1123, 1125, 1127, 1129, 1131, 1133, 1135, 1137, 1139, 1141, 1143,
    1145, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1158, 1160, 1162, 1164, 1167, 1168, 1169, 1170,
    1171, 1172, 1173, 1175, 1178, 1179, 1181, 1183, 1186, 1188, 1190, 1192, 1193, 1194, 1195, 1196, 1197, 1198, 1199,
    1200, 1201, 1203, 1206, 1209, 1210, 1211, 1212, 1214, 1215, 1216, 1217, 1218, 1219, 1221, 1222, 1223, 1224, 1225,
    1226, 1228, 1229, 1230, 1231, 1232,
};

} // namespace

TEST(SampleShapes, LoadWithEveryCheckOfTheReader)
{
    load_sample_shapes();
    EXPECT_EQ(obj3d_shape_count, 1238);
    EXPECT_GT(obj3d_max_height, 0);
    // The 43 object textures fill board slots 326-368: entries 2, 8, ..., 254.
    EXPECT_EQ(obj3d_objtext_loaded, OBJTEXT_MAX_TEXTURES);
    for (int32_t k = 0; k < OBJTEXT_MAX_TEXTURES; k++)
        EXPECT_NE(obj3d_objtext_table[2 + 6 * k], nullptr) << k;
}

TEST(SampleShapes, EveryShapeTheSystemNamesIsThere)
{
    load_sample_shapes();
    for (int32_t shape : named_shapes)
        EXPECT_NE(obj3d_shape(shape), nullptr) << shape;
}

TEST(SampleShapes, PartListsFindThePlacesTheyFill)
{
    load_sample_shapes();
    // The player's aircraft: the list fills parts 1, 3-5, 7, 9-14, 17, 18
    // and 23, and the pod fairing's (part 2) two places after part 1's:
    // sixteen places, so part 15 of a drone's list (1034) is the exhaust of
    // part 23; the outer wings keep their ailerons.
    EXPECT_EQ(placeholders(606), (std::vector<int32_t>{1, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 17, 18, 23}));
    EXPECT_EQ(obj3d_sub_object_count(obj3d_shape(606)), 24);
    EXPECT_EQ(placeholders(obj3d_sub_object(obj3d_shape(606), 2)->shape).size(), 2u);
    EXPECT_EQ(obj3d_sub_object_count(obj3d_shape(obj3d_sub_object(obj3d_shape(606), 15)->shape)), 1);
    // Pylons hold as many stores as their capacity; the LHA parks nine.
    const std::pair<int32_t, size_t> pylons[] = {{639, 1}, {1073, 1}, {1082, 1}, {1107, 1}, {1108, 3}, {1109, 6}, {1114, 3}};
    for (const auto &[shape, capacity] : pylons)
        EXPECT_EQ(placeholders(shape).size(), capacity) << shape;
    EXPECT_EQ(placeholders(130).size(), 9u);
    // Aircraft part lists: gear parts for three places, the MiG 21's five.
    for (int32_t shape : {3, 225, 228, 234, 453, 1066, 1038, 1085, 231, 1232, 607})
        EXPECT_EQ(placeholders(shape).size(), 3u) << shape;
    EXPECT_EQ(placeholders(1056).size(), 5u);
    for (int32_t shape : {932, 1145})
        EXPECT_EQ(placeholders(shape).size(), 2u) << shape;
    for (int32_t shape : {99, 222, 237, 990})
        EXPECT_EQ(placeholders(shape).size(), 1u) << shape;
}

TEST(SampleShapes, TheGlowShapeKeepsItsVertexPlaces)
{
    load_sample_shapes();
    const shape_header *glow = obj3d_shape(1210);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(obj3d_vertex_count(glow), 91);
    // Vertex 89, the flame's tip, lies on the engine axis behind the nozzle.
    const uint8_t *v = obj3d_vertex_bytes(glow) + 6 * 89;
    EXPECT_EQ(obj3d_read_i16(v), 0);
    EXPECT_LT(obj3d_read_i16(v + 2) * 16, -5952);
    EXPECT_EQ(obj3d_read_i16(v + 4) * 16, 1472);
}
