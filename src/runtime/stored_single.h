#pragma once

namespace zarvell {

// A float result rounded to a Single where the code says. The x87 unit of
// 32-bit x86 keeps float results in extended precision until they are
// stored, and the compiler may keep them unstored; a store through volatile
// rounds there as every other machine rounds at once. Rounding the extended
// result again gives the same Single: it carries more than twice a Single's
// digits, so a sum, difference or quotient rounded twice is rounded right.
inline float stored_single(float x) {
    volatile float stored = x;
    return stored;
}

}  // namespace zarvell
