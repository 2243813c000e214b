// A routine run at the end of every test of the process (after its
// TearDown): a fixture's start-up routine registers the clearing of what it
// started, so that the next test, in any order, starts afresh.
#pragma once
#include <gtest/gtest.h>

namespace test_after_each_detail {
class clearing_listener : public testing::EmptyTestEventListener {
public:
    explicit clearing_listener(void (*clear)()) : clear_(clear) {}
    void OnTestEnd(const testing::TestInfo &) override { clear_(); }

private:
    void (*clear_)();
};
} // namespace test_after_each_detail

// Registers clear once, however often it is asked; returns true.
template <void (*Clear)()>
bool after_each_test()
{
    static const bool registered = [] {
        testing::UnitTest::GetInstance()->listeners().Append(new test_after_each_detail::clearing_listener(Clear));
        return true;
    }();
    return registered;
}
