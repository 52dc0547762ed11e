#pragma once

#include <iterator>

// Faults the accessibility check lets pass, each with its reason: rule, page class, the
// control's object name ("*" any). At most ten; a fault that can be mended is mended instead.
namespace test_fixture {

struct ExceptieAccesibilitate
{
    const char *regula;
    const char *ecran;
    const char *control;
    const char *motiv;
};

inline constexpr ExceptieAccesibilitate kExceptiiAccesibilitate[] = {
    {"", "", "", ""}, // placeholder so that the table is never empty
};

static_assert(std::size(kExceptiiAccesibilitate) <= 10, "at most ten exceptions");

} // namespace test_fixture
