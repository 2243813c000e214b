// A table case's name as a test name: every character but letters and
// digits becomes '_'. For INSTANTIATE_TEST_SUITE_P over cases that have a
// `name` string.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

struct case_name {
    template <typename Case> std::string operator()(const testing::TestParamInfo<Case> &info) const
    {
        std::string name = info.param.name;
        for (char &ch : name)
            if (!isalnum((unsigned char)ch))
                ch = '_';
        return name;
    }
};
