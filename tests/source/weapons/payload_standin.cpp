// The station tests look at what apweapon_init does itself: the planned
// payload's application (the missions' payload_apply, tested with the
// missions) adds nothing here (--wrap, tests/CMakeLists.txt).
extern "C" void __wrap__Z13payload_applyv()
{
}
